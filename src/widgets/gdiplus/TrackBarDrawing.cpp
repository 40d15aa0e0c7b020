/*
 * Paints the thumbs, buttons, gradients and frames of a track bar. DrawThumbShape turns the
 * thumb's shape, orientation and tick side into an outline, which PolygonShape or RoundedShape
 * passes to FillShape; that picks a solid, stepped or mirrored fill by which of the four part
 * colours are set, and the border follows on top. DrawButtonFace shares the mirrored fill. A
 * colour of clNone means that the part is left out, so it is tested before a colour is converted.
 * Nothing is kept between calls, but the canvas's pen and brush stay changed, so each routine sets
 * its own.
 */
#include "qv8/widgets/gdiplus/TrackBarDrawing.h"

#include <QPoint>

#include <algorithm>
#include <vector>

#include "qv8/platform/Rounding.h"

namespace qv8::gdiplus {

namespace {

constexpr int kTrackAntiAlias = 4;  // SmoothingModeAntiAlias

// Resolves the colour with ColorToRGB before taking a byte; shift 0 is red, 8 green and 16 blue,
// the order in which RGB() puts them together again.
int Channel(TColor color, int shift) { return static_cast<int>((ColorToRGB(color) >> shift) & 0xFF); }

// Band 0 is exactly a, while the last band, steps - 1, stops one step short of b: a channel going
// from 0 to 200 in 4 steps takes 0, 50, 100 and 150. steps must not be zero; DrawStepGradient sees
// to that.
TColor StepColor(TColor a, TColor b, int band, int steps) {
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int from = Channel(a, 8 * i);
        const int to = Channel(b, 8 * i);
        channels[i] = std::clamp(from + Round(static_cast<double>(band) * (to - from) / steps), 0, 255);
    }
    return RGB(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2]));
}

