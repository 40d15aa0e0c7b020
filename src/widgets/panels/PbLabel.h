#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PbBlink.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbCustomLabel.h"
#include "qv8/widgets/panels/PbFrameController.h"

namespace qv8 {

namespace PbLabelEnums {
Q_NAMESPACE

enum class TCenterPoint : std::uint8_t {
    cpUpperLeft,
    cpUpperCenter,
    cpUpperRight,
    cpLeftCenter,
    cpCenter,
    cpRightCenter,
    cpLowerLeft,
    cpLowerCenter,
    cpLowerRight,
};
Q_ENUM_NS(TCenterPoint)

enum class TRotation : std::uint8_t { roNone, roFlat, roCurve };
Q_ENUM_NS(TRotation)

enum class TPbCondenseCaption : std::uint8_t { ccNone, ccAtEnd, ccWithinPath };
Q_ENUM_NS(TPbCondenseCaption)

}  // namespace PbLabelEnums

using namespace PbLabelEnums;

// One copy of a label's text: its colour and its offset from the text's place.
struct TTextCopy {
    int DX = 0;
    int DY = 0;
    TColor Color = clBlack;
    constexpr bool operator==(const TTextCopy&) const = default;
};

// What decides the copies of a straight or rotated text.
struct TTextCopyStyle {
    TTextStyle Style = TTextStyle::tsNormal;
    bool Enabled = true;
    bool LightTextStyle = false;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
    // The shadow's offset, and the main text's negated one (0 when the main
    // text stays in place).
    int ShadowOffset = 0;
    int MainOffset = 0;
    TColor TextColor = clBlack;
};

// The copies drawn, bottom first; the last one is the main text.
std::vector<TTextCopy> TextCopies(const TTextCopyStyle& style);
// The copies of each character of a curved text: its 3D and shadow copies
// stay when disabled, and the character is then drawn engraved.
std::vector<TTextCopy> CurvedTextCopies(const TTextCopyStyle& style);

// Where a rotated text starts and how the anchor lies on its cell.
struct TRotatedTextAnchor {
    int X = 0;
    int Y = 0;
    unsigned TextAlign = TA_LEFT | TA_TOP;
    constexpr bool operator==(const TRotatedTextAnchor&) const = default;
};

// The measures that place a rotated text.
struct TRotatedTextMetrics {
    TRect TextRect;       // the area for the text, inside frames and margin
    int CenterX = 0;
    int CenterY = 0;
    int LineHeight = 0;   // the cell height of the label's font
    int TextWidth = 0;    // the caption's width
    int ShadowShift = 0;  // half the shadow depth for shadowed text, else 0
    unsigned Flags = 0;   // the DrawText alignment flags
};

TRotatedTextAnchor RotatedTextAnchor(const TRotatedTextMetrics& metrics, int angle);

// A text label with the panel's frames, text at any angle or along an arc,
// 3D text styles, a hover colour, condensed captions, and blinking in step
// with every other blinking label.
class TPbLabel : public TCustomLabel, public IFrameControllerNotify, public IBlinkingControl {
    Q_OBJECT
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(bool Blinking READ Blinking WRITE SetBlinking)
    Q_PROPERTY(qv8::TColor BlinkColor READ BlinkColor WRITE SetBlinkColor)
    Q_PROPERTY(quint16 BlinkIntervalOn READ BlinkIntervalOn WRITE SetBlinkIntervalOn)
    Q_PROPERTY(quint16 BlinkIntervalOff READ BlinkIntervalOff WRITE SetBlinkIntervalOff)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderInner READ BorderInner WRITE SetBorderInner)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx BorderOuter READ BorderOuter WRITE SetBorderOuter)
    Q_PROPERTY(qv8::TSides BorderSides READ BorderSides WRITE SetBorderSides)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(qv8::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(qv8::TColor BorderHighlight READ BorderHighlight WRITE SetBorderHighlight)
    Q_PROPERTY(qv8::TColor BorderShadow READ BorderShadow WRITE SetBorderShadow)
    Q_PROPERTY(qv8::PbLabelEnums::TPbCondenseCaption CondenseCaption READ CondenseCaption WRITE SetCondenseCaption)
    Q_PROPERTY(qv8::TColor FlatColor READ FlatColor WRITE SetFlatColor)
    Q_PROPERTY(int FlatColorAdjustment READ FlatColorAdjustment WRITE SetFlatColorAdjustment)
    Q_PROPERTY(qv8::TPbFrameController* FrameController READ FrameController WRITE SetFrameController)
    Q_PROPERTY(quint16 FrameControllerNotifications READ FrameControllerNotifications WRITE
                   SetFrameControllerNotifications)
    Q_PROPERTY(qv8::PbLabelEnums::TCenterPoint CenterPoint READ CenterPoint WRITE SetCenterPoint)
    Q_PROPERTY(qv8::TColor FlyByColor READ FlyByColor WRITE SetFlyByColor)
    Q_PROPERTY(bool FlyByEnabled READ FlyByEnabled WRITE SetFlyByEnabled)
    Q_PROPERTY(bool LightTextStyle READ LightTextStyle WRITE SetLightTextStyle)
    Q_PROPERTY(qv8::PbLabelEnums::TRotation Rotation READ Rotation WRITE SetRotation)
    Q_PROPERTY(qv8::TColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(qv8::TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int ShadowDepth READ ShadowDepth WRITE SetShadowDepth)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE SetTextMargin)
    Q_PROPERTY(qv8::PbEnums::TTextStyle TextStyle READ TextStyle WRITE SetTextStyle)
    Q_CLASSINFO("default Alignment", "taLeftJustify")
    Q_CLASSINFO("default Angle", "0")
    Q_CLASSINFO("default Blinking", "False")
    Q_CLASSINFO("default BlinkColor", "0xFF00000D")
    Q_CLASSINFO("default BlinkIntervalOn", "500")
    Q_CLASSINFO("default BlinkIntervalOff", "500")
    Q_CLASSINFO("default BevelWidth", "1")
    Q_CLASSINFO("default BorderInner", "fsNone")
    Q_CLASSINFO("default BorderOuter", "fsNone")
    Q_CLASSINFO("default BorderSides", "15")
    Q_CLASSINFO("default BorderWidth", "0")
    Q_CLASSINFO("default BorderColor", "0xFF00000F")
    Q_CLASSINFO("default BorderHighlight", "0xFF000014")
    Q_CLASSINFO("default BorderShadow", "0xFF000010")
    Q_CLASSINFO("default CondenseCaption", "ccNone")
    Q_CLASSINFO("default FlatColor", "0xFF000010")
    Q_CLASSINFO("default FlatColorAdjustment", "30")
    Q_CLASSINFO("default FrameControllerNotifications", "0xFFFF")
    Q_CLASSINFO("default CenterPoint", "cpCenter")
    Q_CLASSINFO("default FlyByColor", "0xFF00000D")
    Q_CLASSINFO("default FlyByEnabled", "False")
    Q_CLASSINFO("default LightTextStyle", "False")
    Q_CLASSINFO("default Rotation", "roNone")
    Q_CLASSINFO("default HighlightColor", "0xFF000014")
    Q_CLASSINFO("default ShadowColor", "0xFF000010")
    Q_CLASSINFO("default ShadowDepth", "2")
    Q_CLASSINFO("default TextMargin", "0")
    Q_CLASSINFO("default TextStyle", "tsNormal")
    Q_CLASSINFO("default Color", "0xFF00000F")

public:
    explicit TPbLabel(QWidget* parent = nullptr);
    ~TPbLabel() override;

    void Loaded() override;
    // Takes a stored property of older versions that is no longer published;
    // false when name is not one of them.
    bool ReadObsoleteProperty(const QString& name, const QVariant& value);

    // The colour the main text is drawn in now: the font colour, or
    // BlinkColor while blinking shows it.
    TColor TextColor() const { return FTextColor; }
    TBlinkState BlinkState() const { return FBlinkState; }

    virtual void UpdateFromFrameController();
    virtual void SetBlinkState(bool on);
    // Adds the frames, the border band, the text margin and the shadow to a
    // text size at the origin; a turned text takes the size of its turned box.
    virtual void GrowRectForFrames(TRect& size) const;
    virtual void AdjustRectForFrames(TRect& rect, bool includeBorderWidth) const;

    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}
    int Angle() const { return FAngle; }
    virtual void SetAngle(int value);
    bool Blinking() const { return FBlinking; }
    virtual void SetBlinking(bool value);
    TColor BlinkColor() const { return FBlinkColor; }
    virtual void SetBlinkColor(TColor value);
    // Shared by every label: they live in the one blink list.
    virtual std::uint16_t BlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(std::uint16_t value);
    virtual std::uint16_t BlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(std::uint16_t value);
    int BevelWidth() const { return FBevelWidth; }
    virtual void SetBevelWidth(int value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int value);
    TPbCondenseCaption CondenseCaption() const { return FCondenseCaption; }
    virtual void SetCondenseCaption(TPbCondenseCaption value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int value);
    TPbFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TPbFrameController* value);
    TPbFrameControllerNotifications FrameControllerNotifications() const { return FFrameControllerNotifications; }
    void SetFrameControllerNotifications(TPbFrameControllerNotifications value) {
        FFrameControllerNotifications = value;
    }
    TCenterPoint CenterPoint() const { return FCenterPoint; }
    virtual void SetCenterPoint(TCenterPoint value);
    TColor FlyByColor() const { return FFlyByColor; }
    virtual void SetFlyByColor(TColor value);
    bool FlyByEnabled() const { return FFlyByEnabled; }
    virtual void SetFlyByEnabled(bool value);
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool value);
    TRotation Rotation() const { return FRotation; }
    virtual void SetRotation(TRotation value);
    int TextMargin() const { return FTextMargin; }
    virtual void SetTextMargin(int value);
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor value);
    TColor ShadowColor() const { return FShadowColor; }
    virtual void SetShadowColor(TColor value);
    int ShadowDepth() const { return FShadowDepth; }
    virtual void SetShadowDepth(int value);

