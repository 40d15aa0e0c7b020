/*
 * Collects shared helpers for side sets, colours, frames, text and Windows version tests. The
 * side-set converters register at static initialisation, and the start-up function later fills the
 * scheme and colour-depth globals; SchemeColor reads the scheme. Shading turns a colour into HSL,
 * moves its lightness and turns it back. The frame routines take a rectangle and return what is
 * left inside the frame, so they can be chained from the outside in. DrawFrameLayers chains an
 * outer frame, a border band and an inner frame this way, with many of the styles ending in
 * DrawSideLines.
 */
#include "qv8/widgets/panels/PbCommon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QPoint>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "qv8/platform/Edge.h"
#include "qv8/platform/Registry.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/platform/Text.h"

namespace qv8 {

// These values hold until InitializePbCommon has run. SchemeColor uses the scheme as a row number,
// so it must stay one of the table's three.
TXPColorScheme XPColorScheme = TXPColorScheme::xcsNormal;
bool FullColorDisplay = true;

// Qt runs this while the application object is being constructed, which is why HasFullColorDisplay
// has to cope with there being no screen.
void InitializePbCommon() {
    FullColorDisplay = HasFullColorDisplay();
    XPColorScheme = ReadXPColorScheme();
}

// The library's start-up: before any window is created.
Q_COREAPP_STARTUP_FUNCTION(InitializePbCommon)

// ---- TSides through QVariant ----

namespace {

// The range is tested on the 64-bit number before it is narrowed to int, so a large value such as
// 4294967297 is refused instead of being cut down to 1.
std::optional<TSides> SidesFromNumber(qlonglong bits) {
    if (bits < 0 || bits > TSides::All().Bits()) return std::nullopt;
    return TSides::FromBits(static_cast<int>(bits));
}

// Reads either a number or side names joined by '|', and is the inverse of SidesToText. One
// unknown name fails the whole text, so a partly read set is never returned. An empty string has
// no names and gives the empty set.
std::optional<TSides> SidesFromText(const QString& text) {
    bool isNumber = false;
    // Base 0 lets the prefix choose the base, so "0x3" reads as 3 and "010" as 8.
    const qlonglong bits = text.trimmed().toLongLong(&isNumber, 0);
    if (isNumber) return SidesFromNumber(bits);
    const QMetaEnum names = QMetaEnum::fromType<TSide>();
    TSides sides;
    // Empty parts are skipped, so a doubled or trailing '|' does no harm.
    for (const QString& name : text.split(u'|', Qt::SkipEmptyParts)) {
        bool known = false;
        // The flag tells whether the name was found; the returned number alone could not be relied
        // on for that. Names are matched with their case.
        const int side = names.keyToValue(name.trimmed().toLatin1().constData(), &known);
        if (!known) return std::nullopt;
        sides = sides | static_cast<TSide>(side);
    }
    return sides;
}

// The loop counter serves both as key index and as enumerator value, so TSide must be numbered
// from 0 without gaps, in the order it is declared. The empty set gives an empty string, which
// SidesFromText reads back as the empty set.
QString SidesToText(TSides sides) {
    const QMetaEnum names = QMetaEnum::fromType<TSide>();
    QStringList members;
    for (int side = 0; side < names.keyCount(); ++side)
        if (sides.Contains(static_cast<TSide>(side))) members.append(QString::fromLatin1(names.key(side)));
    return members.join(u'|');
}

// A value outside the set's range fails to convert instead of being cut.
template <typename From>
void RegisterSidesConverterFrom(std::optional<TSides> (*convert)(const From&)) {
    // In this form of registration the function reports success itself: false makes the QVariant
    // conversion fail, and the target is left as it was.
    QMetaType::registerConverterFunction(
        [convert](const void* from, void* to) {
            const std::optional<TSides> sides = convert(*static_cast<const From*>(from));
            if (sides) *static_cast<TSides*>(to) = *sides;
            return sides.has_value();
        },
        QMetaType::fromType<From>(), QMetaType::fromType<TSides>());
}

// Returns a value only so that the initialiser of a constant can call it.
bool RegisterSidesConverters() {
    RegisterSidesConverterFrom<qlonglong>([](const qlonglong& bits) { return SidesFromNumber(bits); });
    // Qt looks converters up by the exact pair of types, so int needs its own entry beside
    // qlonglong.
    RegisterSidesConverterFrom<int>([](const int& bits) { return SidesFromNumber(bits); });
    RegisterSidesConverterFrom<QString>(SidesFromText);
    // The two outward converters let a set be written as a number or as names and read back
    // through the ones above.
    QMetaType::registerConverter<TSides, int>([](TSides sides) { return int{sides.Bits()}; });
    QMetaType::registerConverter<TSides, QString>(SidesToText);
    return true;
}

// At static initialisation, so that it holds before any property is read,
// with or without an application object.
[[maybe_unused]] const bool SidesConvertersRegistered = RegisterSidesConverters();

}  // namespace

// ---- Colour arithmetic ----

namespace {

// Full scale of hue, saturation and lightness in a THSL: a fraction of 1.0 is stored as 240, not
// 255.
constexpr double kHslScale = 240.0;

// Clamps before narrowing, so 300 becomes 255 and -50 becomes 0 instead of wrapping round.
std::uint8_t ToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// The HSL formulas can leave 0..1 when a lightness above 240 comes in; clamping here turns that
// into a full channel.
std::uint8_t ChannelByte(double fraction) { return ToByte(Round(std::clamp(fraction, 0.0, 1.0) * 255.0)); }

}  // namespace

// System colours are resolved to RGB first. Pure red has max 1 and min 0, so lightness is 0.5 and
// saturation 1, giving hue 0, saturation 240, lightness 120. Pure green comes out at hue 80 and
// pure blue at 160.
THSL ColorToHSL(TColor color) {
    const TColor rgb = ColorToRGB(color);
    const double r = GetRValue(rgb) / 255.0;
    const double g = GetGValue(rgb) / 255.0;
    const double b = GetBValue(rgb) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    double h = 0.0;
    double s = 0.0;
    // Greys have equal channels and keep hue and saturation 0; going on would divide by zero.
    if (max != min) {
        const double d = max - min;
        // Neither divisor can be zero here: unequal channels keep max + min above 0 and below 2.
        s = l < 0.5 ? d / (max + min) : d / (2.0 - max - min);
        // The largest channel picks the third of the circle, red winning ties, then green. Yellow
        // gives (1 - 0) / 1 = 1, which is hue 40.
        if (r == max) h = (g - b) / d;
        else if (g != max) h = (r - g) / d + 4.0;
        else h = (b - r) / d + 2.0;
        h /= 6.0;
        // Hues between blue and red come out negative when red is the largest. Magenta gives -1 /
        // 6, which becomes 5 / 6 and is stored as 200.
        if (h < 0.0) h += 1.0;
    }
    return {ToByte(Round(h * kHslScale)), ToByte(Round(s * kHslScale)), ToByte(Round(l * kHslScale))};
}

std::uint8_t HueOfColor(TColor color) { return ColorToHSL(color).Hue; }

// m2 is the largest channel and m1 the smallest; the hue decides which of red, green and blue gets
// which. Hue 0, saturation 240, lightness 120 give m2 = 1 and m1 = 0, which is pure red. Lightness
// above 240 is allowed and ends as white, because ChannelByte cuts the channels at 255.
TColor ColorFromHSL(std::uint8_t hue, std::uint8_t saturation, std::uint8_t lightness) {
    const double l = lightness / kHslScale;
    const double s = saturation / kHslScale;
    // The hue scale ends at 239 here, so hue 239 closes the circle at red.
    const double h = hue / 239.0;
    const double m2 = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    if (m2 <= 0.0) return clBlack;
    const double m1 = 2.0 * l - m2;
    const double x = h * 6.0;
    // k is the sixth of the circle the hue lies in, and the fraction x - k is how far into it.
    const int k = Trunc(x);
    const double f = (m2 - m1) * (x - k);
    // Within a sixth one channel stays at m2, one at m1, and the third either climbs from m1 (up)
    // or falls from m2 (down).
    const double up = m1 + f;
    const double down = m2 - f;
    double red = m2, green = up, blue = m1;
    // The starting values are those of the first sixth, so k = 0 needs no case. Hue 239 gives x =
    // 6 and also lands in the default with f = 0, which is red again; hues above 239 go on from
    // there.
    switch (k) {
        case 1: red = down, green = m2, blue = m1; break;
        case 2: red = m1, green = m2, blue = up; break;
        case 3: red = m1, green = down, blue = m2; break;
        case 4: red = up, green = m1, blue = m2; break;
        case 5: red = m2, green = m1, blue = down; break;
        default: break;
    }
    return RGB(ChannelByte(red), ChannelByte(green), ChannelByte(blue));
}

// The subtraction is done in int and may go below zero; ToByte stops it at 0. Lightness 50 less
// 100 gives 0, which is black.
TColor DarkerColor(TColor color, std::uint8_t amount) {
    const THSL hsl = ColorToHSL(color);
    return ColorFromHSL(hsl.Hue, hsl.Saturation, ToByte(hsl.Lightness - amount));
}

// ToByte stops the sum at 255, not 240. Lightness 200 plus 100 gives 255, which ColorFromHSL turns
// into white.
TColor LighterColor(TColor color, std::uint8_t amount) {
    const THSL hsl = ColorToHSL(color);
    return ColorFromHSL(hsl.Hue, hsl.Saturation, ToByte(hsl.Lightness + amount));
}

// The amount must lie within -255 to 255, since the casts keep only the low byte. Zero returns the
// colour as given, without resolving a system colour or passing through HSL.
TColor AdjustColorLightness(TColor color, int amount) {
    if (amount < 0) return DarkerColor(color, static_cast<std::uint8_t>(-amount));
    if (amount > 0) return LighterColor(color, static_cast<std::uint8_t>(amount));
    return color;
}

// The weight is the share of color1: 255 gives color1 and 0 gives color2. With weight 51, x is
// 0.2, so channels 200 and 100 mix to 120.
TColor BlendColors(TColor color1, TColor color2, std::uint8_t weight) {
    const TColor rgb1 = ColorToRGB(color1);
    const TColor rgb2 = ColorToRGB(color2);
    const double x = weight / 255.0;
    const auto mix = [x](std::uint8_t c1, std::uint8_t c2) { return ToByte(Round(c1 * x + c2 * (1.0 - x))); };
    return RGB(mix(GetRValue(rgb1), GetRValue(rgb2)), mix(GetGValue(rgb1), GetGValue(rgb2)),
               mix(GetBValue(rgb1), GetBValue(rgb2)));
}

// Both limits are exclusive and in units of the 240 scale. Saturation is not compared.
bool ColorsAreSimilar(TColor color1, TColor color2) {
    const THSL a = ColorToHSL(color1);
    const THSL b = ColorToHSL(color2);
    return std::abs(a.Hue - b.Hue) < 20 && std::abs(a.Lightness - b.Lightness) < 60;
}

// Moves the hue half way round the 240 scale, so 80 becomes 200 and 200 becomes 80, and the result
// always fits a byte. Only the hue of the colour counts: saturation is set to full and the
// lightness is the caller's.
TColor ComplementColor(TColor color, std::uint8_t lightness) {
    const int hue = HueOfColor(color);
    const int complement = hue < 120 ? hue + 120 : hue - 120;
    return ColorFromHSL(static_cast<std::uint8_t>(complement), 240, lightness);
}

// ---- Scheme and theme colours ----

namespace {

// Per scheme: light gradient start, gradient stop and caption band, frame.
constexpr std::array<std::array<TColor, 3>, 3> kSchemeColors{{
    {RGB(227, 239, 255), RGB(153, 187, 234), RGB(87, 127, 191)},
    {RGB(255, 255, 237), RGB(184, 199, 146), RGB(127, 161, 119)},
    {RGB(249, 249, 255), RGB(189, 188, 208), RGB(159, 159, 177)},
}};

// The scheme's number picks the row, so the table must keep its rows in the order of
// TXPColorScheme. The index must be 0, 1 or 2.
TColor SchemeColor(int index) {
    return kSchemeColors[static_cast<std::size_t>(XPColorScheme)][static_cast<std::size_t>(index)];
}

// The one condition the three group bar functions share, so that their gradient, frame and caption
// switch between scheme and system colours together.
bool UsesSchemeColors(TPbGradientColorStyle style) {
    return style == TPbGradientColorStyle::gcsMSOffice && ThemeServices().ThemesEnabled();
}

}  // namespace

// The name is upper-cased so that the comparison ignores case. A key that does not open, a read
// that throws an Exception or a name not tested for below ends as the normal scheme.
TXPColorScheme ReadXPColorScheme() {
    QString name;
    try {
        TRegistry registry(KEY_READ);
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager")))
            name = registry.ReadString(QStringLiteral("ColorName")).toUpper();
    } catch (const Exception&) {
        // A value of another type counts as no value.
    }
    if (name == QLatin1String("HOMESTEAD")) return TXPColorScheme::xcsHomestead;
    if (name == QLatin1String("METALLIC")) return TXPColorScheme::xcsMetallic;
    return TXPColorScheme::xcsNormal;
}

bool HasFullColorDisplay() {
    // Without a screen yet, assume what every screen Qt drives offers.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    // Depth counts bits per pixel, so a screen of 8 bits, with 256 colours, is not full colour.
    return screen == nullptr || screen->depth() > 8;
}

TColor GetXPThemeColor(TXPThemeColorKind) {
    // There is no visual-style library to read theme elements from, so every
    // kind answers the classic face colour, themes or not.
    return clBtnFace;
}

// Sets both ends of the gradient in either branch. Without scheme colours it runs from the window
// colour to the face colour, darkened by 10 steps of lightness.
void GetGroupBarColors(TPbGradientColorStyle style, TColor& start, TColor& stop) {
    if (UsesSchemeColors(style)) {
        start = SchemeColor(0);
        stop = SchemeColor(1);
    } else {
        start = clWindow;
        stop = DarkerColor(clBtnFace, 10);
    }
}

TColor GetGroupBarFrameColor(TPbGradientColorStyle style) {
    return UsesSchemeColors(style) ? SchemeColor(2) : LighterColor(clBtnShadow, 30);
}

// With scheme colours the frame equals the gradient's stop. Otherwise it is 20 steps darker than
// the stop, both being measured from the face colour.
void GetGroupBarCaptionColors(TPbGradientColorStyle style, TColor& start, TColor& stop, TColor& frame) {
    if (UsesSchemeColors(style)) {
        start = SchemeColor(0);
        stop = SchemeColor(1);
        frame = SchemeColor(1);
    } else {
        start = clWindow;
        stop = DarkerColor(clBtnFace, 20);
        frame = DarkerColor(clBtnFace, 40);
    }
}

// ---- Frames ----

namespace {

// Callers pass an end one past the last pixel, as the right and bottom of a rectangle are
// exclusive here: the last column is r - 1.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The rectangle with each chosen side moved in by distance.
TRect Shrunk(TRect rect, TSides sides, int distance) {
    // Only the chosen sides move: (0, 0, 10, 10) with left and top and a distance of 2 becomes (2,
    // 2, 10, 10). A rectangle too small for the move comes out with its edges crossed.
    if (sides.Contains(TSide::sdLeft)) rect.Left += distance;
    if (sides.Contains(TSide::sdTop)) rect.Top += distance;
    if (sides.Contains(TSide::sdRight)) rect.Right -= distance;
    if (sides.Contains(TSide::sdBottom)) rect.Bottom -= distance;
    return rect;
}

// A member set to clNone leaves its two sides undrawn, because DrawSideLines skips that colour.
struct TRingColors {
    TColor TopLeft;
    TColor BottomRight;
};

TRect DrawRing(TCanvas& canvas, TRect rect, TRingColors colors, TSides sides, int count = 1) {
    return DrawBevelRings(canvas, rect, colors.TopLeft, colors.BottomRight, count, sides);
}

// The inner call runs first and draws the outer ring; the rectangle it returns is where the second
// ring goes.
TRect DrawTwoRings(TCanvas& canvas, TRect rect, TRingColors outer, TRingColors inner, TSides sides) {
    return DrawRing(canvas, DrawRing(canvas, rect, outer, sides), inner, sides);
}

// The etched frame of the groove and bump styles: two rings offset by a
// pixel, with the corners where only one of two meeting sides is drawn
// patched so that the etching ends cleanly.
TRect DrawEtchedSides(TCanvas& canvas, TRect rect, TColor a, TColor z, TSides sides) {
    const auto [l, t, r, b] = rect;
    const bool left = sides.Contains(TSide::sdLeft);
    const bool top = sides.Contains(TSide::sdTop);
    const bool right = sides.Contains(TSide::sdRight);
    const bool bottom = sides.Contains(TSide::sdBottom);
    // Neither ring reaches the top right corner pixel, since one starts a row lower and the other
    // ends a column earlier. It takes z when the right side is drawn, else a to finish the top
    // line. The bottom left corner is handled the same way below.
    if (right) canvas.SetPixel(r - 1, t, z);
    if (top && !right) canvas.SetPixel(r - 1, t, a);
    if (bottom) canvas.SetPixel(l, b - 1, z);
    if (left && !bottom) canvas.SetPixel(l, b - 1, a);
    // Where a side has no neighbour, one of its two lines starts or ends a pixel short; these four
    // tests add the missing pixel.
    if (top && !left) canvas.SetPixel(l, t + 1, z);
    if (left && !top) canvas.SetPixel(l + 1, t, z);
    if (bottom && !right) canvas.SetPixel(r - 1, b - 2, a);
    if (right && !bottom) canvas.SetPixel(r - 2, b - 1, a);
    // DrawSideLines uses whatever pen width it finds, so the width has to be set first.
    canvas.Pen().SetWidth(1);
    // The z lines go one pixel right and down, and the a lines are drawn afterwards so that they
    // win where the two cross. In a 10 by 10 rectangle at the origin with every side chosen, the
    // left edge has a in column 0 and z in column 1, and the right edge has a in column 8 and z in
    // column 9.
    DrawSideLines(canvas, Rect(l + 1, t + 1, r, b), z, z, sides);
    DrawSideLines(canvas, Rect(l, t, r - 1, b - 1), a, a, sides);
    return Shrunk(rect, sides, 2);
}

TRingColors FrameStyleColors(TFrameStyle style) {
    switch (style) {
        case TFrameStyleEx::fsFlat: return {cl3DDkShadow, cl3DDkShadow};
        case TFrameStyleEx::fsGroove: return {clBtnShadow, clBtnHighlight};
        case TFrameStyleEx::fsBump: return {clBtnHighlight, clBtnShadow};
        case TFrameStyleEx::fsStatus: return {clBtnShadow, clBtnHighlight};
        case TFrameStyleEx::fsPopup: return {clBtnHighlight, clBtnShadow};
        case TFrameStyleEx::fsFlatBold: return {clBtnShadow, clBtnShadow};
        // The remaining styles do not take their colours from this table, and DrawFrameStyleSides
        // does not use the pair for them.
        default: return {clNone, clNone};
    }
}

}  // namespace

// Draws one line on each chosen side. The right and bottom lines come last and so own the top
// right and bottom left corners. With clNone nothing is painted for those sides, yet the returned
// rectangle still shrinks by 1 on each chosen side.
TRect DrawSideLines(TCanvas& canvas, TRect rect, TColor topLeftColor, TColor bottomRightColor, TSides sides) {
    const auto [l, t, r, b] = rect;
    if (topLeftColor != clNone) {
        canvas.Pen().SetColor(topLeftColor);
        if (sides.Contains(TSide::sdLeft)) Line(canvas, l, t, l, b);
        if (sides.Contains(TSide::sdTop)) Line(canvas, l, t, r, t);
    }
    if (bottomRightColor != clNone) {
        canvas.Pen().SetColor(bottomRightColor);
        if (sides.Contains(TSide::sdRight)) Line(canvas, r - 1, t, r - 1, b);
        if (sides.Contains(TSide::sdBottom)) Line(canvas, l, b - 1, r, b - 1);
    }
    return Shrunk(rect, sides, 1);
}

// Each pass draws inside the one before: two rings on every side of (0, 0, 20, 20) return (2, 2,
// 18, 18). A count of 0 or less draws nothing and returns the rectangle unchanged.
TRect DrawBevelRings(TCanvas& canvas, TRect rect, TColor topLeftColor, TColor bottomRightColor, int count,
                     TSides sides) {
    canvas.Pen().SetWidth(1);
    for (int ring = 0; ring < count; ++ring) rect = DrawSideLines(canvas, rect, topLeftColor, bottomRightColor, sides);
    return rect;
}

// The set's bits go to DrawEdge directly as its side flags, so the bit layout of TSides must agree
// with them.
TRect DrawEdge3DSides(TCanvas& canvas, TRect rect, bool lowered, TSides sides) {
    return DrawEdge(canvas, rect, lowered ? EDGE_SUNKEN : EDGE_RAISED, sides.Bits());
}

// Both states draw two rings, so the returned rectangle is the same whether the button is down or
// up.
TRect DrawPushFrameSides(TCanvas& canvas, TRect rect, bool down, TSides sides) {
    if (down) return DrawTwoRings(canvas, rect, {clBtnText, clBtnText}, {clBtnShadow, clBtnShadow}, sides);
    return DrawTwoRings(canvas, rect, {clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}, sides);
}

TRect DrawPushFrame(TCanvas& canvas, TRect rect, bool down) {
    return DrawPushFrameSides(canvas, rect, down, TSides::All());
}

// The same two rings as DrawPushFrameSides, but in shades of faceColor instead of system colours.
// On very dark or very light faces the shades run into black or white and some rings look alike.
TRect DrawTintedPushFrameSides(TCanvas& canvas, TRect rect, TColor faceColor, bool down, TSides sides) {
    const TColor dark50 = DarkerColor(faceColor, 50);
    const TColor dark100 = DarkerColor(faceColor, 100);
    if (down) return DrawTwoRings(canvas, rect, {dark100, dark100}, {dark50, dark50}, sides);
    return DrawTwoRings(canvas, rect, {LighterColor(faceColor, 100), dark100}, {LighterColor(faceColor, 40), dark50},
                        sides);
}

TRect DrawTintedPushFrame(TCanvas& canvas, TRect rect, TColor faceColor, bool down) {
    return DrawTintedPushFrameSides(canvas, rect, faceColor, down, TSides::All());
}

// How far the result moves in depends on the style: nothing for fsNone, one pixel for the single
// rings, two for fsFlatBold, the etched, the push-button and the rounded styles.
TRect DrawFrameStyleSides(TCanvas& canvas, TRect rect, TFrameStyle style, TSides sides) {
    const TRingColors colors = FrameStyleColors(style);
    switch (style) {
        case TFrameStyleEx::fsNone: return rect;
        case TFrameStyleEx::fsFlat:
        case TFrameStyleEx::fsStatus:
        case TFrameStyleEx::fsPopup: return DrawRing(canvas, rect, colors, sides);
        case TFrameStyleEx::fsFlatBold: return DrawRing(canvas, rect, colors, sides, 2);
        case TFrameStyleEx::fsLowered:
        case TFrameStyleEx::fsRaised: return DrawEdge3DSides(canvas, rect, style == TFrameStyleEx::fsLowered, sides);
        case TFrameStyleEx::fsButtonDown:
        case TFrameStyleEx::fsButtonUp:
            return DrawPushFrameSides(canvas, rect, style == TFrameStyleEx::fsButtonDown, sides);
        case TFrameStyleEx::fsGroove:
        case TFrameStyleEx::fsBump: return DrawEtchedSides(canvas, rect, colors.TopLeft, colors.BottomRight, sides);
        case TFrameStyleEx::fsFlatRounded:
            // Not a colour-table style: drawn as the rounded outline in the
            // flat frame's colour, as the rest of the library shows it.
            canvas.Pen().SetWidth(1);
            return DrawRoundedSides(canvas, rect, cl3DDkShadow, sides);
    }
    // Reached only by a value that no case names; nothing is drawn for it.
    return rect;
}

TRect DrawFrameStyle(TCanvas& canvas, TRect rect, TFrameStyle style) {
    return DrawFrameStyleSides(canvas, rect, style, TSides::All());
}

// The counterpart of DrawFrameStyleSides with its colours derived from faceColor. Here
// fsFlatRounded is drawn exactly like fsBump, not as the rounded outline.
TRect DrawTintedFrameStyleSides(TCanvas& canvas, TRect rect, TColor faceColor, TFrameStyleEx style, TSides sides) {
    const TColor dark50 = DarkerColor(faceColor, 50);
    const TColor dark100 = DarkerColor(faceColor, 100);
    const TColor light50 = LighterColor(faceColor, 50);
    const TColor light100 = LighterColor(faceColor, 100);
    switch (style) {
        case TFrameStyleEx::fsNone: return rect;
        case TFrameStyleEx::fsFlat: return DrawRing(canvas, rect, {dark50, dark50}, sides);
        case TFrameStyleEx::fsGroove: return DrawEtchedSides(canvas, rect, dark50, light100, sides);
        case TFrameStyleEx::fsBump:
        case TFrameStyleEx::fsFlatRounded: return DrawEtchedSides(canvas, rect, light100, dark50, sides);
        case TFrameStyleEx::fsLowered: return DrawTwoRings(canvas, rect, {dark50, light100}, {dark100, light50}, sides);
        case TFrameStyleEx::fsRaised: return DrawTwoRings(canvas, rect, {light50, dark100}, {light100, dark50}, sides);
        case TFrameStyleEx::fsButtonDown:
        case TFrameStyleEx::fsButtonUp:
            return DrawTintedPushFrameSides(canvas, rect, faceColor, style == TFrameStyleEx::fsButtonDown, sides);
        case TFrameStyleEx::fsStatus: return DrawRing(canvas, rect, {dark50, light100}, sides);
        case TFrameStyleEx::fsPopup: return DrawRing(canvas, rect, {light100, dark50}, sides);
        case TFrameStyleEx::fsFlatBold: return DrawRing(canvas, rect, {dark50, dark50}, sides, 2);
    }
    return rect;
}

TRect DrawTintedFrameStyle(TCanvas& canvas, TRect rect, TColor faceColor, TFrameStyleEx style) {
    return DrawTintedFrameStyleSides(canvas, rect, faceColor, style, TSides::All());
}

// Draws with the pen width it finds, and leaves the pen in this colour.
TRect DrawRectOutline(TCanvas& canvas, TRect rect, TColor color) {
    const auto [l, t, r, b] = rect;
    canvas.Pen().SetColor(color);
    Line(canvas, l, t, l, b);
    Line(canvas, l, t, r, t);
    Line(canvas, r - 1, t, r - 1, b);
    Line(canvas, l, b - 1, r, b - 1);
    return rect.Inflated(-1, -1);
}

// Dots sit on every second pixel, starting one in from the corner. In a 5 by 5 rectangle at the
// origin they fall on 1 and 3 along each edge. SetPixel is used throughout, so the pen is left
// alone.
TRect DrawDottedRect(TCanvas& canvas, TRect rect) {
    const auto [l, t, r, b] = rect;
    for (int y = t + 1; y < b; y += 2) {
        canvas.SetPixel(l, y, clBlack);
        canvas.SetPixel(r - 1, y, clBlack);
    }
    for (int x = l + 1; x < r; x += 2) {
        canvas.SetPixel(x, t, clBlack);
        canvas.SetPixel(x, b - 1, clBlack);
    }
    return rect.Inflated(-1, -1);
}

// A line stops two pixels short of a corner where the neighbouring side is drawn too, and one
// diagonal pixel joins the two. For a 10 by 10 rectangle at the origin the top line covers columns
// 2 to 7 and the corner pixel is (1, 1). Next to a side that is not chosen the line runs to the
// edge. The pen width is the caller's.
TRect DrawRoundedSides(TCanvas& canvas, TRect rect, TColor color, TSides sides) {
    const auto [l, t, r, b] = rect;
    const bool left = sides.Contains(TSide::sdLeft);
    const bool top = sides.Contains(TSide::sdTop);
    const bool right = sides.Contains(TSide::sdRight);
    const bool bottom = sides.Contains(TSide::sdBottom);
    const TRect inner = Shrunk(rect, sides, 2);
    canvas.Pen().SetColor(color);
    if (left) Line(canvas, l, inner.Top, l, inner.Bottom);
    if (top) Line(canvas, inner.Left, t, inner.Right, t);
    if (right) Line(canvas, r - 1, inner.Top, r - 1, inner.Bottom);
    if (bottom) Line(canvas, inner.Left, b - 1, inner.Right, b - 1);
    if (left && top) canvas.SetPixel(l + 1, t + 1, color);
    if (top && right) canvas.SetPixel(r - 2, t + 1, color);
    if (right && bottom) canvas.SetPixel(r - 2, b - 2, color);
    if (left && bottom) canvas.SetPixel(l + 1, b - 2, color);
    return inner;
}

namespace {

// Tells whether border colour shows directly inside the outer frame, either as a band of its own
// or as the ground of an inner frame.
bool HasBorderBand(const TFrameLayers& layers) {
    return layers.BorderWidth > 0 || layers.BorderInner != TFrameStyleEx::fsNone;
}

// The outer or inner frame of the layers in one of the styles that are
// drawn from the layer colours rather than the frame-style table.
TRect DrawFrameLayer(TCanvas& canvas, TRect rect, TFrameStyleEx style, const TFrameLayers& layers, TColor flat,
                     bool outer) {
    const TSides sides = layers.BorderSides;
    switch (style) {
        case TFrameStyleEx::fsFlat: return DrawRing(canvas, rect, {flat, flat}, sides);
        case TFrameStyleEx::fsFlatBold: return DrawRing(canvas, rect, {flat, flat}, sides, 2);
        case TFrameStyleEx::fsPopup:
            // BevelWidth is the number of rings, so a width of 0 draws no bevel and takes no
            // space.
            return DrawRing(canvas, rect, {layers.BorderHighlight, layers.BorderShadow}, sides, layers.BevelWidth);
        case TFrameStyleEx::fsStatus:
            return DrawRing(canvas, rect, {layers.BorderShadow, layers.BorderHighlight}, sides, layers.BevelWidth);
        case TFrameStyleEx::fsFlatRounded: {
            // The rings fill what the cut corners of the rounded outline
            // leave open.
            const TColor band = layers.BorderColor;
            if (outer && !layers.Transparent) {
                // The outermost ring takes the parent's colour, which then shows in the cut
                // corners. The second ring takes the colour of what follows inside: the band if
                // there is one, else the control's own.
                const TRect second = DrawRing(canvas, rect, {layers.ParentColor, layers.ParentColor}, sides);
                const TColor next = HasBorderBand(layers) ? band : layers.Color;
                DrawRing(canvas, second, {next, next}, sides);
            } else if (outer && HasBorderBand(layers)) {
                // When transparent, the outermost ring is left unpainted so that what lies behind
                // shows in the corners; Shrunk steps over it to the second ring.
                DrawRing(canvas, Shrunk(rect, sides, 1), {band, band}, sides);
            } else if (!outer) {
                // An inner frame lies on the band, so its corners take the band's colour. Its
                // second ring belongs to the control's face and is left out when that is
                // transparent.
                const TRect second = DrawRing(canvas, rect, {band, band}, sides);
                if (!layers.Transparent) DrawRing(canvas, second, {layers.Color, layers.Color}, sides);
            }
            // The outline has to come last, since it lies on the same two pixels as the rings and
            // would be painted over by them.
            return DrawRoundedSides(canvas, rect, flat, sides);
        }
        default: return DrawFrameStyleSides(canvas, rect, style, sides);
    }
}

}  // namespace

// Works from the outside in, each step starting from the rectangle the last one returned. With
// fsFlat outside, a border width of 3, fsNone inside and every side chosen, (0, 0, 50, 50) shrinks
// to (1, 1, 49, 49) and then to (4, 4, 46, 46).
TRect DrawFrameLayers(TCanvas& canvas, TRect rect, const TFrameLayers& layers) {
    const TColor flat = AdjustColorLightness(layers.FlatColor, layers.FlatColorAdjustment);
    rect = DrawFrameLayer(canvas, rect, layers.BorderOuter, layers, flat, true);
    if (layers.BorderWidth > 0)
        rect = DrawRing(canvas, rect, {layers.BorderColor, layers.BorderColor}, layers.BorderSides, layers.BorderWidth);
    return DrawFrameLayer(canvas, rect, layers.BorderInner, layers, flat, false);
}

// ---- Other routines ----

void DrawDropDownArrow(TCanvas& canvas, TRect rect, std::uint8_t style, bool enabled) {
    // From Windows Vista on the caller's choice is overruled and the triangle is drawn.
    if (IsWindowsVersionOrLater(TWindowsVersion::wvWinVista)) style = 2;
    const TColor savedBrush = canvas.Brush().Color();
    // Without visual styles the themed arrow takes the classic colour too.
    TColor fill = clBtnShadow;
    // The brush still holds the background at this point. On a nearly black one a black arrow
    // would not show, so the dark shadow colour takes its place.
    if (enabled) fill = ColorsAreSimilar(savedBrush, clBlack) ? cl3DDkShadow : clBlack;
    canvas.Brush().SetColor(fill);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    const int x = rect.Left + Div(rect.Right - rect.Left, 2);
    int y = rect.Top + Div(rect.Bottom - rect.Top, 2);
    // An even height has no middle row, so the upper of the two is taken: height 20 from 0 gives
    // 10, then 9. The triangle's tip is then at 11 and its base at 7.
    if ((rect.Bottom - rect.Top) % 2 == 0) --y;
    // Styles 0 and 2 share the triangle and 1 is the chevron; another number draws nothing.
    if (style == 0 || style == 2) {
        y += 2;
        const std::array<QPoint, 3> triangle{QPoint(x, y), QPoint(x - 3, y - 4), QPoint(x + 4, y - 4)};
        canvas.Polygon(triangle);
    } else if (style == 1) {
        y += 4;
        const std::array<QPoint, 6> chevron{QPoint(x, y),         QPoint(x - 4, y - 5), QPoint(x - 3, y - 7),
                                            QPoint(x, y - 3),     QPoint(x + 3, y - 7), QPoint(x + 5, y - 5)};
        canvas.Polygon(chevron);
    }
    // The pen ends up solid whatever it was before, while the brush gets its saved colour back.
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Brush().SetColor(savedBrush);
}

// Looks at direct children only, and finds them by a Qt property named "Transparent", so a widget
// class must declare one to be repainted. Children without it, or with it false, are left alone.
void InvalidateTransparentChildren(QWidget* parent) {
    if (parent == nullptr) return;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr) continue;
        const QMetaObject* meta = widget->metaObject();
        const int index = meta->indexOfProperty("Transparent");
        if (index >= 0 && meta->property(index).read(widget).toBool()) widget->update();
    }
}