// Pen and brush get the same colour because Rectangle strokes its edge with the pen; another pen
// colour would show as a seam around each gradient band.
void SolidPenAndBrush(TCanvas& canvas, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void Line(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

TGPRectF ToRectF(const TRect& rect) {
    return {static_cast<float>(rect.Left), static_cast<float>(rect.Top), static_cast<float>(rect.Width()),
            static_cast<float>(rect.Height())};
}

// One half of the mirror gradient.
void HalfFill(TGPGraphics& graphics, const TRect& rect, TColor first, TColor second, TGDIPGradient gradient,
              bool upper) {
    // A gradient brush cannot be built over an area without width or height, which a very thin
    // thumb can produce.
    if (rect.IsEmpty()) return;
    const TGPRectF area = ToRectF(rect);
    if (gradient == TGDIPGradient::ggRadial) {
        // The radial brush paints only inside its ellipse, so the corners are filled first with
        // the colour the ellipse has at its rim, and the two meet without an edge.
        TGPSolidBrush solid(ColorToARGB(upper ? first : second));
        graphics.FillRectangle(&solid, area);
        TGPGraphicsPath ellipse;
        // The upper half's ellipse is moved up so that its glow starts at the top edge: with a
        // height of 20 the shift is 8, and the ellipse runs from 8 above the area to 12 below its
        // top. The lower half keeps the ellipse on the area and puts the glow's centre on the
        // bottom edge.
        const float shift = upper ? area.Height / 2 - 2 : 0;
        ellipse.AddEllipse(area.X, area.Y - shift, area.Width, area.Height);
        TGPPathGradientBrush radial(&ellipse);
        radial.SetCenterPoint({area.X + area.Width / 2, upper ? area.Y : area.Y + area.Height});
        // The two halves use their colours the other way round: the upper one has second in the
        // centre and first at the rim, the lower one first in the centre and second at the rim.
        radial.SetCenterColor(ColorToARGB(upper ? second : first));
        ARGB surround = ColorToARGB(upper ? first : second);
        int count = 1;
        radial.SetSurroundColors(&surround, count);
        graphics.FillRectangle(&radial, area);
        return;
    }
    // Whatever is neither radial, vertical nor forward diagonal ends up as the backward diagonal.
    const LinearGradientMode mode = gradient == TGDIPGradient::ggVertical ? LinearGradientModeVertical
                                    : gradient == TGDIPGradient::ggDiagonalForward
                                        ? LinearGradientModeForwardDiagonal
                                        : LinearGradientModeBackwardDiagonal;
    TGPLinearGradientBrush linear(area, ColorToARGB(first), ColorToARGB(second), mode);
    graphics.FillRectangle(&linear, area);
}

// Converts by number, not by name, so reordering or extending either enum changes which direction
// the stepped gradient takes. A number that DrawGradient has no case for draws nothing.
TGradientDirection DirectionOf(TGDIPGradient gradient) { return static_cast<TGradientDirection>(gradient); }

// The outline of a pointer thumb: body with a tip on each side that has
// ticks (or no tick side marked at all).
std::vector<QPoint> PointerOutline(const TRect& r, bool vertical, TTickMark ticks) {
    // Points run clockwise from the top left, which Bevel relies on to find the lit edges. A tip
    // is as long as half the thumb's thickness: a vertical thumb of 20 x 10 at the origin with
    // both tips has h = 5 and gives (5,0), (15,0), (20,5), (15,10), (5,10), (0,5). On a side
    // without a tip the body reaches the rectangle's edge instead.
    const bool first = ticks != TTickMark::tmBottomRight;
    const bool second = ticks != TTickMark::tmTopLeft;
    std::vector<QPoint> points;
    if (vertical) {
        const int h = Div(r.Bottom - r.Top, 2);
        const int left = first ? r.Left + h : r.Left;
        const int right = second ? r.Right - h : r.Right;
        points = {{left, r.Top}, {right, r.Top}};
        if (second) points.push_back({r.Right, r.Bottom - h});
        points.push_back({right, r.Bottom});
        points.push_back({left, r.Bottom});
        if (first) points.push_back({r.Left, r.Top + h});
    } else {
        const int h = Div(r.Right - r.Left, 2);
        const int top = first ? r.Top + h : r.Top;
        const int bottom = second ? r.Bottom - h : r.Bottom;
        points = {{r.Left, top}};
        if (first) points.push_back({r.Left + h, r.Top});
        points.push_back({r.Right, top});
        points.push_back({r.Right, bottom});
        if (second) points.push_back({r.Left + h, r.Bottom});
        points.push_back({r.Left, bottom});
    }
    return points;
}

// The triangle or diamond of kind 0..5.
std::vector<QPoint> TriangleOutline(const TRect& r, int kind) {
    // Kinds 0 to 3 point right, left, up and down; 4 and 5 are both the diamond. Each list runs
    // clockwise, as Bevel needs.
    const int c = Div(r.Right - r.Left, 2);
    const int e = Div(r.Bottom - r.Top, 2);
    switch (kind) {
    case 0: return {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top + e}};
    case 1: return {{r.Left, r.Top + e}, {r.Right, r.Top}, {r.Right, r.Bottom}};
    case 2: return {{r.Left, r.Bottom}, {r.Left + c, r.Top}, {r.Right, r.Bottom}};
    case 3: return {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left + c, r.Bottom}};
    default: return {{r.Left, r.Top + e}, {r.Left + c, r.Top}, {r.Right, r.Top + e}, {r.Left + c, r.Bottom}};
    }
}

// The five-sided pointer of kind 0..5: the tip takes half the thumb.
std::vector<QPoint> FiveSidedOutline(const TRect& r, int kind) {
    // The tips point the same way as in TriangleOutline for kinds 0 to 3, and the points are again
    // clockwise. Without a single tick side, kinds 4 and 5, there is no one tip to draw and the
    // diamond is used.
    const int c = Div(r.Right - r.Left, 2);
    const int e = Div(r.Bottom - r.Top, 2);
    switch (kind) {
    case 0: return {{r.Left, r.Top}, {r.Left + c, r.Top}, {r.Right, r.Top + e}, {r.Left + c, r.Bottom}, {r.Left, r.Bottom}};
    case 1: return {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left + c, r.Bottom}, {r.Left, r.Top + e}, {r.Left + c, r.Top}};
    case 2: return {{r.Left, r.Bottom}, {r.Left, r.Top + e}, {r.Left + c, r.Top}, {r.Right, r.Top + e}, {r.Right, r.Bottom}};
    case 3: return {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Top + e}, {r.Left + c, r.Bottom}, {r.Left, r.Top + e}};
    default: return TriangleOutline(r, 4);
    }
}

