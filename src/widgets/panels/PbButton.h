#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/ButtonState.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/CaptionAccelerator.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbCommon.h"

class QMouseEvent;

namespace qv8 {

// The font a control that follows its parent's font takes: the Font of a
// parent of the library, or the Qt font of another parent when that font was
// set on purpose (with fontColor, as a Qt font has none); none otherwise, so
// the control keeps its default font.
std::optional<TFont> FontFromParent(const QWidget& control, TColor fontColor);

// A focusable push button drawn by the library: caption drawing with 3D text
// styles, hot tracking, focus and the mouse press that ends in PressButton.
class TPbCustomButton : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(qv8::PbEnums::TAlignmentVertical AlignmentVertical READ AlignmentVertical WRITE SetAlignmentVertical)
    Q_PROPERTY(qv8::TColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE SetHotTrack)
    Q_PROPERTY(qv8::TColor HotTrackColor READ HotTrackColor WRITE SetHotTrackColor)
    Q_PROPERTY(qv8::PbEnums::TPbHotTrackColorType HotTrackColorType READ HotTrackColorType WRITE SetHotTrackColorType)
    Q_PROPERTY(bool LightTextStyle READ LightTextStyle WRITE SetLightTextStyle)
    Q_PROPERTY(qv8::TColor TextHighlightColor READ TextHighlightColor WRITE SetTextHighlightColor)
    Q_PROPERTY(qv8::TColor TextShadowColor READ TextShadowColor WRITE SetTextShadowColor)
    Q_PROPERTY(int TextShadowDepth READ TextShadowDepth WRITE SetTextShadowDepth)
    Q_PROPERTY(qv8::PbEnums::TTextStyle TextStyle READ TextStyle WRITE SetTextStyle)
    Q_PROPERTY(bool ThemeAware READ ThemeAware WRITE SetThemeAware)
    Q_CLASSINFO("stored Font", "IsFontStored")
    Q_CLASSINFO("default ParentFont", "True")
    Q_CLASSINFO("default TabStop", "True")
    Q_CLASSINFO("default AlignmentVertical", "avCenter")
    Q_CLASSINFO("default HighlightColor", "0xFF00000D")
    Q_CLASSINFO("default HotTrack", "False")
    Q_CLASSINFO("default HotTrackColor", "0x149BF0")
    Q_CLASSINFO("default HotTrackColorType", "htctActual")
    Q_CLASSINFO("default LightTextStyle", "False")
    Q_CLASSINFO("default TextHighlightColor", "0xFF000014")
    Q_CLASSINFO("default TextShadowColor", "0xFF000010")
    Q_CLASSINFO("default TextShadowDepth", "2")
    Q_CLASSINFO("default TextStyle", "tsNormal")
    Q_CLASSINFO("default ThemeAware", "True")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default Tag", "0")
    Q_PROPERTY(qv8::TNotifyEvent OnClick READ OnClick WRITE SetOnClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnExit READ OnExit WRITE SetOnExit STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown STORED false)
    Q_PROPERTY(qv8::TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseEnter READ OnMouseEnter WRITE SetOnMouseEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnMouseLeave READ OnMouseLeave WRITE SetOnMouseLeave STORED false)
    Q_PROPERTY(qv8::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove STORED false)
    Q_PROPERTY(qv8::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp STORED false)
public:
    explicit TPbCustomButton(QWidget* parent = nullptr);

