#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpHintInfo.h"
#include "qv8/widgets/gdiplus/GpImageList.h"
#include "qv8/widgets/gdiplus/TrackBarParts.h"

class QTimer;

namespace qv8::gdiplus {

class TTrackHintWindow;

using TDrawTickEvent = std::function<void(QObject* sender, TCanvas& canvas, QPoint location, int position,
                                          TTickMark side, int& length, TColor& color, TColor& textColor,
                                          QString& text, bool& defaultDraw)>;
using TGetTrackHintEvent = std::function<void(QObject* sender, int position, QString& hint)>;
using TGetTrackLabelEvent = std::function<void(QObject* sender, int position, QString& text)>;
using TGetTickMarkTextEvent = std::function<void(QObject* sender, int index, QString& text)>;

// The slider of the editor's pages and dialogs: an integer Position between
// Min and Max, changed by mouse, keyboard and wheel, and reported through
// OnChange.
//
// OnChange fires for every SetPosition whose requested value differs from
// the current Position, before clamping: also when clamping gives back the
// old value (Page Up at Max), while disabled and while a layout is applied.
// The editor's handlers chain twin sliders through that rule: a request for
// the unchanged value ends the chain. Qt's slider classes compare after
// clamping, hence a plain widget.
//
// A press on the track pages toward the press point at once, after 400 ms
// and then every 100 ms while held, and stops once the thumb covers the
// point (paging on would make it jump to and fro across it).
//
// Arithmetic that can leave the int range (Position plus a page or step,
// Max - Min, the pixel mapping) runs in 64 bits or in floating point and is
// clamped. A travel of 0 or less (track no longer than the thumb) keeps the
// Position when a pixel is mapped to a value.
//
// Min and Max are stored as given and never compared with each other; Min
// may lie above Max. The range is everything between the two bounds, and
// Position always lies in it: SetPosition clamps into it; Max set below
// Position requests the new Max and Min set above it the new Min, and any
// other Position the new bounds leave outside goes to the nearer bound.
// Min is drawn at the start of the track (left, or bottom) and Max at its
// end whichever is larger, and Right, Up, Page Up, the wheel turned up and
// the maximum button move toward Max, so a bar with Min above Max counts
// down toward its end.
//
// The thumb and end buttons are redrawn on a change of their hot or pressed
// state by invalidating just their rectangles; Qt paints only inside a
// paint event. The thumb is hot while the pointer rests on it, also when a
// key or the program moves it away from or under a pointer that stays.
class TCustomTrackBar : public TGuardedEvents<QWidget>, public IComponentStyle {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(qv8::gdiplus::TrackBarEnums::TTrackBarOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(qv8::gdiplus::TrackBarEnums::TMoveOnClick MoveOnClick READ MoveOnClick WRITE SetMoveOnClick)
    Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE SetShowFocus)
    Q_PROPERTY(bool TrackHint READ TrackHint WRITE SetTrackHint)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion STORED false)
    Q_CLASSINFO("default Min", "0")
    Q_CLASSINFO("default Max", "10")
    Q_CLASSINFO("default Position", "0")
    Q_CLASSINFO("default PageSize", "1")
    Q_CLASSINFO("default Orientation", "trHorizontal")
    Q_CLASSINFO("default MoveOnClick", "mcStep")
    Q_CLASSINFO("default ShowFocus", "False")
    Q_CLASSINFO("default Transparent", "True")
public:
    explicit TCustomTrackBar(QWidget* parent = nullptr);
    ~TCustomTrackBar() override;