// The kind a triangle-like shape takes from the tick side and orientation.
int KindByTicks(bool vertical, TTickMark ticks) {
    switch (ticks) {
    case TTickMark::tmTopLeft: return vertical ? 0 : 2;
    case TTickMark::tmBottomRight: return vertical ? 1 : 3;
    default: return vertical ? 4 : 5;
    }
}

// The fill the shapes share, clipped to the region (GDI) or path (GDI+).
void FillShape(TCanvas& canvas, const TTrackBarThumb& thumb, const TRect& rect, const QRegion& region,
               const TGPGraphicsPath& path, bool vertical, const TPartColors& colors) {
    // The colours decide the fill step by step: no Color, nothing; no ColorTo, one solid colour;
    // either mirror colour absent, a stepped gradient; all four set, the mirrored gradient. The
    // first two fills paint the whole rectangle, so the clip is what gives them their shape, and
    // the saved state must be restored or later drawing stays cut off.
    if (colors.Color == clNone) return;
    if (colors.ColorTo == clNone) {
        canvas.SaveState();
        canvas.IntersectClip(region);
        SolidPenAndBrush(canvas, colors.Color);
        canvas.FillRect(rect);
        canvas.RestoreState();
        return;
    }
    if (colors.ColorMirror == clNone || colors.ColorMirrorTo == clNone) {
        canvas.SaveState();
        canvas.IntersectClip(region);
        DrawGradient(canvas, colors.Color, colors.ColorTo, DirectionOf(thumb.Gradient()), rect, thumb.Steps());
        canvas.RestoreState();
        return;
    }
    TGPGraphics graphics(canvas);
    graphics.SetSmoothingMode(kTrackAntiAlias);
    const auto saved = graphics.GetClip();
    graphics.SetClip(&path, CombineModeIntersect);
    // With border and inner both clNone only the fill is drawn, so neither vertical nor the shape
    // number has an effect here. The clip above keeps the rectangular fill inside the path.
    DrawMirrorGradient(&graphics, canvas, rect, vertical, thumb.GradientMirror(), thumb.Gradient(), colors, clNone,
                       clNone, 0);
    graphics.RestoreClip(saved);
}

// The white highlight on the outline, the border colour one pixel inside.
void Bevel(TCanvas& canvas, const std::vector<QPoint>& points, TColor border) {
    if (border == clNone || points.empty()) return;
    // A clear brush keeps Polygon from painting over the fill that is already there. The border
    // colour goes on the outline itself, and the white lines follow afterwards.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(border);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Polygon(points);
    // The top and left facing edges get a white line one pixel inside. The
    // shifted lines are kept inside the shape: the left edge's line, moved
    // down, would otherwise start a pixel below the thumb, where a repaint
    // of the thumb's rectangle does not reach and a dot stays behind.
    const int saved = canvas.SaveState();
    canvas.IntersectClip(PolygonRegion(points));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPoint from = points[i];
        const QPoint to = points[(i + 1) % points.size()];
        // Works only for clockwise points: an edge going right and not down is on the top, one
        // going up and not right is on the left. For the outline (5,0), (15,0), (20,5), (15,10),
        // (5,10), (0,5) it picks the level top edge and the two edges at the left tip.
        const bool facesUpOrLeft = (to.x() > from.x() && to.y() <= from.y()) || (to.y() < from.y() && to.x() <= from.x());
        if (!facesUpOrLeft) continue;
        Line(canvas, clWhite, from.x() + 1, from.y() + 1, to.x() + 1, to.y() + 1);
    }
    canvas.RestoreState(saved);
}

// Draws a short mark across the middle of the thumb, reaching about a quarter of its thickness to
// each side. A vertical thumb 20 wide gives half = (10 - 2) / 2 = 4, so the line goes from 4 left
// of the centre to 4 right of it.
void GripLine(TCanvas& canvas, const TRect& r, bool vertical, TColor border) {
    if (border == clNone) return;
    if (vertical) {
        const int y = r.Top + Div(r.Height(), 2);
        const int half = Div(Div(r.Width(), 2) - 2, 2);
        const int x = r.Left + Div(r.Width(), 2);
        Line(canvas, border, x - half, y, x + half, y);
    } else {
        const int x = r.Left + Div(r.Width(), 2);
        const int half = Div(Div(r.Height(), 2) - 2, 2);
        const int y = r.Top + Div(r.Height(), 2);
        Line(canvas, border, x, y - half, x, y + half);
    }
}

