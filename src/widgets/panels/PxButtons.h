#pragma once

#include <QChar>
#include <QString>

#include <functional>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/CaptionAccelerator.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/Px3DText.h"
#include "qv8/widgets/panels/PxClasses.h"
#include "qv8/widgets/panels/PxControls.h"

namespace qv8 {

// Unlike TMouseEvent, the family's mouse events name Qt's button.
using TPxMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;

// What the family's buttons share: the published caption, colour and tab
// stop, the click, mouse and key events, and the caption's accelerator.
// Each button decides itself when its events fire relative to its state.
class TPxButtonControl : public TPxCustomImageControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("default Color", "0xFF00000F")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default TabStop", "False")
    Q_PROPERTY(qv8::TNotifyEvent OnClick READ OnClick WRITE SetOnClick STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnEnter READ OnEnter WRITE SetOnEnter STORED false)
    Q_PROPERTY(qv8::TNotifyEvent OnExit READ OnExit WRITE SetOnExit STORED false)
    Q_PROPERTY(qv8::TKeyPressEvent OnKeyPress READ OnKeyPress WRITE SetOnKeyPress STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown STORED false)
    Q_PROPERTY(qv8::TKeyEvent OnKeyUp READ OnKeyUp WRITE SetOnKeyUp STORED false)
    Q_PROPERTY(qv8::TPxMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown STORED false)
    Q_PROPERTY(qv8::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove STORED false)
    Q_PROPERTY(qv8::TPxMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp STORED false)
public:
    explicit TPxButtonControl(QWidget* parent = nullptr);

    // Whether the button takes the focus from the keyboard and on a press.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    const TPxMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TPxMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TPxMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TPxMouseEvent value) { FOnMouseUp = std::move(value); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    // The character a key types, after OnKeyDown.
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }
    // The focus came to the button, or moved on to another control.
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }

    // A character typed in the window that no focused control took (also
    // Alt with the character): the button reacts when it is its caption's
    // accelerator. The character is left unhandled (false), so other
    // controls with the same accelerator still see it.
    virtual bool DialogChar(QChar character) = 0;

protected:
    // Raises OnClick.
    void Click();
    // True when the caption marks character as its accelerator ("&B").
    bool IsAccelerator(QChar character) const;
    void TakeFocusOnPress();

    // Fire the events; the mouse ones answer false when a handler freed the
    // button. The key handlers return the key as the handler left it (0
    // when a handler freed the button), and a key down that types a
    // character fires OnKeyPress too.
    bool FireMouseDown(const QMouseEvent& event);
    bool FireMouseMove(const QMouseEvent& event);
    bool FireMouseUp(const QMouseEvent& event);
    int FireKeyDown(const QKeyEvent& event);
    int FireKeyUp(const QKeyEvent& event);

    void TextChanged() override;
    bool event(QEvent* event) override;
    // A press or held key that ends without its release (see PressEnd.h):
    // the button comes up without a click.
    virtual void EndPress() {}

private:
    bool FTabStop = false;
    TCaptionAccelerator FAccelerator;
    TNotifyEvent FOnClick;
    TPxMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TPxMouseEvent FOnMouseUp;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
};