TFont CreateRotatedFont(const TFont& font, int angle) {
    TFont rotated = font;
    // Orientation is counted in tenths of a degree, so an angle of 45 is stored as 450. The
    // caller's font is not changed.
    rotated.SetOrientation(angle * 10);
    return rotated;
}

bool IsTrueTypeFont(const TFont& font) { return TextMetricsOf(font).TrueType; }

// Drops an ampersand unless another follows it, so a doubled one leaves one behind: "Save &&
// E&xit" becomes "Save & Exit".
QString StripHotkeyPrefix(const QString& text) {
    QString visible;
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        if (text[i] != u'&' || text[i + 1] == u'&') visible += text[i];
    }
    // The last character has no successor to test and is copied as it is, even if it is an
    // ampersand. For empty text, last is -1, and both the loop and this step are skipped.
    if (last >= 0) visible += text[last];
    return visible;
}

// Empty text gives a null QChar, since back() must not be called on an empty string.
QChar LastCharOf(const QString& text) { return text.isEmpty() ? QChar() : text.back(); }

namespace {

struct TVersionNumber {
    int Major;
    int Minor;
};

// Windows 95 and NT share the number 4.0, so the numbers alone do not identify a version;
// IsWindowsVersion compares the platform as well.
TVersionNumber VersionNumberOf(TWindowsVersion version) {
    switch (version) {
        case TWindowsVersion::wvWin95: return {4, 0};
        case TWindowsVersion::wvWinNT: return {4, 0};
        case TWindowsVersion::wvWin98: return {4, 10};
        case TWindowsVersion::wvWinMe: return {4, 90};
        case TWindowsVersion::wvWin2000: return {5, 0};
        case TWindowsVersion::wvWinXP: return {5, 1};
        case TWindowsVersion::wvWin2003: return {5, 2};
        case TWindowsVersion::wvWinVista: return {6, 0};
        case TWindowsVersion::wvWin7: return {6, 1};
    }
    return {0, 0};
}

bool IsNineXFamily(TWindowsVersion version) {
    return version == TWindowsVersion::wvWin95 || version == TWindowsVersion::wvWin98 ||
           version == TWindowsVersion::wvWinMe;
}

}  // namespace