void PolygonShape(TCanvas& canvas, const TTrackBarThumb& thumb, const TRect& rect, const std::vector<QPoint>& points,
                  bool vertical, const TPartColors& colors, bool gradientOnly) {
    // The region and the path are made from the same points because FillShape clips the canvas
    // with one and the GDI+ graphics with the other, depending on the colours.
    const QRegion region = PolygonRegion(points);
    TGPGraphicsPath path;
    std::vector<TGPPoint> gp;
    for (const QPoint& p : points) gp.push_back({p.x(), p.y()});
    path.AddPolygon(gp.data(), static_cast<int>(gp.size()));
    if (gradientOnly) {
        // Taking the mirror colours out of a copy makes FillShape stop at the stepped gradient at
        // most; the caller's colours stay as they are, and Bevel still gets their border.
        TPartColors plain = colors;
        plain.ColorMirror = clNone;
        plain.ColorMirrorTo = clNone;
        FillShape(canvas, thumb, rect, region, path, vertical, plain);
    } else {
        FillShape(canvas, thumb, rect, region, path, vertical, colors);
    }
    Bevel(canvas, points, colors.Border);
}

void RoundedShape(TCanvas& canvas, const TTrackBarThumb& thumb, const TRect& r, int radius, bool vertical,
                  const TPartColors& colors, bool plainFrame) {
    // Corners larger than half the thumb would make the arcs cross.
    radius = std::max(0, std::min(radius, Div(std::min(r.Width(), r.Height()) - 1, 2)));
    // Path and fill rectangle are one pixel smaller than r, so that the outline's right and bottom
    // lines fall inside the thumb. For an 11 x 21 thumb a requested radius of 8 has been cut to
    // (11 - 1) / 2 = 5 by now.
    auto path = CreateRoundRectPath(r.Left, r.Top, r.Width() - 1, r.Height() - 1, radius);
    // The region takes the full width and height of the corner ellipse, hence twice the radius.
    const QRegion region = RoundRectRegion(r, 2 * radius, 2 * radius);
    FillShape(canvas, thumb, Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), region, *path, vertical, colors);
    if (colors.Border == clNone) return;
    TGPGraphics graphics(canvas);
    graphics.SetSmoothingMode(kTrackAntiAlias);
    // The white line is the outer one and the border sits one pixel inside it, which takes two
    // more pixels off the width and height. Without a border colour the white lines are left out
    // as well.
    DrawRoundRectOutline(graphics, r.Left, r.Top, r.Width() - 1, r.Height() - 1, radius, clWhite);
    DrawRoundRectOutline(graphics, r.Left + 1, r.Top + 1, r.Width() - 3, r.Height() - 3, radius, colors.Border);
    if (plainFrame) {
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Pen().SetColor(clWhite);
        canvas.Rectangle(r.Inflated(-2, -2));
    }
}

}  // namespace

// percent is the share of a: black at 60 over white gives 0.6 * 0 + 0.4 * 255 = 102 in each
// channel. At 100 and above, or 0 and below, the colour is returned as passed in, without being
// resolved to RGB.
TColor BlendColor(TColor a, TColor b, int percent) {
    if (percent >= 100) return a;
    if (percent <= 0) return b;
    const double share = percent / 100.0;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        channels[i] = std::clamp(Round(share * Channel(a, 8 * i) + (1 - share) * Channel(b, 8 * i)), 0, 255);
    }
    return RGB(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2]));
}

