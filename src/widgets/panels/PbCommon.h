#pragma once

#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

#include "qv8/platform/Alignment.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"

class QWidget;

namespace qv8 {

// The enumerations the TPb* controls publish as property types. They live in
// a namespace of their own so that its meta-object (which makes their value
// names readable and writable by name) is this library's alone; the using
// directive below makes them plain qv8 names.
namespace PbEnums {
Q_NAMESPACE

enum class TFrameStyleEx : std::uint8_t {
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup,
    fsFlatBold,
    fsFlatRounded,
};
Q_ENUM_NS(TFrameStyleEx)

enum class TSide : std::uint8_t { sdLeft, sdTop, sdRight, sdBottom };
Q_ENUM_NS(TSide)

enum class TTextStyle : std::uint8_t { tsNormal, tsRaised, tsRecessed, tsShadow };
Q_ENUM_NS(TTextStyle)

enum class TAlignmentVertical : std::uint8_t { avTop, avCenter, avBottom };
Q_ENUM_NS(TAlignmentVertical)

enum class TBlinkState : std::uint8_t { bsOn, bsOff };
Q_ENUM_NS(TBlinkState)

enum class TFramingPreference : std::uint8_t { fpCustomFraming, fpXPThemes };
Q_ENUM_NS(TFramingPreference)

enum class TGradientDirection : std::uint8_t {
    gdDiagonalUp,
    gdDiagonalDown,
    gdHorizontalEnd,
    gdHorizontalCenter,
    gdHorizontalBox,
    gdVerticalEnd,
    gdVerticalCenter,
    gdVerticalBox,
    gdSquareBox,
    gdBigSquareBox,
};
Q_ENUM_NS(TGradientDirection)

enum class TPbHotTrackColorType : std::uint8_t { htctComplement, htctActual };
Q_ENUM_NS(TPbHotTrackColorType)

enum class TPbGradientColorStyle : std::uint8_t { gcsSystem, gcsMSOffice, gcsCustom };
Q_ENUM_NS(TPbGradientColorStyle)

enum class TPbVisualStyle : std::uint8_t { vsClassic, vsWinXP, vsGradient };
Q_ENUM_NS(TPbVisualStyle)

// The type of every control's About property: never stored, no effect.
enum class TPbAboutInfo : std::uint8_t { aiComponentInfo };
Q_ENUM_NS(TPbAboutInfo)

}  // namespace PbEnums

using namespace PbEnums;

// The styles a frame can be drawn in without the rounded one. The frame-style
// drawing accepts every TFrameStyleEx value, so one type serves both.
using TFrameStyle = TFrameStyleEx;

// A set of sides, stored as one byte: bit 0 left, 1 top, 2 right, 3 bottom.
// QVariant converts it to and from that number and from and to its text, the
// side names joined by "|" ("sdLeft|sdTop"), so declared defaults and
// properties set by name work for it.
class TSides {
public:
    constexpr TSides() = default;
    constexpr TSides(TSide side) : FBits(BitOf(side)) {}
    static constexpr TSides All() { return FromBits(15); }
    static constexpr TSides FromBits(int bits) {
        TSides sides;
        sides.FBits = static_cast<std::uint8_t>(bits & 0x0F);
        return sides;
    }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool Contains(TSide side) const { return (FBits & BitOf(side)) != 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr TSides operator|(TSides other) const { return FromBits(FBits | other.FBits); }
    constexpr TSides Without(TSide side) const { return FromBits(FBits & ~BitOf(side)); }
    constexpr bool operator==(const TSides&) const = default;

private:
    static constexpr std::uint8_t BitOf(TSide side) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(side));
    }
    std::uint8_t FBits = 0;
};

constexpr TSides operator|(TSide a, TSide b) { return TSides(a) | TSides(b); }

// Arguments of the routines below only.
enum class TXPColorScheme : std::uint8_t { xcsNormal, xcsHomestead, xcsMetallic };
enum class TXPThemeColorKind : std::uint8_t {
    xtcEditBorder,
    xtcGroupText,
    xtcSpecialGroupText,
    xtcGroupFill,
    xtcBarGradient,
    xtcSpecialGroupHeadFill,
    xtcGroupBoxText,
    xtcSpinBorder,
};
enum class TWindowsVersion : std::uint8_t {
    wvWin95,
    wvWinNT,
    wvWin98,
    wvWinMe,
    wvWin2000,
    wvWinXP,
    wvWin2003,
    wvWinVista,
    wvWin7,
};

// Set when the application object is created (the library's start-up) and
// read by every control; XPColorScheme again on a theme change.
extern TXPColorScheme XPColorScheme;
extern bool FullColorDisplay;

// Sets both globals from the desktop; runs by itself at start-up.
void InitializePbCommon();

// ---- Colour arithmetic, hue/saturation/lightness each on 0..240 ----

struct THSL {
    std::uint8_t Hue = 0;
    std::uint8_t Saturation = 0;
    std::uint8_t Lightness = 0;
    constexpr bool operator==(const THSL&) const = default;
};