protected:
    void AdjustBounds() override;
    void Paint(TCanvas& canvas) override;
    void FontChanged() override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void FrameControllerChanged() override { UpdateFromFrameController(); }
    bool IsBlinking() const override { return FBlinking; }
    void BlinkStateChanged(TBlinkState listState) override;
    // Re-sizes an auto-sized label and repaints.
    void DrawnSizeChanged();

    // Frame styles and their drawing.
    int FrameWidth(TFrameStyleEx style) const;
    TFrameLayers FrameLayers() const;
    // Text placement and drawing.
    unsigned TextFlags() const;
    unsigned CondenseFlags() const;
    TRect TextRect() const;
    QPoint CenterOf(TCenterPoint point) const;
    TRect LayoutRect(TRect rect, unsigned flags) const;
    TTextCopyStyle CopyStyle(int shadowOffset, int mainOffset) const;
    void PaintStraightText(TCanvas& canvas) const;
    void PaintRotatedText(TCanvas& canvas) const;
    void PaintCurvedText(TCanvas& canvas) const;
    // A rotation needs a font with outlines: a bitmap face gives way.
    void EnsureRotatableFont();
    void RestoreFlyBySavedColor();
    void TakeFontColor();

    int FAngle = 0;
    TColor FBlinkColor = clHighlight;
    TBlinkState FBlinkState = TBlinkState::bsOff;
    bool FBlinking = false;
    int FBevelWidth = 1;
    TFrameStyleEx FBorderInner = TFrameStyleEx::fsNone;
    TFrameStyleEx FBorderOuter = TFrameStyleEx::fsNone;
    TSides FBorderSides = TSides::All();
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    int FBorderWidth = 0;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TColor FFontColor = clBlack;
    QPointer<TPbFrameController> FFrameController;
    TPbFrameControllerNotifications FFrameControllerNotifications = kAllFrameControllerNotifications;
    TCenterPoint FCenterPoint = TCenterPoint::cpCenter;
    TColor FFlyBySavedColor = clBlack;
    // The hover colour is shown, so leaving has a saved colour to restore.
    bool FFlyByShown = false;
    bool FFlyByEnabled = false;
    TColor FFlyByColor = clHighlight;
    bool FLightTextStyle = false;
    TTextStyle FTextStyle = TTextStyle::tsNormal;
    TRotation FRotation = TRotation::roNone;
    TColor FHighlightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    int FShadowDepth = 2;
    int FTextMargin = 0;
    TPbCondenseCaption FCondenseCaption = TPbCondenseCaption::ccNone;
    TColor FTextColor = clBlack;
};

}  // namespace qv8