// The result is fully opaque and cannot stand for "no colour", so callers test for clNone first.
ARGB ColorToARGB(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return ComposeArgb(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

void DrawStepGradient(TCanvas& canvas, TColor a, TColor b, bool alongX, const TRect& rect, int steps) {
    // Keeps the division below valid; a single band then fills the rectangle with a.
    if (steps <= 0) steps = 1;
    TRect area = rect;
    if (alongX) {
        // Each band is drawn one pixel longer than its share, so the length divided up is one
        // pixel short. With a length of 101 and 10 steps the bands are 10 long, and the last one
        // runs from 90 to 101, exactly the end.
        --area.Right;
    } else {
        --area.Bottom;
    }
    const int start = alongX ? area.Left : area.Top;
    const double band = static_cast<double>(alongX ? area.Width() : area.Height()) / steps;
    for (int n = 0; n < steps; ++n) {
        SolidPenAndBrush(canvas, StepColor(a, b, n, steps));
        const int from = start + Round(n * band);
        // The extra pixel closes the gaps that rounding the starts would leave: bands of 2.4 start
        // at 0, 2 and 5, and a length of 2 + 1 just reaches from 2 to 5. Where bands overlap, the
        // later one wins.
        const int to = from + Round(band) + 1;
        if (alongX) {
            canvas.Rectangle(from, rect.Top, to, rect.Bottom);
        } else {
            canvas.Rectangle(rect.Left, from, rect.Right, to);
        }
    }
}

void DrawGradient(TCanvas& canvas, TColor a, TColor b, TGradientDirection direction, const TRect& rect, int steps) {
    switch (direction) {
    case TGradientDirection::gdHorizontal: DrawStepGradient(canvas, a, b, true, rect, steps); break;
    case TGradientDirection::gdVertical: DrawStepGradient(canvas, a, b, false, rect, steps); break;
    case TGradientDirection::gdHorizontalInOut: {
        // The in-out directions go from a to b and back to a in two separate gradients, each with
        // the full number of steps. The second starts one pixel before the middle: for a width of
        // 100 the halves are 0 to 50 and 49 to 100, so no line stays open between them.
        const int mid = rect.Left + Div(rect.Width(), 2);
        DrawStepGradient(canvas, a, b, true, Rect(rect.Left, rect.Top, mid, rect.Bottom), steps);
        DrawStepGradient(canvas, b, a, true, Rect(mid - 1, rect.Top, rect.Right, rect.Bottom), steps);
        break;
    }
    case TGradientDirection::gdVerticalInOut: {
        const int mid = rect.Top + Div(rect.Height(), 2);
        DrawStepGradient(canvas, a, b, false, Rect(rect.Left, rect.Top, rect.Right, mid), steps);
        DrawStepGradient(canvas, b, a, false, Rect(rect.Left, mid - 1, rect.Right, rect.Bottom), steps);
        break;
    }
    }
}

// Goes clockwise from the top left corner, each arc turning 90 degrees and each line leading to
// the next arc. width and height are the distance to the far edges, which lie at x + width and y +
// height. The radius is not limited here: above half the shorter side the arcs cross, so the
// caller has to bound it.
std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(int x, int y, int width, int height, int radius) {
    auto path = std::make_unique<TGPGraphicsPath>();
    const float X = static_cast<float>(x), Y = static_cast<float>(y);
    const float W = static_cast<float>(width), H = static_cast<float>(height), R = static_cast<float>(radius);
    path->AddArc(X, Y, 2 * R, 2 * R, 180, 90);
    path->AddLine(X + R, Y, X + W - R, Y);
    path->AddArc(X + W - 2 * R, Y, 2 * R, 2 * R, 270, 90);
    path->AddLine(X + W, Y + R, X + W, Y + H - R);
    path->AddArc(X + W - 2 * R, Y + H - 2 * R, 2 * R, 2 * R, 0, 90);
    path->AddLine(X + W - R, Y + H, X + R, Y + H);
    path->AddArc(X, Y + H - 2 * R, 2 * R, 2 * R, 90, 90);
    path->AddLine(X, Y + H - R, X, Y + R);
    path->CloseFigure();
    return path;
}

void DrawRoundRectOutline(TGPGraphics& graphics, int x, int y, int width, int height, int radius, TColor color) {
    auto path = CreateRoundRectPath(x, y, width, height, radius);
    TGPPen pen(ColorToARGB(color), 1);
    graphics.DrawPath(&pen, path.get());
}

// Two frames, shifted by one pixel, make an engraved edge; swap exchanges their colours. For a 20
// x 10 rectangle at the origin the first frame uses columns 0 and 18 and rows 0 and 8, the second
// columns 1 and 19 and rows 1 and 9. The second is drawn later and wins where they cross.
void DrawFrame3D(TCanvas& canvas, const TRect& rect, bool swap, TColor a, TColor b) {
    const int l = rect.Left, t = rect.Top, r = rect.Right, bo = rect.Bottom;
    const TColor first = swap ? b : a;
    const TColor second = swap ? a : b;
    if (bo - t > 2) Line(canvas, first, l, t, l, bo);
    Line(canvas, first, l, t, r, t);
    Line(canvas, first, r - 2, t, r - 2, bo - 2);
    Line(canvas, first, r - 2, bo - 2, l, bo - 2);
    Line(canvas, second, l + 1, bo - 1, r - 1, bo - 1);
    Line(canvas, second, r - 1, bo - 1, r - 1, t - 1);
    Line(canvas, second, l + 1, bo - 1, l + 1, t + 1);
    Line(canvas, second, l + 1, t + 1, r - 2, t + 1);
}

void DrawFocusFrame(TCanvas& canvas, const TRect& rect, TColor color) {
    // Sets every other pixel from one corner towards the next and leaves out the end point, which
    // the next side starts with: a side from 0 to 5 sets 0, 2 and 4. The signs dx and dy allow any
    // direction, so the four calls can go round the rectangle. The dots lie on column Right and
    // row Bottom themselves.
    const auto dotted = [&canvas, color](QPoint from, QPoint to) {
        const int dx = (to.x() > from.x()) - (to.x() < from.x());
        const int dy = (to.y() > from.y()) - (to.y() < from.y());
        const int length = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int i = 0; i < length; i += 2) canvas.SetPixel(from.x() + i * dx, from.y() + i * dy, color);
    };
    const QPoint topLeft(rect.Left, rect.Top), topRight(rect.Right, rect.Top);
    const QPoint bottomRight(rect.Right, rect.Bottom), bottomLeft(rect.Left, rect.Bottom);
    dotted(topLeft, topRight);
    dotted(topRight, bottomRight);
    dotted(bottomRight, bottomLeft);
    dotted(bottomLeft, topLeft);
}

void DrawMirrorGradient(TGPGraphics* graphics, TCanvas& canvas, const TRect& rect, bool vertical,
                        TGDIPGradient gradientMirror, TGDIPGradient gradient, const TPartColors& colors,
                        TColor border, TColor inner, int shape) {
    std::unique_ptr<TGPGraphics> own;
    // Callers that have set a clip pass their own graphics, so that the clip applies here; with
    // null a temporary one is made on the canvas and lives until the end of the call.
    if (graphics == nullptr) {
        own = std::make_unique<TGPGraphics>(canvas);
        graphics = own.get();
    }
    graphics->SetSmoothingMode(kTrackAntiAlias);
    if (colors.Color != clNone && colors.ColorTo != clNone && colors.ColorMirror != clNone &&
        colors.ColorMirrorTo != clNone) {
        // The halves overlap around the middle and the upper one, drawn second, covers the lower:
        // for a height of 20 the lower takes rows 9 to 20 and the upper 0 to 11. From top to
        // bottom a vertical gradient thus goes Color, ColorTo, then ColorMirrorTo, ColorMirror.
        // The fill is always rectangular, so a round shape needs a clip set by the caller. If one
        // of the four colours is clNone, only the frames are drawn.
        const int h = Div(rect.Bottom - rect.Top, 2);
        HalfFill(*graphics, Rect(rect.Left, rect.Top + h - 1, rect.Right, rect.Bottom), colors.ColorMirrorTo,
                 colors.ColorMirror, gradientMirror, false);
        HalfFill(*graphics, Rect(rect.Left, rect.Top, rect.Right, rect.Bottom - h + 1), colors.Color, colors.ColorTo,
                 gradient, true);
    }
    const int x = rect.Left, y = rect.Top, w = rect.Width(), h = rect.Height();
    if (inner != clNone) {
        if (shape == 0) {
            const int dx = vertical ? Div(w - h, 2) : 0;
            const int dy = vertical ? 0 : Div(h - w, 2);
            DrawRoundRectOutline(*graphics, x + dx, y + dy, w, h, vertical ? Div(h, 2) : Div(w, 2), inner);
        } else {
            TGPPen pen(ColorToARGB(inner), 1);
            graphics->DrawRectangle(&pen, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h));
        }
    }
    if (border != clNone) {
        if (shape == 0) {
            // The rounded border lies one pixel inside the inner line: in a 20 x 20 rectangle the
            // inner line has radius 10, and the border is 18 x 18 at (1,1) with radius (20 - 2) /
            // 2 = 9.
            const int side = vertical ? h : w;
            const int sx = vertical ? x + Div(w - side, 2) : x;
            const int sy = vertical ? y : y + Div(h - side, 2);
            DrawRoundRectOutline(*graphics, sx + 1, sy + 1, w - 2, h - 2, Div(side - 2, 2), border);
        } else {
            TGPPen pen(ColorToARGB(border), 1);
            graphics->DrawRectangle(&pen, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h));
        }
    }
}

