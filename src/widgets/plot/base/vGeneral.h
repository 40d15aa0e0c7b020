#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>

#include "qv8/platform/Color.h"
#include "qv8/platform/DateTime.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/base/vTypes.h"

class QObject;
class QWidget;
class QTabWidget;

namespace qv8 {
class TCanvas;
}

namespace qv8::plot {

// ---- Colour ----

// Divides (factor >= 1) or multiplies (factor <= 0, by -factor) each of the
// red, green and blue bytes of the colour value as it is (system colours are
// not resolved), clamped to 0..255.
TColor ScaleColor(TColor color, int factor);
// Resolves the colour and adds (lighten) or subtracts amount from each byte,
// clamped to 0..255.
TColor OffsetColor(TColor color, int amount, bool lighten);

// ---- Decimal places ----

int GetDecimalPlaces(int precision, TvPrecisionStyle style, double min, double max);

// ---- Text with the library's own flags ----

namespace TextFlags {
constexpr std::uint16_t Left = 1;
constexpr std::uint16_t HCenter = 2;
constexpr std::uint16_t Right = 4;
constexpr std::uint16_t Top = 8;
constexpr std::uint16_t VCenter = 16;
constexpr std::uint16_t Bottom = 32;
constexpr std::uint16_t WordBreak = 64;
constexpr std::uint16_t SingleLine = 128;
constexpr std::uint16_t ExpandTabs = 256;
constexpr std::uint16_t NoClip = 512;
constexpr std::uint16_t ShowPrefix = 1024;
constexpr std::uint16_t CalcRect = 2048;
constexpr std::uint16_t EndEllipsis = 4096;
constexpr std::uint16_t PathEllipsis = 8192;
constexpr std::uint16_t WordEllipsis = 16384;
constexpr std::uint16_t ModifyString = 32768;
}  // namespace TextFlags

// The platform's DrawText flags of a set of library flags.
unsigned PlatformTextFormat(std::uint16_t flags);

// Draws text in the canvas's font colour, or etched (a light copy one pixel
// down and right under a darker one) when disabled on a background that is
// not black; returns the text height. With the calculate flag nothing is
// drawn and rect gets the text's extent.
int DrawTextWithFlags(TCanvas& canvas, const QString& text, TRect& rect, TColor backColor, bool enabled,
                      std::uint16_t flags);
// Draws text centred in rect at a quarter turn; occupied gets the rectangle
// the text covers.
void DrawRotatedText(TCanvas& canvas, const QString& text, const TRect& rect, TRect& occupied, TColor backColor,
                     bool enabled, TvAlignmentHorizontal alignment, TvRotationAngle rotation);
int GetMultiLineTextWidth(TCanvas& canvas, const QString& text);
int GetMultiLineTextHeight(TCanvas& canvas, const QString& text);
int GetWrappedTextHeight(TCanvas& canvas, const QString& text, int width);

// ---- Geometry ----

inline QPoint PointSwapped(bool swap, int x, int y) { return swap ? QPoint(y, x) : QPoint(x, y); }
TRect NormalizeRect(int x1, int y1, int x2, int y2);
TRect NormalizeRectXY(bool swap, int x1, int y1, int x2, int y2);
inline void SwapIntegers(int& a, int& b) { std::swap(a, b); }
inline QPointF DoublePoint(double x, double y) { return {x, y}; }

// ---- Drawing ----

// Style 0 a sunken edge, 1 a raised edge, 2 a one-pixel outline in
// clBtnShadow; any other style nothing.
void DrawBevelBorder(TCanvas& canvas, const TRect& rect, int style);
inline void DrawBevelBorder(TCanvas& canvas, const TRect& rect, TvBevelStyle style) {
    // The bevel style's order (none, raised, lowered) is not the drawing
    // style's (sunken, raised, outline).
    if (style == ibsRaised) DrawBevelBorder(canvas, rect, 1);
    if (style == ibsLowered) DrawBevelBorder(canvas, rect, 0);
}
void DrawFocusRectangle(TCanvas& canvas, const TRect& rect);
// The twelve-direction colour ramp, drawn as outlines with a clear brush.
void GradientFill(TCanvas& canvas, const TRect& rect, TvFillDirection direction, TColor startColor,
                  TColor stopColor);

// ---- Keys, time and windows ----

bool ShiftKeyDown();
bool ControlKeyDown();

// Whole milliseconds, seconds, minutes and hours since the base date,
// computed in 64 bits; a count that does not fit 32 bits, or a date before
// the base, answers 2,147,483,647 (10,000 for minutes).
int DateTimeToMilliseconds(TDateTime value);
int DateTimeToSeconds(TDateTime value);
int DateTimeToMinutes(TDateTime value);
int DateTimeToHours(TDateTime value);

// The first window up the parent chain (the owner chain of the classic
// library), or else the outermost widget met on the way; none without one.
QWidget* FindOwnerForm(QObject* component);
void FocusComponent(QWidget* component);
void SetPageControlIndex(QTabWidget* pageControl, int index);
int GetPageControlIndex(const QTabWidget* pageControl);

// ---- Printer paper ----

inline double MillimetersToInches(double x) { return x / 10.0 / 2.54; }
QPointF GetPaperSizeInches(int paperCode);

}  // namespace qv8::plot