    // ---- Value model ----
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    virtual void SetPosition(int value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int value) { FPageSize = value; }
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    bool IsVertical() const { return FOrientation == TTrackBarOrientation::trVertical; }
    TMoveOnClick MoveOnClick() const { return FMoveOnClick; }
    void SetMoveOnClick(TMoveOnClick value) { FMoveOnClick = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    QString Version() const { return QStringLiteral("1.6.3.0"); }
    void SetVersion(const QString&) {}

    // ---- Appearance ----
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool value) { FShowFocus = value; }
    bool TrackHint() const { return FTrackHint; }
    void SetTrackHint(bool value) { FTrackHint = value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { Repaint(FTransparent, value); }
    bool BackGroundStretched() const { return FBackGroundStretched; }
    void SetBackGroundStretched(bool value) { Repaint(FBackGroundStretched, value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { Repaint(FColor, value); }
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor value) { Repaint(FColorTo, value); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { Repaint(FBorderColor, value); }
    TColor ColorDisabled() const { return FColorDisabled; }
    void SetColorDisabled(TColor value) { FColorDisabled = value; }
    TColor ColorDisabledTo() const { return FColorDisabledTo; }
    void SetColorDisabledTo(TColor value) { FColorDisabledTo = value; }
    TColor BorderColorDisabled() const { return FBorderColorDisabled; }
    void SetBorderColorDisabled(TColor value) { FBorderColorDisabled = value; }
    TGradientDirection Direction() const { return FDirection; }
    void SetDirection(TGradientDirection value) { Repaint(FDirection, value); }

    TGDIPPicture& BackGround() const { return *FBackGround; }
    TGDIPPicture& BackGroundDisabled() const { return *FBackGroundDisabled; }
    TGDIPPicture& RateActive() const { return *FRateActive; }
    TGDIPPicture& RateInActive() const { return *FRateInActive; }

    TTrackBarThumb& Thumb() const { return *FThumb; }
    TTrackBarSlider& Slider() const { return *FSlider; }
    TTrackBarTick& TickMark() const { return *FTickMark; }
    TTrackBarButtons& Buttons() const { return *FButtons; }
    TTrackBarLabel& TrackLabel() const { return *FTrackLabel; }
    void SetThumb(const TTrackBarThumb& value) { FThumb->Assign(value); }
    void SetSlider(const TTrackBarSlider& value) { FSlider->Assign(value); }
    void SetTickMark(const TTrackBarTick& value) { FTickMark->Assign(value); }
    void SetButtons(const TTrackBarButtons& value) { FButtons->Assign(value); }
    void SetTrackLabel(const TTrackBarLabel& value) { FTrackLabel->Assign(value); }

    // Images drawn in place of the tick lines; a list that goes away is
    // dropped.
    TGpImageList* TickImages() const { return FImages; }
    void SetTickImages(TGpImageList* value);

    // The height of tick texts: "gh" in the tick font plus twice the offset.
    int TextHeight() const { return FTextHeight; }

    // What a stored layout does once every property is set: measure the
    // tick text and take the thumb and button sizes from their pictures.
    void Loaded();

    // Takes one of the colour presets: pictures cleared, the pointer thumb,
    // and (except for tsCustom) the preset's thumb, button and groove
    // colours.
    void SetComponentStyle(TStylePreset style) override;

    // ---- Events ----
    TNotifyEvent OnChange;
    TDrawTickEvent OnDrawTick;
    TGetTrackHintEvent OnGetTrackHint;
    TGetTrackLabelEvent OnGetTrackLabelText;
    TGetTickMarkTextEvent OnGetTickMarkText;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // ---- Geometry (client coordinates; (-1, -1, -1, -1) for a part that
    // does not exist) ----
    TRect GetInnerRect() const;
    TRect GetTrackRect() const;
    TRect GetSliderRect() const;
    TRect GetMinButtonRect() const;
    TRect GetMaxButtonRect() const;
    TRect GetTrackLabelRect(bool measure) const;
    virtual TRect GetTopLeftTickRect() const;
    virtual TRect GetBottomRightTickRect() const;
    virtual TRect GetThumbRect() const;
    // Track length less the thumb length.
    int Travel() const;
    // Offset of the thumb from the track start for the current Position.
    int ValueOffset() const;
    int PointerOffset() const;
    // The value for a thumb offset p along the track.
    int PositionFromOffset(int p) const;

    bool IsRatingMode() const { return !FRateActive->Empty() && !FRateInActive->Empty(); }
    TRect RatingItemRect(int value) const;
    // The value whose rating item holds the point; Min - 1 for none.
    int RatingItemAt(QPoint point) const;

    // The handler of the auto-repeat timer; public so that a test can play
    // the timer.
    virtual void RepeatTimerTick();
    // The repeat timer: null until the first press that repeats.
    QTimer* RepeatTimer() const { return FRepeatTimer; }

    virtual bool AllowThumbPointerChange(TTrackBarThumb& thumb, TThumbPointer& value);

    // The track label's text: Format applied to Position, then the handler.
    virtual void GetTrackLabelText(QString& text) const;
    static constexpr int kEmptyCoordinate = -1;

protected:
    virtual bool CanStepOnTrackClick() const { return true; }
    virtual bool CanGrabThumb() const { return true; }
    virtual bool IsValidPosition(int value) const { return IsWithinRange(value); }
    virtual int GetMinPosition() const { return FMin; }
    virtual int GetMaxPosition() const { return FMax; }
    virtual bool HasTrackLabelTextHandler() const { return static_cast<bool>(OnGetTrackLabelText); }
    virtual void StepDown();
    virtual void StepUp();
    virtual void PageTowardPressPoint();
    virtual int GetThumbLength() const { return FThumb->Width(); }
    virtual void DrawSlider(TCanvas& canvas);
    virtual void DrawThumb(TCanvas& canvas);
    virtual void InvalidateTrackLabel();
    virtual void DoChange();

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Lets go of a press that ends without its release (see PressEnd.h):
    // the repeat, the drag and the pressed end buttons; no OnMouseUp.
    void EndPress();
    template <typename T>
    void Repaint(T& field, const T& value) {
        if (field == value) return;
        field = value;
        update();
    }
    // value clamped to the int range, as the keyboard and buttons request.
    void RequestPosition(long long value) { SetPosition(ClampToInt(value)); }
    // Position moved by count steps toward Max (toward Min when negative).
    void RequestStepTowardMax(long long count) {
        RequestPosition(FPosition + (FMax < FMin ? -count : count));
    }
    int RangeLow() const { return std::min(FMin, FMax); }
    int RangeHigh() const { return std::max(FMin, FMax); }
    bool IsWithinRange(int value) const { return RangeLow() <= value && value <= RangeHigh(); }
    int ClampToRange(int value) const { return std::clamp(value, RangeLow(), RangeHigh()); }
    // A Position outside the range goes to the nearer bound (with the
    // change event).
    void KeepPositionInRange();
    // The thumb's hot look follows the pointer after the thumb moved.
    void UpdateThumbHotAfterMove();
    static int ClampToInt(long long value);
    void MeasureTickText();
    void PartChanged();
    void StartRepeatTimer();
    void UpdateThumbState(bool hot, bool down);
    // Everything a thumb at this rectangle may have drawn: the rectangle,
    // each state's picture at its own size from the top-left (a hot or
    // pressed picture may be larger than the plain one), and the pixel
    // around it that the outline reaches. Repainting less leaves traces of
    // the old thumb beside the track.
    QRect ThumbPaintArea(const TRect& thumb) const;
    void ShowDragHint(int value, QPoint globalPos);
    void HideDragHint();

    void DrawBackground(TCanvas& canvas);
    void DrawTicks(TCanvas& canvas);
    void DrawTickMark(TCanvas& canvas, const TRect& band, TTickMark side, int value, int offset, int length,
                      TColor color);
    void DrawTickText(TCanvas& canvas, const TRect& l, const TRect& r, TTickMark side, int offset,
                      const QString& text, TColor textColor);
    void DrawTrackLabel(TCanvas& canvas);
    void DrawButtons(TCanvas& canvas);
    void DrawButton(TCanvas& canvas, bool maximum);
    void DrawRatingItems(TCanvas& canvas);
    void DrawPictureAt(TCanvas& canvas, const TGDIPPicture& picture, int x, int y) const;

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FPageSize = 1;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TMoveOnClick FMoveOnClick = TMoveOnClick::mcStep;
    int FTag = 0;

    TColor FColor = clNone;
    TColor FColorTo = clNone;
    TColor FColorDisabled = clNone;
    TColor FColorDisabledTo = clNone;
    TColor FBorderColor = clNone;
    TColor FBorderColorDisabled = clNone;
    TGradientDirection FDirection = TGradientDirection::gdHorizontal;
    bool FTransparent = true;
    bool FBackGroundStretched = false;
    bool FShowFocus = false;
    int FBorderWidth = 1;
    int FOffset = 2;
    int FTickTextOffset = 2;
    int FTextHeight = 0;

    std::unique_ptr<TGDIPPicture> FBackGround;
    std::unique_ptr<TGDIPPicture> FBackGroundDisabled;
    std::unique_ptr<TGDIPPicture> FRateActive;
    std::unique_ptr<TGDIPPicture> FRateInActive;
    std::unique_ptr<TTrackBarThumb> FThumb;
    std::unique_ptr<TTrackBarSlider> FSlider;
    std::unique_ptr<TTrackBarTick> FTickMark;
    std::unique_ptr<TTrackBarButtons> FButtons;
    std::unique_ptr<TTrackBarLabel> FTrackLabel;
    std::unique_ptr<TTrackHintWindow> FTrackHintWnd;
    QTimer* FRepeatTimer = nullptr;
    QPointer<TGpImageList> FImages;

    bool FThumbHot = false;
    bool FThumbDown = false;
    bool FSliding = false;
    int FThumbCenterOffsetX = 0;
    int FThumbCenterOffsetY = 0;
    bool FSliderButtonDown = false;
    QPoint FSliderDownPt;
    // The way a held press on the track pages the thumb along the axis:
    // -1 toward the start, 1 toward the end, 0 before the first page.
    int FPageDirection = 0;
    bool FMinButtonHot = false;
    bool FMinButtonDown = false;
    bool FMaxButtonHot = false;
    bool FMaxButtonDown = false;
    bool FTrackHint = false;
    int FHintTickIndex = -1;
    bool FTrackHintShow = false;
    // Qt grabs the mouse implicitly while a button is held without telling
    // the widget; this flag stands for the classic capture.
    bool FMouseHeld = false;
    // Where the pointer was last seen over the control; empty once it left.
    std::optional<QPoint> FPointer;
    // Angle delta not yet turned into notches.
    int FWheelDelta = 0;
};

// The published track bar of the stored layouts.
class TGpTrackBar : public TCustomTrackBar {
    Q_OBJECT
public:
    using TCustomTrackBar::TCustomTrackBar;
};

}  // namespace qv8::gdiplus