void DrawThumbShape(TCanvas& canvas, const TTrackBarThumb& thumb, const TRect& rect, bool vertical, TTickMark ticks,
                    const TPartColors& colors) {
    const bool office = thumb.Style() == TThumbStyle::tstOffice2007;
    switch (thumb.Shape()) {
    case TThumbShape::tsPointer: {
        PolygonShape(canvas, thumb, rect, PointerOutline(rect, vertical, ticks), vertical, colors, false);
        if (!office) GripLine(canvas, rect, vertical, colors.Border);
        break;
    }
    case TThumbShape::tsRectangle:
    case TThumbShape::tsRoundRect:
        // In other styles these two shapes draw nothing here. The radius of 8 is only an upper
        // limit, as RoundedShape reduces it for small thumbs.
        if (!office) return;
        RoundedShape(canvas, thumb, rect, thumb.Shape() == TThumbShape::tsRectangle ? 1 : 8, vertical, colors,
                     thumb.Shape() == TThumbShape::tsRectangle);
        GripLine(canvas, rect, vertical, colors.Border);
        break;
    case TThumbShape::tsRound: {
        const int radius = Div(thumb.Size(), 2);
        // This branch fills only when all four colours are set; otherwise just the rings and the
        // dot appear. The other branch goes through FillShape and so also handles solid and
        // stepped fills.
        if (office) {
            TGPGraphics graphics(canvas);
            graphics.SetSmoothingMode(kTrackAntiAlias);
            auto path = CreateRoundRectPath(rect.Left, rect.Top, rect.Width(), rect.Height(), radius);
            const auto saved = graphics.GetClip();
            graphics.SetClip(path.get(), CombineModeIntersect);
            DrawMirrorGradient(&graphics, canvas, rect, vertical, thumb.GradientMirror(), thumb.Gradient(), colors,
                               colors.Border, clWhite, 0);
            graphics.RestoreClip(saved);
            if (colors.Border != clNone) {
                const int cx = rect.Left + Div(rect.Width(), 2) + 1;
                const int cy = rect.Top + Div(rect.Height(), 2) + 1;
                TGPSolidBrush dot(ColorToARGB(colors.Border));
                graphics.FillEllipse(&dot, static_cast<float>(cx - 2), static_cast<float>(cy - 2), 4, 4);
            }
        } else {
            RoundedShape(canvas, thumb, rect, radius, vertical, colors, false);
        }
        break;
    }
    case TThumbShape::tsLine: {
        // Color is needed for three of the four lines, so without it nothing is drawn; a missing
        // ColorTo only drops the first line.
        if (!office || colors.Color == clNone) return;
        const int m = vertical ? rect.Top + Div(rect.Height(), 2) : rect.Left + Div(rect.Width(), 2);
        // Four lines side by side, starting one pixel before the middle and fading towards white:
        // with m = 10 they lie at 9, 10, 11 and 12.
        const TColor lines[] = {colors.ColorTo, colors.Color, BlendColor(colors.Color, clWhite, 60),
                                BlendColor(colors.Color, clWhite, 10)};
        for (int i = 0; i < 4; ++i) {
            if (lines[i] == clNone) continue;
            if (vertical) {
                Line(canvas, lines[i], rect.Left, m - 1 + i, rect.Right, m - 1 + i);
            } else {
                Line(canvas, lines[i], m - 1 + i, rect.Top, m - 1 + i, rect.Bottom);
            }
        }
        break;
    }
    case TThumbShape::tsTriangle:
    case TThumbShape::tsTriangleLeft:
    case TThumbShape::tsTriangleRight: {
        int kind = KindByTicks(vertical, ticks);
        // For these two shapes the orientation alone fixes the kind, and the tick side found above
        // is dropped.
        if (thumb.Shape() == TThumbShape::tsTriangleLeft) kind = vertical ? 2 : 0;
        if (thumb.Shape() == TThumbShape::tsTriangleRight) kind = vertical ? 3 : 1;
        PolygonShape(canvas, thumb, rect, TriangleOutline(rect, kind), vertical, colors, true);
        break;
    }
    case TThumbShape::tsPointerLeftUp:
    case TThumbShape::tsPointerRightUp:
        PolygonShape(canvas, thumb, rect, FiveSidedOutline(rect, KindByTicks(vertical, ticks)), vertical, colors,
                     true);
        break;
    }
}

