#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/ButtonState.h"
#include "qv8/platform/CaptionAccelerator.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbPanel.h"

namespace qv8 {

// The property types of the bitmap button, in a namespace of their own so
// that their value names are readable and writable by name.
namespace PbBmpBtnEnums {
Q_NAMESPACE

enum class TButtonBorder : std::uint8_t { bbNone, bbSingle, bbButton };
Q_ENUM_NS(TButtonBorder)

enum class TBtnSize : std::uint8_t { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };
Q_ENUM_NS(TBtnSize)

// Where the picture lies beside the caption.
enum class TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
Q_ENUM_NS(TButtonLayout)

// The bevel look: bsWin31 the old one (outlined, bevel 2), bsNew the flat
// one (bevel 1); bsAutoDetect takes the new one on every current system.
enum class TButtonStyle : std::uint8_t { bsAutoDetect, bsWin31, bsNew };
Q_ENUM_NS(TButtonStyle)

}  // namespace PbBmpBtnEnums

using namespace PbBmpBtnEnums;

// The pictures of one bitmap button, one per look. A picture is present when
// it holds an image; an empty one is passed over by every fallback.
// Pixels of TransparentColor leave what lies beneath the button visible.
class TPbButtonBitmaps : public QObject {
    Q_OBJECT
    Q_PROPERTY(QImage Disabled READ DisabledImage WRITE SetDisabledImage)
    Q_PROPERTY(QImage Down READ DownImage WRITE SetDownImage)
    Q_PROPERTY(QImage StayDown READ StayDownImage WRITE SetStayDownImage)
    Q_PROPERTY(QImage Hot READ HotImage WRITE SetHotImage)
    Q_PROPERTY(qv8::TColor TransparentColor READ TransparentColor WRITE SetTransparentColor)
    Q_PROPERTY(QImage Up READ UpImage WRITE SetUpImage)
    Q_PROPERTY(QImage UpAndFocused READ UpAndFocusedImage WRITE SetUpAndFocusedImage)
public:
    explicit TPbButtonBitmaps(QObject* parent = nullptr);

    const TBitmap& Up() const { return FUp; }
    const TBitmap& UpAndFocused() const { return FUpAndFocused; }
    const TBitmap& Disabled() const { return FDisabled; }
    const TBitmap& Down() const { return FDown; }
    const TBitmap& StayDown() const { return FStayDown; }
    const TBitmap& Hot() const { return FHot; }
    TColor TransparentColor() const { return FTransparentColor; }

    // Each copies the picture given; the owned bitmaps are never replaced.
    void SetUp(const TBitmap& value) { AssignBitmap(FUp, value); }
    void SetUpAndFocused(const TBitmap& value) { AssignBitmap(FUpAndFocused, value); }
    void SetDisabled(const TBitmap& value) { AssignBitmap(FDisabled, value); }
    void SetDown(const TBitmap& value) { AssignBitmap(FDown, value); }
    void SetStayDown(const TBitmap& value) { AssignBitmap(FStayDown, value); }
    void SetHot(const TBitmap& value) { AssignBitmap(FHot, value); }
    void SetTransparentColor(TColor value);

    // The pictures as images, for stored layouts; a null image is an empty
    // picture.
    QImage UpImage() const { return FUp.Image(); }
    QImage UpAndFocusedImage() const { return FUpAndFocused.Image(); }
    QImage DisabledImage() const { return FDisabled.Image(); }
    QImage DownImage() const { return FDown.Image(); }
    QImage StayDownImage() const { return FStayDown.Image(); }
    QImage HotImage() const { return FHot.Image(); }
    void SetUpImage(const QImage& value) { AssignImage(FUp, value); }
    void SetUpAndFocusedImage(const QImage& value) { AssignImage(FUpAndFocused, value); }
    void SetDisabledImage(const QImage& value) { AssignImage(FDisabled, value); }
    void SetDownImage(const QImage& value) { AssignImage(FDown, value); }
    void SetStayDownImage(const QImage& value) { AssignImage(FStayDown, value); }
    void SetHotImage(const QImage& value) { AssignImage(FHot, value); }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void AssignBitmap(TBitmap& target, const TBitmap& value);
    void AssignImage(TBitmap& target, const QImage& value);
    void Changed();

