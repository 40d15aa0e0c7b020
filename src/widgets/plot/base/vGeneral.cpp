/*
 * Gives the plot widgets their shared helpers: colour arithmetic, decimal places, text drawing and
 * measuring, rectangles, gradients, date-time counts, widget lookup and paper sizes. The functions
 * keep no state between calls; those that draw work on the caller's canvas and put back the
 * settings they save. Text drawing and the height measurements meet in DrawTextWithFlags, which
 * turns TextFlags into platform flags, while the date-time counts go through SplitDateTime and
 * Saturated.
 */
#include "qv8/widgets/plot/base/vGeneral.h"

#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Edge.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/KeyState.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"
#include "qv8/platform/VirtualKeys.h"

namespace qv8::plot {
namespace {

std::uint8_t Clamp255(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

// ---- Colour ----

TColor ScaleColor(TColor color, int factor) {
    // A factor of 1 or more divides and a negative one multiplies by its size: on a byte of 100, 2
    // gives 50, -2 gives 200 and -3 is held at 255. A factor of 0 gives black.
    const auto scale = [factor](int byte) {
        if (factor >= 1) return Clamp255(byte / factor);
        return Clamp255(byte * -factor);
    };
    return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

TColor OffsetColor(TColor color, int amount, bool lighten) {
    // A system colour has to become plain RGB before its bytes can be shifted. Each channel is
    // clamped on its own: 240 raised by 64 stops at 255.
    const TColor rgb = ColorToRGB(color);
    const int delta = lighten ? amount : -amount;
    return RGB(Clamp255(GetRValue(rgb) + delta), Clamp255(GetGValue(rgb) + delta), Clamp255(GetBValue(rgb) + delta));
}

// ---- Decimal places ----

int GetDecimalPlaces(int precision, TvPrecisionStyle style, double min, double max) {
    if (style == ipsFixedDecimalPoints) return precision;
    if (style != ipsSignificantDigits || precision <= 0) return 0;
    const double span = std::fabs(max - min);
    // Counts the digits before the decimal point and leaves the rest of the precision for
    // decimals: precision 4 over a span of 50 gives 4 - (1 + 1) = 2.
    int places = span == 0 ? 0 : precision - (Trunc(std::log10(span)) + 1);
    // Trunc rounds towards zero, which for the negative logarithm of a fraction is upwards, so one
    // place is added back: precision 4 over a span of 0.05 gives 4 - (-1 + 1) = 4, raised to 5. A
    // zero span also passes here and ends with 1.
    if (span < 1) ++places;
    return std::max(places, 0);
}

// ---- Text ----

unsigned PlatformTextFormat(std::uint16_t flags) {
    unsigned format = 0;
    const auto map = [&](std::uint16_t bit, unsigned dt) {
        if (flags & bit) format |= dt;
    };
    // Left and Top have no line here because DT_LEFT and DT_TOP are zero.
    map(TextFlags::HCenter, DT_CENTER);
    map(TextFlags::Right, DT_RIGHT);
    map(TextFlags::VCenter, DT_VCENTER);
    map(TextFlags::Bottom, DT_BOTTOM);
    map(TextFlags::WordBreak, DT_WORDBREAK);
    map(TextFlags::SingleLine, DT_SINGLELINE);
    map(TextFlags::ExpandTabs, DT_EXPANDTABS);
    map(TextFlags::NoClip, DT_NOCLIP);
    map(TextFlags::CalcRect, DT_CALCRECT);
    map(TextFlags::EndEllipsis, DT_END_ELLIPSIS);
    map(TextFlags::PathEllipsis, DT_PATH_ELLIPSIS);
    map(TextFlags::WordEllipsis, DT_WORD_ELLIPSIS);
    map(TextFlags::ModifyString, DT_MODIFYSTRING);
    // Works the other way round: the platform treats an ampersand as a prefix unless told not to,
    // so the absence of ShowPrefix sets a bit.
    if (!(flags & TextFlags::ShowPrefix)) format |= DT_NOPREFIX;
    return format;
}

int DrawTextWithFlags(TCanvas& canvas, const QString& text, TRect& rect, TColor backColor, bool enabled,
                      std::uint16_t flags) {
    const unsigned format = PlatformTextFormat(flags);
    if (enabled || (flags & TextFlags::CalcRect) || ColorToRGB(backColor) == clBlack)
        return DrawText(canvas, text, rect, format);
    const TColor fontColor = canvas.Font().Color();
    // Disabled text is embossed in two passes. The lighter copy goes first, one pixel down and
    // right, so that the darker copy drawn at the real position lies on top.
    canvas.Font().SetColor(OffsetColor(clBtnFace, 64, true));
    TRect shifted = rect.Offset(1, 1);
    DrawText(canvas, text, shifted, format);
    canvas.Font().SetColor(OffsetColor(clBtnFace, 32, false));
    const int height = DrawText(canvas, text, rect, format);
    canvas.Font().SetColor(fontColor);
    return height;
}

void DrawRotatedText(TCanvas& canvas, const QString& text, const TRect& rect, TRect& occupied, TColor backColor,
                     bool enabled, TvAlignmentHorizontal alignment, TvRotationAngle rotation) {
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    const int cx = (rect.Left + rect.Right) / 2;
    const int cy = (rect.Top + rect.Bottom) / 2;
    if (rotation == ira000) {
        std::uint16_t flags = TextFlags::NoClip | TextFlags::VCenter;
        flags |= alignment == iahLeft ? TextFlags::Left : alignment == iahRight ? TextFlags::Right : TextFlags::HCenter;
        // The platform centres vertically in single-line mode only, so the flag is set unless a
        // carriage return asks for several lines.
        if (!text.contains(u'\r')) flags |= TextFlags::SingleLine;
        TRect drawRect = rect;
        DrawTextWithFlags(canvas, text, drawRect, backColor, enabled, flags);
        occupied = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        return;
    }
    QPoint start;
    int escapement = 0;
    switch (rotation) {
        case ira090:
            escapement = 900;
            // Text turned by 90 degrees runs upwards, so it starts at the bottom left corner of
            // the occupied box. With centre (100, 100), w 40 and h 10 the start is (95, 120) and
            // the box runs from (95, 80) to (105, 120).
            start = {cx - h / 2, cy + w / 2};
            occupied = {cx - h / 2, cy - w / 2, cx + h / 2, cy + w / 2};
            break;
        case ira180:
            escapement = 1800;
            start = {cx + w / 2, cy + h / 2};
            occupied = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            break;
        default:
            escapement = 2700;
            start = {cx + h - h / 2, cy - w / 2};
            occupied = {cx - h / 2, cy - w / 2, cx + h / 2, cy + w / 2};
            break;
    }
    const int previous = canvas.Font().Orientation();
    canvas.Font().SetOrientation(escapement);
    // An empty rectangle serves as the anchor point; NoClip lets the text extend beyond it.
    TRect at{start.x(), start.y(), start.x(), start.y()};
    DrawTextWithFlags(canvas, text, at, backColor, enabled,
                      TextFlags::NoClip | TextFlags::SingleLine | TextFlags::Top | TextFlags::Left);
    canvas.Font().SetOrientation(previous);
}

int GetMultiLineTextWidth(TCanvas& canvas, const QString& text) {
    int widest = 0;
    qsizetype start = 0;
    const auto measure = [&](qsizetype end) { widest = std::max(widest, canvas.TextWidth(text.mid(start, end - start))); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        measure(i);
        // A CR LF pair is one break, so the LF is skipped. In ab CR LF cde the line ab is measured
        // at index 2 and the next one starts at 4.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) measure(text.size());
    return widest;
}

int GetMultiLineTextHeight(TCanvas& canvas, const QString& text) {
    TRect rect;
    // CalcRect makes the platform return the height without drawing; the background and enabled
    // arguments then have no effect.
    return DrawTextWithFlags(canvas, text, rect, clBlack, true, TextFlags::CalcRect | TextFlags::NoClip);
}

int GetWrappedTextHeight(TCanvas& canvas, const QString& text, int width) {
    // Without CalcRect this is a real draw, so the rectangle lies above the canvas origin and,
    // with no NoClip, the text is clipped to it. The height comes from the return value, not from
    // the rectangle.
    TRect rect{0, -800, width, -100};
    return DrawTextWithFlags(canvas, text, rect, clBlack, true,
                             TextFlags::WordBreak | TextFlags::Left | TextFlags::Top);
}

// ---- Geometry ----

TRect NormalizeRect(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

TRect NormalizeRectXY(bool swap, int x1, int y1, int x2, int y2) {
    // Swapping exchanges the axes, not the corners: (true, 1, 2, 3, 4) becomes Left 2, Top 1,
    // Right 4, Bottom 3.
    return swap ? NormalizeRect(y1, x1, y2, x2) : NormalizeRect(x1, y1, x2, y2);
}

// ---- Drawing ----

void DrawBevelBorder(TCanvas& canvas, const TRect& rect, int style) {
    TRect edge = rect;
    switch (style) {
        case 0: DrawEdge(canvas, edge, EDGE_SUNKEN, BF_RECT); break;
        case 1: DrawEdge(canvas, edge, EDGE_RAISED, BF_RECT); break;
        case 2: {
            const TPenStyle penStyle = canvas.Pen().Style();
            const TColor penColor = canvas.Pen().Color();
            canvas.Pen().SetStyle(TPenStyle::psSolid);
            canvas.Pen().SetColor(clBtnShadow);
            // Right and Bottom lie just outside the rectangle, so a 10 by 10 one at the origin is
            // outlined through (9, 9). Polygon also fills it with the current brush.
            const QPoint outline[] = {{rect.Left, rect.Top},
                                      {rect.Right - 1, rect.Top},
                                      {rect.Right - 1, rect.Bottom - 1},
                                      {rect.Left, rect.Bottom - 1}};
            canvas.Polygon(outline);
            canvas.Pen().SetStyle(penStyle);
            canvas.Pen().SetColor(penColor);
            break;
        }
        default: break;
    }
}

void DrawFocusRectangle(TCanvas& canvas, const TRect& rect) { DrawFocusRect(canvas, rect); }

void GradientFill(TCanvas& canvas, const TRect& rect, TvFillDirection direction, TColor startColor,
                  TColor stopColor) {
    const int m = std::max(rect.Right, rect.Bottom);
    const int w = rect.Width();
    const int h = rect.Height();
    int steps = 0;
    int penWidth = 1;
    switch (direction) {
        case ifdTopBottom:
        case ifdBottomTop: steps = h - 1; break;
        case ifdLeftRight:
        case ifdRightLeft: steps = w - 1; break;
        case ifdRectangleOut:
        case ifdRectangleIn:
            // Each side moves out by about 1.5 pixels a step, less than the pen's 2, so the
            // outlines join up: m 301 gives 100 steps for a half side of 150.
            steps = (m - 1) / 3;
            penWidth = 2;
            break;
        case ifdCircleOut:
        case ifdCircleIn:
            steps = (m - 1) / 8;
            penWidth = 16;
            break;
        // A diagonal line has to sweep twice the extent to reach the far corner, at one pixel or
        // less a step.
        default: steps = 2 * m - 2; break;
    }
    // Opposite directions share their geometry; the reversed one just swaps the two colours.
    const bool stopFirst = direction == ifdBottomTop || direction == ifdRightLeft ||
                           direction == ifdBottomRightTopLeft || direction == ifdTopRightBottomLeft ||
                           direction == ifdRectangleIn || direction == ifdCircleIn;
    const TColor first = ColorToRGB(stopFirst ? stopColor : startColor);
    const TColor last = ColorToRGB(stopFirst ? startColor : stopColor);
    const TBrushStyle brushStyle = canvas.Brush().Style();
    const int oldPenWidth = canvas.Pen().Width();
    // With a filled brush each larger shape would paint over the smaller ones drawn before it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetWidth(penWidth);
    const double right = rect.Right - 1;
    const double bottom = rect.Bottom - 1;
    for (int i = 0; i <= steps; ++i) {
        // A single step has no ratio: it takes the first colour.
        const double f = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const auto mix = [f](int a, int b) { return Clamp255(Round((1 - f) * a + f * b)); };
        canvas.Pen().SetColor(RGB(mix(GetRValue(first), GetRValue(last)), mix(GetGValue(first), GetGValue(last)),
                                  mix(GetBValue(first), GetBValue(last))));
        switch (direction) {
            case ifdTopBottom:
            case ifdBottomTop:
                canvas.MoveTo(rect.Left, rect.Top + i);
                canvas.LineTo(rect.Right, rect.Top + i);
                break;
            case ifdLeftRight:
            case ifdRightLeft:
                canvas.MoveTo(rect.Left + i, rect.Top);
                canvas.LineTo(rect.Left + i, rect.Bottom);
                break;
            case ifdTopLeftBottomRight:
            case ifdBottomRightTopLeft:
                // The line joins the top edge to the left edge. Past the halfway step its ends lie
                // beyond the corners, and at f = 1 it runs through about the bottom right corner.
                // LineTo leaves out its end point, hence the -1.
                canvas.MoveTo(Round(2 * f * right) - 1, 0);
                canvas.LineTo(-1, Round(2 * f * bottom));
                break;
            case ifdBottomLeftTopRight:
            case ifdTopRightBottomLeft:
                canvas.MoveTo(0, static_cast<int>(bottom) - Round(2 * f * bottom));
                canvas.LineTo(Round(2 * f * right), static_cast<int>(bottom));
                break;
            default: {
                // An ellipse must be about the square root of 2 larger than its rectangle to reach
                // the corners, so the circles grow beyond the edges.
                const double scale = (direction == ifdCircleOut || direction == ifdCircleIn) ? 1.414 * f : f;
                const double cx = right / 2;
                const double cy = bottom / 2;
                const double hx = scale * right / 2;
                const double hy = scale * bottom / 2;
                const TRect shape{Round(cx - hx), Round(cy - hy), Round(cx + hx), Round(cy + hy)};
                if (direction == ifdCircleOut || direction == ifdCircleIn)
                    canvas.Ellipse(shape);
                else
                    canvas.Rectangle(shape);
                break;
            }
        }
    }
    // At f = 0 the rectangle has no size, so the centre pixel is set separately, in the colour the
    // pattern starts with.
    if (direction == ifdRectangleOut) canvas.SetPixel(rect.Left + w / 2 - 1, rect.Top + h / 2 - 1, startColor);
    if (direction == ifdRectangleIn) canvas.SetPixel(rect.Left + w / 2 - 1, rect.Top + h / 2 - 1, stopColor);
    canvas.Brush().SetStyle(brushStyle);
    canvas.Pen().SetWidth(oldPenWidth);
}

// ---- Keys, time and windows ----

bool ShiftKeyDown() { return IsKeyDown(VK_SHIFT); }
bool ControlKeyDown() { return IsKeyDown(VK_CONTROL); }

namespace {

struct TDayTime {
    qint64 Days = 0;
    qint64 Hours = 0;
    qint64 Minutes = 0;
    qint64 Seconds = 0;
    qint64 Milliseconds = 0;
};

TDayTime SplitDateTime(TDateTime value) {
    TDayTime parts;
    // The small addition lets a value that rounding left a hair under a whole day count as that
    // day. From 16 days up it is below the precision of a double and changes nothing.
    const double days = std::trunc(value + 1e-15);
    // Days beyond any date the clock can hold saturate the counts below;
    // their time of day does not matter.
    if (!(std::fabs(days) < 1e15)) {
        // NaN fails the comparison too and gets the large mark here, so the cast below sees a
        // value that fits.
        parts.Days = days < 0 ? -1 : qint64{1} << 50;
        return parts;
    }
    parts.Days = static_cast<qint64>(days);
    const QTime time = TimeOf(value);
    parts.Hours = time.hour();
    parts.Minutes = time.minute();
    parts.Seconds = time.second();
    parts.Milliseconds = time.msec();
    return parts;
}

int Saturated(qint64 count, int overflowAnswer) {
    // A negative count gets the same answer as one that is too large: -1 day in seconds is -86400
    // and returns kIntMax.
    if (count < 0 || count > std::numeric_limits<int>::max()) return overflowAnswer;
    return static_cast<int>(count);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
// More days than this overflow every count below; checking them first keeps
// the 64-bit products from overflowing too.
constexpr qint64 kDaysBeyondAnyCount = kIntMax;

}  // namespace

int DateTimeToMilliseconds(TDateTime value) {
    const TDayTime t = SplitDateTime(value);
    if (t.Days > kDaysBeyondAnyCount) return kIntMax;
    // The int range ends just under 25 days: 25 * 86400000 is 2160000000, above 2147483647, so
    // kIntMax is returned. One and a half days give 129600000.
    return Saturated(t.Days * 86400000 + t.Hours * 3600000 + t.Minutes * 60000 + t.Seconds * 1000 + t.Milliseconds,
                     kIntMax);
}

int DateTimeToSeconds(TDateTime value) {
    const TDayTime t = SplitDateTime(value);
    if (t.Days > kDaysBeyondAnyCount) return kIntMax;
    return Saturated(t.Days * 86400 + t.Hours * 3600 + t.Minutes * 60 + t.Seconds, kIntMax);
}

int DateTimeToMinutes(TDateTime value) {
    const TDayTime t = SplitDateTime(value);
    if (t.Days > kDaysBeyondAnyCount) return 10000;
    // 10000 is the answer for a count outside the int range, not a ceiling: 7 days still give
    // 10080.
    return Saturated(t.Days * 1440 + t.Hours * 60 + t.Minutes, 10000);
}

int DateTimeToHours(TDateTime value) {
    const TDayTime t = SplitDateTime(value);
    if (t.Days > kDaysBeyondAnyCount) return kIntMax;
    // Minutes and smaller parts are dropped, not rounded: 1 day 12:59 gives 36.
    return Saturated(t.Days * 24 + t.Hours, kIntMax);
}

QWidget* FindOwnerForm(QObject* component) {
    if (!component) return nullptr;
    QWidget* last = nullptr;
    // Starts at the parent, so a component that is itself a window is not its own answer. Owners
    // that are not widgets are passed over, and without a window the outermost widget found is
    // returned.
    for (QObject* owner = component->parent(); owner; owner = owner->parent()) {
        auto* widget = qobject_cast<QWidget*>(owner);
        if (!widget) continue;
        if (widget->isWindow()) return widget;
        last = widget;
    }
    return last;
}

void FocusComponent(QWidget* component) {
    if (component) component->setFocus(Qt::OtherFocusReason);
}

void SetPageControlIndex(QTabWidget* pageControl, int index) {
    // An index outside the tabs leaves the current one selected.
    if (pageControl && index >= 0 && index < pageControl->count()) pageControl->setCurrentIndex(index);
}

int GetPageControlIndex(const QTabWidget* pageControl) { return pageControl ? pageControl->currentIndex() : -1; }

// ---- Printer paper ----

QPointF GetPaperSizeInches(int paperCode) {
    const auto mm = [](double w, double h) { return QPointF(MillimetersToInches(w), MillimetersToInches(h)); };
    switch (paperCode) {
        case 3:
        case 17: return {11, 17};
        case 4: return {17, 11};
        case 5: return {8.5, 14};
        case 6: return {5.5, 8.5};
        case 7: return {7.25, 10.5};
        case 8:
        case 67: return mm(297, 420);
        case 9:
        case 10:
        case 55: return mm(210, 297);
        case 11:
        case 61: return mm(148, 210);
        case 12: return mm(250, 354);
        case 13:
        case 62: return mm(182, 257);
        case 14:
        case 41: return {8.5, 13};
        case 15: return mm(215, 275);
        case 16: return {10, 14};
        case 18:
        case 54: return {8.5, 11};
        case 19: return {3.875, 8.875};
        case 20: return {4.125, 9.5};
        case 21: return {4.5, 10.375};
        case 22: return {4.75, 11};
        case 23: return {5, 11.5};
        case 24: return {17, 22};
        case 25: return {22, 34};
        case 26: return {34, 44};
        case 27: return mm(110, 220);
        case 28: return mm(162, 229);
        case 29: return mm(324, 458);
        case 30: return mm(229, 324);
        case 31: return mm(114, 162);
        case 32: return mm(114, 229);
        case 33:
        case 42: return mm(250, 353);
        case 34: return mm(176, 250);
        case 35: return mm(176, 125);
        case 36: return mm(110, 230);
        case 37: return {3.875, 7.5};
        case 38: return {3.625, 6.5};
        case 39: return {14.875, 11};
        case 40: return {8.5, 12};
        case 43: return mm(100, 148);
        case 44: return {9, 11};
        case 45: return {10, 11};
        case 46: return {15, 11};
        case 47: return mm(220, 220);
        case 50:
        case 56: return {9.5, 12};
        case 51: return {9.5, 15};
        case 52: return {11.69, 18};
        case 53: return {9.27, 12.69};
        case 57: return mm(227, 356);
        case 58: return mm(305, 487);
        case 59: return {8.5, 12.69};
        case 60: return mm(210, 330);
        case 63:
        case 68: return mm(322, 445);
        case 64: return mm(174, 235);
        case 65: return mm(201, 276);
        case 66: return mm(420, 594);
        // An unknown code gets the same size as 18 and 54, so the result is never empty.
        default: return {8.5, 11};
    }
}

}  // namespace qv8::plot