    TPbAboutInfo About() const { return FAboutInfo; }
    void SetAbout(TPbAboutInfo) {}
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    const TFont& Font() const { return FFont; }
    // Gives the button its own font: ParentFont becomes false.
    void SetFont(const TFont& value);
    // While set, Font follows the parent's font.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    TAlignmentVertical AlignmentVertical() const { return FAlignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor value);
    bool HotTrack() const { return FHotTrack; }
    virtual void SetHotTrack(bool value);
    TColor HotTrackColor() const { return FHotTrackColor; }
    void SetHotTrackColor(TColor value) { FHotTrackColor = value; }
    TPbHotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
    void SetHotTrackColorType(TPbHotTrackColorType value) { FHotTrackColorType = value; }
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool value);
    TColor TextHighlightColor() const { return FTextHighlightColor; }
    virtual void SetTextHighlightColor(TColor value);
    TColor TextShadowColor() const { return FTextShadowColor; }
    virtual void SetTextShadowColor(TColor value);
    int TextShadowDepth() const { return FTextShadowDepth; }
    virtual void SetTextShadowDepth(int value);
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle value);
    bool ThemeAware() const { return FThemeAware; }
    virtual void SetThemeAware(bool value);

    bool MouseOverButton() const { return FMouseOverButton; }
    bool ShowDownVersion() const { return FShowDownVersion; }

    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    // The focus came to the button, or moved on to another control.
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }
    // A key goes down (OnKeyDown), types its character (OnKeyPress) and
    // comes up (OnKeyUp).
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent value) { FOnMouseEnter = std::move(value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent value) { FOnMouseLeave = std::move(value); }

    // Fires OnClick, as a completed press does.
    virtual void Click();

    // A character typed with Alt in the window: the caption's accelerator
    // clicks a button that can take the focus. True when it was taken.
    virtual bool DialogChar(QChar character);

    // The canvas of the paint in progress; null outside Paint.
    TCanvas* Canvas() const { return FCanvas; }

protected:
    virtual void RepaintButton() {}
    virtual TRect HotTrackInvalidationRect() const { return ClientRect(); }
    virtual bool UseThemes() const;
    virtual void DrawCaption(TCanvas& canvas, TRect rect, unsigned flags);
    virtual void PressButton() = 0;
    virtual void SetTransparent(bool value);
    virtual void Paint() {}

    // The handlers of the classic control, called after the Qt event is
    // translated; each fires its On-event first, as the platform would.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    virtual void FocusEntered();
    virtual void FocusLeft();
    virtual void EnabledChanged();

    TRect ClientRect() const { return Rect(0, 0, width(), height()); }
    bool CanFocus() const { return isEnabled() && isVisible(); }
    bool Transparent() const { return FTransparent; }
    bool Dragging() const { return FDragging; }
    void SetShowDownVersion(bool value) { FShowDownVersion = value; }
    void SetDragging(bool value) { FDragging = value; }

    void paintEvent(QPaintEvent* event) override;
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
    TRect CaptionTextRect(TCanvas& canvas, TRect rect) const;
    void DrawCaptionAt(TCanvas& canvas, TRect rect, unsigned flags, TColor color);
    void InvalidateForHotTrack();
    void AdoptParentFont();

    TAlignmentVertical FAlignmentVertical = TAlignmentVertical::avCenter;
    TColor FHotTrackColor = 0x149BF0;
    TPbHotTrackColorType FHotTrackColorType = TPbHotTrackColorType::htctActual;
    TColor FHighlightColor = clHighlight;
    bool FLightTextStyle = false;
    TTextStyle FTextStyle = TTextStyle::tsNormal;
    TColor FTextHighlightColor = clBtnHighlight;
    TColor FTextShadowColor = clBtnShadow;
    int FTextShadowDepth = 2;
    TPbAboutInfo FAboutInfo = TPbAboutInfo::aiComponentInfo;
    bool FDragging = false;
    bool FHotTrack = false;
    bool FMouseOverButton = false;
    bool FShowDownVersion = false;
    bool FTransparent = false;
    bool FThemeAware = true;

    QString FCaption;
    TColor FColor = clBtnFace;
    TFont FFont;
    bool FParentFont = true;
    bool FTabStop = true;
    TCaptionAccelerator FAccelerator;
    TCanvas* FCanvas = nullptr;
    TNotifyEvent FOnClick;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    TKeyEvent FOnKeyDown;
    TKeyPressEvent FOnKeyPress;
    TKeyEvent FOnKeyUp;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    int FTag = 0;
};