THSL ColorToHSL(TColor color);
std::uint8_t HueOfColor(TColor color);
TColor ColorFromHSL(std::uint8_t hue, std::uint8_t saturation, std::uint8_t lightness);
// Amounts are steps of the 0..240 lightness scale, not percentages.
TColor DarkerColor(TColor color, std::uint8_t amount);
TColor LighterColor(TColor color, std::uint8_t amount);
// Negative darkens, positive lightens; 0 returns the colour unconverted.
TColor AdjustColorLightness(TColor color, int amount);
// Weight 255 gives color1, 0 gives color2.
TColor BlendColors(TColor color1, TColor color2, std::uint8_t weight);
bool ColorsAreSimilar(TColor color1, TColor color2);
TColor ComplementColor(TColor color, std::uint8_t lightness);

// ---- Scheme and theme colours ----

TXPColorScheme ReadXPColorScheme();
bool HasFullColorDisplay();
TColor GetXPThemeColor(TXPThemeColorKind kind);
void GetGroupBarColors(TPbGradientColorStyle style, TColor& start, TColor& stop);
TColor GetGroupBarFrameColor(TPbGradientColorStyle style);
void GetGroupBarCaptionColors(TPbGradientColorStyle style, TColor& start, TColor& stop, TColor& frame);

// ---- Frames: each returns the area left inside the lines it drew ----

TRect DrawSideLines(TCanvas& canvas, TRect rect, TColor topLeftColor, TColor bottomRightColor, TSides sides);
TRect DrawBevelRings(TCanvas& canvas, TRect rect, TColor topLeftColor, TColor bottomRightColor, int count,
                     TSides sides);
TRect DrawEdge3DSides(TCanvas& canvas, TRect rect, bool lowered, TSides sides);
TRect DrawPushFrameSides(TCanvas& canvas, TRect rect, bool down, TSides sides);
TRect DrawPushFrame(TCanvas& canvas, TRect rect, bool down);
TRect DrawTintedPushFrameSides(TCanvas& canvas, TRect rect, TColor faceColor, bool down, TSides sides);
TRect DrawTintedPushFrame(TCanvas& canvas, TRect rect, TColor faceColor, bool down);
TRect DrawFrameStyleSides(TCanvas& canvas, TRect rect, TFrameStyle style, TSides sides);
TRect DrawFrameStyle(TCanvas& canvas, TRect rect, TFrameStyle style);
TRect DrawTintedFrameStyleSides(TCanvas& canvas, TRect rect, TColor faceColor, TFrameStyleEx style, TSides sides);
TRect DrawTintedFrameStyle(TCanvas& canvas, TRect rect, TColor faceColor, TFrameStyleEx style);
TRect DrawRectOutline(TCanvas& canvas, TRect rect, TColor color);
TRect DrawDottedRect(TCanvas& canvas, TRect rect);
TRect DrawRoundedSides(TCanvas& canvas, TRect rect, TColor color, TSides sides);

// The look of a panel's or label's complete frame: outer frame, border band,
// inner frame.
struct TFrameLayers {
    TFrameStyleEx BorderOuter = TFrameStyleEx::fsNone;
    TFrameStyleEx BorderInner = TFrameStyleEx::fsNone;
    int BorderWidth = 0;
    TSides BorderSides = TSides::All();
    int BevelWidth = 1;
    TColor BorderColor = clBtnFace;
    TColor BorderHighlight = clBtnHighlight;
    TColor BorderShadow = clBtnShadow;
    TColor FlatColor = clGray;
    int FlatColorAdjustment = 0;
    TColor Color = clBtnFace;
    TColor ParentColor = clBtnFace;
    bool Transparent = false;
};

TRect DrawFrameLayers(TCanvas& canvas, TRect rect, const TFrameLayers& layers);

// ---- Other routines ----

// Style 0 classic, 1 themed, 2 flat; the brush colour and pen style are
// restored afterwards.
void DrawDropDownArrow(TCanvas& canvas, TRect rect, std::uint8_t style, bool enabled);

// Repaints every child of parent whose "Transparent" property is true.
void InvalidateTransparentChildren(QWidget* parent);

// The font turned counter-clockwise by angle degrees.
TFont CreateRotatedFont(const TFont& font, int angle);
bool IsTrueTypeFont(const TFont& font);

// The caption as shown: "&" before a character disappears, "&&" gives "&",
// and a last character is always kept.
QString StripHotkeyPrefix(const QString& text);
// The last character of a non-empty text.
QChar LastCharOf(const QString& text);

bool IsWindowsVersion(TWindowsVersion version);
bool IsWindowsVersionOrLater(TWindowsVersion version);

// DrawText flags of a control's Alignment and WordWrap.
unsigned AlignmentTextFlags(TAlignment alignment);
unsigned WordWrapTextFlags(bool wordWrap);

// DrawText with the whole text; returns the text height.
int DrawTextOnCanvas(TCanvas& canvas, const QString& text, TRect& rect, unsigned flags);
// One line centred both ways in rect.
void DrawCenteredText(TCanvas& canvas, const QString& text, TRect rect);

// A typed character; a handler may change it (a null character swallows it).
using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

// The event a container of the library sends each child when its Font
// changed, so that children with ParentFont take the new font.
QEvent::Type ParentFontChangeEvent();
// The same for ShowHint and children with ParentShowHint.
QEvent::Type ParentShowHintChangeEvent();

}  // namespace qv8