// Looks for an exact match of platform, major and minor number, so a system reporting 6.2 matches
// none of the named versions.
bool IsWindowsVersion(TWindowsVersion version) {
    const TOSVersion running = SystemServices().OSVersion();
    const bool nt = running.Platform == TPlatformId::VER_PLATFORM_WIN32_NT;
    const bool nineX = running.Platform == TPlatformId::VER_PLATFORM_WIN32_WINDOWS;
    // wvWinNT stands for NT up to and including major version 4, so it is answered before the
    // table, which knows only 4.0.
    if (version == TWindowsVersion::wvWinNT) return nt && running.Major <= 4;
    const TVersionNumber wanted = VersionNumberOf(version);
    const bool platformMatches = IsNineXFamily(version) ? nineX : nt;
    return platformMatches && running.Major == wanted.Major && running.Minor == wanted.Minor;
}

bool IsWindowsVersionOrLater(TWindowsVersion version) {
    const TOSVersion running = SystemServices().OSVersion();
    if (version == TWindowsVersion::wvWinNT)
        return running.Platform == TPlatformId::VER_PLATFORM_WIN32_NT && running.Major >= 4;
    // A version of the NT line is never reached on the 9x platform. The reverse is not tested: for
    // a 9x version only the numbers count, so NT 4.0 passes for Windows 95 but not for Windows 98,
    // which is 4.10.
    if (!IsNineXFamily(version) && running.Platform != TPlatformId::VER_PLATFORM_WIN32_NT) return false;
    const TVersionNumber wanted = VersionNumberOf(version);
    // Pairs compare the major number first, so 10.0 is later than 6.1 although its minor number is
    // smaller.
    return std::pair(running.Major, running.Minor) >= std::pair(wanted.Major, wanted.Minor);
}

unsigned AlignmentTextFlags(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taLeftJustify: return DT_LEFT;
        case TAlignment::taRightJustify: return DT_RIGHT;
        case TAlignment::taCenter: return DT_CENTER;
    }
    return DT_LEFT;
}

unsigned WordWrapTextFlags(bool wordWrap) { return wordWrap ? DT_WORDBREAK : 0; }

// The rectangle is the caller's own, so what DrawText writes into it reaches the caller;
// DrawCenteredText works on a copy.
int DrawTextOnCanvas(TCanvas& canvas, const QString& text, TRect& rect, unsigned flags) {
    return DrawText(canvas, text, rect, flags);
}

void DrawCenteredText(TCanvas& canvas, const QString& text, TRect rect) {
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    DrawText(canvas, text, rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

// registerEventType hands out a new number at each call, so the static keeps the first one; sender
// and receiver must both get the type from here to agree on it.
QEvent::Type ParentFontChangeEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Has a static of its own, so its number differs from that of ParentFontChangeEvent and a receiver
// can tell the two apart.
QEvent::Type ParentShowHintChangeEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace qv8