// The push button: a classic 3D or hot-tracking face, latching in groups
// (buttons of one parent with the same GroupIndex, at most one Down), the
// window's default and cancel keys, the space bar, and the modal result it
// gives its window when clicked.
class TPbButton : public TPbCustomButton {
    Q_OBJECT
    QV8_PUBLISH_DOCKABLE
    Q_PROPERTY(qv8::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool DropDownOnEnter READ DropDownOnEnter WRITE SetDropDownOnEnter)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(qv8::TColor FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool ShowDownPattern READ ShowDownPattern WRITE SetShowDownPattern)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE SetShowFocusRect)
    Q_CLASSINFO("default Alignment", "taCenter")
    Q_CLASSINFO("default AllowAllUp", "False")
    Q_CLASSINFO("default Cancel", "False")
    Q_CLASSINFO("default Default", "False")
    Q_CLASSINFO("default DropDownOnEnter", "True")
    Q_CLASSINFO("default GroupIndex", "0")
    Q_CLASSINFO("default Down", "False")
    Q_CLASSINFO("default FrameColor", "0xFF000015")
    Q_CLASSINFO("default ModalResult", "0")
    Q_CLASSINFO("default ShowDownPattern", "True")
    Q_CLASSINFO("default ShowFocusRect", "True")
    Q_CLASSINFO("default Color", "0xFF00000F")
public:
    explicit TPbButton(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment value);
    bool AllowAllUp() const { return FAllowAllUp; }
    virtual void SetAllowAllUp(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    bool Default() const { return FDefault; }
    virtual void SetDefault(bool value);
    bool DropDownOnEnter() const { return FDropDownOnEnter; }
    void SetDropDownOnEnter(bool value) { FDropDownOnEnter = value; }
    int GroupIndex() const { return FGroupIndex; }
    virtual void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    virtual void SetDown(bool value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool ShowDownPattern() const { return FShowDownPattern; }
    virtual void SetShowDownPattern(bool value);
    bool ShowFocusRect() const { return FShowFocusRect; }
    virtual void SetShowFocusRect(bool value);

    // Whether Enter clicks this button now: it has the focus, or it is the
    // default button and no other button has the focus.
    bool Active() const { return FActive; }
    TButtonState State() const { return FState; }

    // The hot-track look leaves its corners to the parent.
    void SetHotTrack(bool value) override;

    // Gives the window's modal result, then fires OnClick.
    void Click() override;

    // The window's Enter and Escape keys: true when this button took the key.
    bool DialogKey(int key, TShiftState shift);

    // Takes a stored property of older versions ("FrameFlat", now HotTrack);
    // false when name is none of them.
    bool ReadObsoleteProperty(const QString& name, const QVariant& value);

protected:
    void RepaintButton() override;
    void PressButton() override;
    void Paint() override;
    virtual TRect GetCaptionRect() const;
    virtual void DrawButtonCaption();
    void KeyDown(int& key, TShiftState shift) override;
    void KeyUp(int& key, TShiftState shift) override;
    void FocusLeft() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool PressedLook() const;
    bool FocusedOrActive() const;
    void PaintClassicFace(TCanvas& canvas, TRect& bounds);
    void PaintHotTrackFace(TCanvas& canvas, TRect& bounds);
    void PaintHotTrackGlow(TCanvas& canvas, TRect bounds);
    void PaintDownPattern(TCanvas& canvas, TRect bounds) const;
    void BroadcastGroupChange();
    void GroupButtonPressed(int groupIndex, const TPbButton* sender);
    void FocusChangedInForm(QWidget* focused);
    void ReevaluateDefaultButtons();
    void WatchWindowKeys();

    TAlignment FAlignment = TAlignment::taCenter;
    bool FClicking = false;
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    TModalResult FModalResult = mrNone;
    bool FKeyToggle = false;
    bool FAllowAllUp = false;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FShowDownPattern = true;
    bool FShowFocusRect = true;
    bool FDropDownOnEnter = true;
    TColor FFrameColor = cl3DDkShadow;
    TButtonState FState = TButtonState::bsUp;
    bool FKeyWasPressed = false;
    QWidget* FWatchedWindow = nullptr;
};

// The 8 x 8 brush of a latched button: the face colour with every pixel whose
// coordinates have the same parity in silver (gray on a silver face).
QImage MakeDownPattern(TColor faceColor);

}  // namespace qv8