    TBitmap FUp;
    TBitmap FUpAndFocused;
    TBitmap FDisabled;
    TBitmap FDown;
    TBitmap FStayDown;
    TBitmap FHot;
    TColor FTransparentColor = clOlive;
    TNotifyEvent FOnChange;
};

// Where the picture and the caption of a button face go.
struct TButtonFaceLayout {
    TRect GlyphRect;    // the area the picture is drawn into
    TRect CaptionRect;  // the caption is centred in it
};

// Lays out a picture of glyphSize (0 x 0 for none) and a caption of
// textBounds (as measured from the origin) in paintRect. A margin of -1 and
// a spacing of -1 are worked out from the room left.
TButtonFaceLayout LayoutButtonFace(TRect paintRect, QSize glyphSize, TRect textBounds, TButtonLayout layout,
                                   int margin, int spacing);

// The disabled look made from a picture: its black pixels (white ones when
// the picture is monochrome) in clBtnShadow with a white copy one pixel to
// the lower right, on clBtnFace.
void MakeDisabledBitmap(const TBitmap& up, TBitmap& result);

// A button whose face is drawn from pictures, with an optional caption. It
// is a push button, a latching toggle (GroupIndex set, AllowAllUp true) or
// one button of a radio group (buttons of one parent sharing a GroupIndex,
// at most one Down). Its Click gives the modal window containing it the
// button's ModalResult.
//
// The press runs on its own state machine: the mouse, the space bar and
// Enter press it, a release inside clicks it, and the order of events is
// OnMouseUp, then the change of Down, then OnClick.
class TPbBmpButton : public TGuardedEvents<QWidget> {
    Q_OBJECT
    QV8_PUBLISH_DOCKABLE
    Q_PROPERTY(qv8::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_CLASSINFO("default AllowAllUp", "False")
    Q_PROPERTY(int CaptionDownOffset READ CaptionDownOffset WRITE SetCaptionDownOffset)
    Q_CLASSINFO("default CaptionDownOffset", "1")
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_CLASSINFO("default ModalResult", "0")
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_CLASSINFO("default GroupIndex", "0")
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_CLASSINFO("default Down", "False")
    Q_PROPERTY(qv8::TPbButtonBitmaps* Bitmaps READ Bitmaps CONSTANT)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TButtonBorder ButtonBorder READ ButtonBorder WRITE SetButtonBorder)
    Q_CLASSINFO("default ButtonBorder", "bbNone")
    Q_PROPERTY(bool ShowDownPattern READ ShowDownPattern WRITE SetShowDownPattern)
    Q_CLASSINFO("default ShowDownPattern", "True")
    Q_PROPERTY(bool ShowFocus READ ShowFocus WRITE SetShowFocus)
    Q_CLASSINFO("default ShowFocus", "True")
    Q_PROPERTY(qv8::TBtnSize ButtonSize READ ButtonSize WRITE SetButtonSize)
    Q_CLASSINFO("default ButtonSize", "bszButtonToBitmap")
    Q_PROPERTY(qv8::TButtonStyle ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_CLASSINFO("default ButtonStyle", "bsAutoDetect")
    Q_PROPERTY(qv8::TButtonLayout Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("default Layout", "blGlyphLeft")
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_CLASSINFO("default Margin", "-1")
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_CLASSINFO("default Spacing", "4")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("stored Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("default ParentFont", "True")
    Q_PROPERTY(qv8::PbPanelEnums::TAlign Align READ Align WRITE SetAlign)
    Q_CLASSINFO("default Align", "alNone")
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("default TabStop", "True")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
    Q_PROPERTY(qv8::TNotifyEvent OnClick READ OnClick WRITE SetOnClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnExit READ OnExit WRITE SetOnExit STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseEnter READ OnMouseEnter WRITE SetOnMouseEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseLeave READ OnMouseLeave WRITE SetOnMouseLeave STORED false)
    Q_PROPERTY(qv8::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp STORED false)
public:
    explicit TPbBmpButton(QWidget* parent = nullptr);
    ~TPbBmpButton() override;

    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    int CaptionDownOffset() const { return FCaptionDownOffset; }
    void SetCaptionDownOffset(int value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    // With GroupIndex 0 the value is taken as false; a down button of a group
    // without AllowAllUp cannot be set up. Going down releases the other
    // buttons of the group. Never fires OnClick.
    virtual void SetDown(bool value);
    TPbButtonBitmaps* Bitmaps() const { return FBitmaps; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TButtonBorder ButtonBorder() const { return FButtonBorder; }
    void SetButtonBorder(TButtonBorder value);
    bool ShowDownPattern() const { return FShowDownPattern; }
    void SetShowDownPattern(bool value);
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool value);
    TBtnSize ButtonSize() const { return FButtonSize; }
    void SetButtonSize(TBtnSize value);
    TButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TButtonStyle value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int Margin() const { return FMargin; }
    // -1 is automatic; values below it are ignored.
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    // -1 is automatic; any value is stored.
    void SetSpacing(int value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    const TFont& Font() const { return FFont; }
    // Sets the button's own font, so ParentFont becomes false.
    void SetFont(const TFont& value);
    bool ParentFont() const { return FParentFont; }
    // True takes the parent's "Font" property when it has one, and again at
    // every later change of it (a parent of the library announces one with
    // ParentFontChangeEvent, Qt with QEvent::FontChange).
    void SetParentFont(bool value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    TAlign Align() const { return FAlign; }
    // Docks the button to an edge of a panel parent, which places it again.
    void SetAlign(TAlign value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // The look the next paint starts from.
    TButtonState State() const { return FState; }

    // Presses the button from code as a user's click does, without changing
    // Down or the look: the modal result, then OnClick.
    virtual void Click();

    // While a stored layout sets the properties, the size is not fitted to
    // the pictures; Loaded ends that and fits it.
    bool IsLoading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }
    virtual void Loaded();

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent value) { FOnMouseEnter = std::move(value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent value) { FOnMouseLeave = std::move(value); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }

protected:
    virtual void Paint(TCanvas& canvas);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool IsNewStyle() const;
    int BevelWidth() const { return IsNewStyle() ? 1 : 2; }
    bool ShowsFocus() const { return FShowFocus && hasFocus(); }
    bool IsInside(int x, int y) const;
    // False when a handler freed the button.
    bool StartPress(QMouseEvent* event);
    void CompletePress(bool pressed);
    // A press that ends without its release (see PressEnd.h) comes up
    // without a click.
    void EndPress();
    void NotifyGroup();
    void GroupButtonPressed(int groupIndex, const TPbBmpButton& sender);
    void FitToBitmap();
    void BitmapsChanged();
    void AdoptParentFont();

    void NormaliseState();
    TRect PaintBorder(TCanvas& canvas);
    void PaintLatchedLook(TCanvas& canvas, TRect paintRect);
    const TBitmap* FaceImage(TBitmap& disabledImage) const;
    void PaintImage(TCanvas& canvas, const TBitmap& image, TRect glyphRect);
    void PaintCaption(TCanvas& canvas, TRect captionRect);

    int FGroupIndex = 0;
    TPbButtonBitmaps* FBitmaps;
    bool FDown = false;
    int FCaptionDownOffset = 1;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    TButtonStyle FButtonStyle = TButtonStyle::bsAutoDetect;
    TButtonBorder FButtonBorder = TButtonBorder::bbNone;
    TBtnSize FButtonSize = TBtnSize::bszButtonToBitmap;
    bool FShowFocus = true;
    bool FShowDownPattern = true;
    TColor FColor = clBtnFace;
    TModalResult FModalResult = mrNone;
    TButtonState FState = TButtonState::bsUp;
    bool FMouseOverButton = false;
    QString FCaption;
    TFont FFont;
    bool FParentFont = true;
    TAlign FAlign = TAlign::alNone;
    bool FTabStop = true;
    int FTag = 0;
    bool FLoading = false;
    TCaptionAccelerator FAccelerator;

    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
};

}  // namespace qv8