void DrawButtonFace(TCanvas& canvas, const TTrackBarButtons& buttons, const TRect& rect, bool vertical,
                    bool maximum, const TPartColors& colors) {
    if (rect.IsEmpty()) return;
    // 30 percent of the border colour and 70 percent white; white stands in for a missing border,
    // because BlendColor cannot mix clNone.
    const TColor inner = BlendColor(colors.Border == clNone ? clWhite : colors.Border, clWhite, 30);
    const int size = buttons.Size();
    TGPGraphics graphics(canvas);
    graphics.SetSmoothingMode(kTrackAntiAlias);
    TRect face = rect;
    if (buttons.Shape() == TTrackButtonShape::bsRound) {
        if (vertical) {
            // A round button is centred across the bar and cut to the button size: with a width of
            // 30 and a size of 20 the face goes from 5 to 25. Along the bar it keeps the extent of
            // rect.
            face.Left = rect.Left + Div(rect.Width() - size, 2);
            face.Right = face.Left + size;
        } else {
            face.Top = rect.Top + Div(rect.Height() - size, 2);
            face.Bottom = face.Top + size;
        }
        auto clip = CreateRoundRectPath(face.Left, face.Top, size, size, Div(size, 2));
        const auto saved = graphics.GetClip();
        graphics.SetClip(clip.get(), CombineModeIntersect);
        DrawMirrorGradient(&graphics, canvas, face, vertical, buttons.GradientMirror(), buttons.Gradient(), colors,
                           colors.Border, inner, 0);
        graphics.RestoreClip(saved);
    } else {
        DrawMirrorGradient(&graphics, canvas, face, vertical, buttons.GradientMirror(), buttons.Gradient(), colors,
                           colors.Border, inner, 1);
    }
    // The glyph: a bar (and a crossing bar on the maximum button) about
    // half the button across, outlined in the face colour.
    const int half = std::max(2, Div(size, 2));
    const int cx = face.Left + Div(face.Width(), 2);
    const int cy = face.Top + Div(face.Height(), 2);
    const bool upright = vertical && buttons.RotateText();
    const auto bar = [&](bool alongY) {
        // The bar is 3 pixels thick and half long, centred on the face: for a size of 20 it is 10
        // long, from 5 before the centre to 5 after it. The minimum of 2 for half keeps a bar
        // visible on tiny buttons.
        const TRect box = alongY ? Rect(cx - 1, cy - Div(half, 2), cx + 2, cy - Div(half, 2) + half)
                                 : Rect(cx - Div(half, 2), cy - 1, cx - Div(half, 2) + half, cy + 2);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Pen().SetColor(colors.Color == clNone ? clWhite : colors.Color);
        canvas.Rectangle(box.Inflated(1, 1));
        // Also puts the brush back to solid after the clear one used for the outline, without
        // which the bar would not be filled.
        SolidPenAndBrush(canvas, colors.Border == clNone ? clBlack : colors.Border);
        canvas.FillRect(box);
    };
    // The first bar lies flat unless the button belongs to a vertical bar with RotateText set; the
    // maximum button adds the other direction and becomes a plus.
    bar(upright);
    if (maximum) bar(!upright);
}

}  // namespace qv8::gdiplus