// A push button with a 3D bevel (optionally flat until the mouse is over
// it), a tiled background picture, a font for the mouse-over and one for the
// normal state, a focus or outline frame and a 3D caption. It clicks when a
// press ends inside it, before the mouse-up event.
class TPxDemoButton : public TPxButtonControl {
    Q_OBJECT
    QV8_PUBLISH_DOCKABLE
    Q_PROPERTY(qv8::TColor OutlineColor READ OutlineColor WRITE SetOutlineColor)
    Q_PROPERTY(qv8::TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(qv8::TColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(qv8::TPxByteInt BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int OutlineWidth READ OutlineWidth WRITE SetOutlineWidth)
    Q_PROPERTY(qv8::PxEnums::TPxTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(qv8::TColor DisabledTextColor READ DisabledTextColor WRITE SetDisabledTextColor)
    Q_PROPERTY(qv8::TColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(qv8::TPxFont3D* Font3D READ Font3D WRITE SetFont3D)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_CLASSINFO("default OutlineColor", "0")
    Q_CLASSINFO("default ShadowColor", "0xFF000010")
    Q_CLASSINFO("default HighlightColor", "0xFF000014")
    Q_CLASSINFO("default BevelWidth", "2")
    Q_CLASSINFO("default OutlineWidth", "1")
    Q_CLASSINFO("default TextAlignment", "vtaCenter")
    Q_CLASSINFO("default DisabledTextColor", "0xFF000003")
    Q_CLASSINFO("default FocusColor", "0xFF0000")
    Q_CLASSINFO("default Flat", "False")
    Q_PROPERTY(qv8::TFont FontEnter READ FontEnter WRITE SetFontEnter)
    Q_PROPERTY(qv8::TFont FontLeave READ FontLeave WRITE SetFontLeave)
    Q_PROPERTY(qv8::TBitmap* Bitmap READ BitmapObject WRITE SetBitmapObject)
public:
    explicit TPxDemoButton(QWidget* parent = nullptr);

    const TFont& FontEnter() const { return FFontEnter; }
    void SetFontEnter(const TFont& value);
    const TFont& FontLeave() const { return FFontLeave; }
    void SetFontLeave(const TFont& value);
    const TBitmap& Bitmap() const { return FBitmap; }
    void SetBitmap(const TBitmap& value);
    // The picture as the property system sees it: the owned bitmap, into
    // which a bitmap given is copied (none empties it).
    TBitmap* BitmapObject() { return &FBitmap; }
    void SetBitmapObject(TBitmap* value);
    TPxByteInt BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TPxByteInt value);
    int OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(int value);
    TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(TColor value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value);
    TPxTextAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TPxTextAlignment value);
    TColor DisabledTextColor() const { return FDisabledTextColor; }
    void SetDisabledTextColor(TColor value);
    TPxFont3D* Font3D() const { return FFont3D; }
    void SetFont3D(const TPxFont3D* value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);

    // Drawn pressed; a press is in progress; the mouse is over the button.
    bool Down() const { return FDownState; }
    bool Pressed() const { return FPressed; }
    bool HasMouse() const { return FHasMouse; }

    bool DialogChar(QChar character) override;

    // The DrawText format of a caption alignment (single line included).
    static unsigned TextFormat(TPxTextAlignment alignment);

protected:
    void Paint() override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void TextChanged() override;
    void EndPress() override;

private:
    template <typename T>
    void Store(T& field, T value);
    void Press(QPoint point);
    void Release();
    void SetDown(bool value);
    void SetFocused(bool value);
    void PaintFace();
    void PaintCaption();

    TBitmap FBitmap;
    TFont FFontEnter;
    TFont FFontLeave;
    TPxByteInt FBevelWidth = 2;
    int FOutlineWidth = 1;
    TColor FOutlineColor = clBlack;
    TColor FShadowColor = clBtnShadow;
    TColor FHighlightColor = clBtnHighlight;
    TColor FFocusColor = clBlue;
    TPxTextAlignment FTextAlignment = TPxTextAlignment::vtaCenter;
    TColor FDisabledTextColor = clInactiveCaption;
    TPxFont3D* FFont3D;
    bool FFlat = false;
    bool FHasMouse = false;
    bool FFocused = false;
    bool FDownState = false;
    bool FPressed = false;
};

// A toggle button with a small lamp beside its caption: each click flips
// Active, and the lamp shows the palette's High colour when active and Low
// when not. A click toggles, then raises the mouse-up event, then OnClick.
class TPxPowerButton : public TPxButtonControl {
    Q_OBJECT
    QV8_PUBLISH_DOCKABLE
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(qv8::TPxMaxInt LedWidth READ LedWidth WRITE SetLedWidth)
    Q_PROPERTY(qv8::TPxMaxInt LedHeight READ LedHeight WRITE SetLedHeight)
    Q_PROPERTY(qv8::PxEnums::TPxImageTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(qv8::TPxPalette* Palette READ Palette WRITE SetPalette)
    Q_PROPERTY(qv8::TColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(qv8::TColor OutlineColor READ OutlineColor WRITE SetOutlineColor)
    Q_PROPERTY(qv8::TPxByteInt OutlineWidth READ OutlineWidth WRITE SetOutlineWidth)
    Q_PROPERTY(qv8::TColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(qv8::TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(qv8::TPxByteInt BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("default Active", "False")
    Q_CLASSINFO("default LedWidth", "12")
    Q_CLASSINFO("default LedHeight", "12")
    Q_CLASSINFO("default Layout", "ImageLeft")
    Q_CLASSINFO("default Margin", "-1")
    Q_CLASSINFO("default Spacing", "5")
    Q_CLASSINFO("default FocusColor", "0xFF0000")
    Q_CLASSINFO("default OutlineColor", "0")
    Q_CLASSINFO("default OutlineWidth", "1")
    Q_CLASSINFO("default HighlightColor", "0xFF000014")
    Q_CLASSINFO("default ShadowColor", "0xFF000010")
    Q_CLASSINFO("default BevelWidth", "2")
    Q_CLASSINFO("default ParentFont", "True")
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("stored Font", "IsFontStored")
public:
    explicit TPxPowerButton(QWidget* parent = nullptr);

    bool Active() const { return FActive; }
    // Called by the program as well: repaints the lamp, fires no event.
    void SetActive(bool value);
    TPxMaxInt LedWidth() const { return FLedWidth; }
    void SetLedWidth(TPxMaxInt value);
    TPxMaxInt LedHeight() const { return FLedHeight; }
    void SetLedHeight(TPxMaxInt value);
    TPxImageTextLayout Layout() const { return FLayout; }
    void SetLayout(TPxImageTextLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    TPxPalette* Palette() const { return FPalette; }
    void SetPalette(const TPxPalette* value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value);
    TColor OutlineColor() const { return FOutlineColor; }
    void SetOutlineColor(TColor value);
    TPxByteInt OutlineWidth() const { return FOutlineWidth; }
    void SetOutlineWidth(TPxByteInt value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    TPxByteInt BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TPxByteInt value);
    // When set, Font follows the parent's font; setting a font clears it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }

    // Where the layout put the caption and the lamp; empty before its first
    // run.
    const TRect& TextBounds() const { return FTextBounds; }
    const TRect& ImageRect() const { return FImageRect; }
    // Drawn pressed.
    bool Pressed() const { return FPressed; }

    bool DialogChar(QChar character) override;

protected:
    void Paint() override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void FontChanged() override;
    void TextChanged() override;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void EndPress() override;

private:
    template <typename T>
    void Store(T& field, T value);
    template <typename T>
    void StoreAndLayout(T& field, T value);
    void CalcLayout(bool repaint);
    void Press();
    void SetPressed(bool value);
    void SetFocused(bool value);
    void AdoptParentFont();
    TColor LampColor() const;

    bool FActive = false;
    TPxMaxInt FLedWidth = 12;
    TPxMaxInt FLedHeight = 12;
    TPxPalette* FPalette;
    TPxByteInt FBevelWidth = 2;
    TColor FHighlightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    TColor FOutlineColor = clBlack;
    TPxByteInt FOutlineWidth = 1;
    int FSpacing = 5;
    int FMargin = -1;
    TPxImageTextLayout FLayout = TPxImageTextLayout::ImageLeft;
    bool FFocused = false;
    TColor FFocusColor = clBlue;
    bool FDown = false;
    bool FPressed = false;
    // The space key went down on this button: only then does its release
    // toggle.
    bool FKeyDown = false;
    bool FParentFont = true;
    bool FAdoptingFont = false;
    TRect FTextBounds;
    TRect FImageRect;
};

}  // namespace qv8
