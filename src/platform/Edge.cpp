/*
 * Draws a bevelled border as up to two nested one-pixel rings, then optionally fills what they
 * enclose. The edge bits decide which rings exist and whether each looks raised or sunken, while
 * the flags pick the sides and can replace the bevel colours. Each ring hands its shrunken
 * rectangle to the next step, so the outer ring must come first and the fill last.
 */
#include "qv8/platform/Edge.h"

namespace qv8 {

namespace {

struct TRing {
    TColor TopLeft;
    TColor BottomRight;
};

TRing OuterRing(unsigned edge, unsigned flags) {
    // Mono is tested before flat, so it wins when both are set.
    if ((flags & BF_MONO) != 0) return {clWindowFrame, clWindowFrame};
    if ((flags & BF_FLAT) != 0) return {clBtnShadow, clBtnShadow};
    if ((edge & BDR_RAISEDOUTER) != 0) return {cl3DLight, cl3DDkShadow};
    return {clBtnShadow, clBtnHighlight};
}

TRing InnerRing(unsigned edge, unsigned flags) {
    if ((flags & BF_MONO) != 0) return {clWindow, clWindow};
    if ((flags & BF_FLAT) != 0) return {clBtnFace, clBtnFace};
    // The raised bit wins if the sunken one is set too.
    if ((edge & BDR_RAISEDINNER) != 0) return {clBtnHighlight, clBtnShadow};
    return {cl3DDkShadow, cl3DLight};
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

TRect DrawRing(TCanvas& canvas, TRect rect, TRing ring, unsigned flags) {
    const auto [l, t, r, b] = rect;
    canvas.Pen().SetColor(ring.TopLeft);
    if ((flags & BF_LEFT) != 0) Line(canvas, l, t, l, b);
    if ((flags & BF_TOP) != 0) Line(canvas, l, t, r, t);
    canvas.Pen().SetColor(ring.BottomRight);
    if ((flags & BF_RIGHT) != 0) Line(canvas, r - 1, t, r - 1, b);
    if ((flags & BF_BOTTOM) != 0) Line(canvas, l, b - 1, r, b - 1);
    // Only drawn sides move inward, so an undrawn side stays flush for the next ring and the fill.
    if ((flags & BF_LEFT) != 0) ++rect.Left;
    if ((flags & BF_TOP) != 0) ++rect.Top;
    if ((flags & BF_RIGHT) != 0) --rect.Right;
    if ((flags & BF_BOTTOM) != 0) --rect.Bottom;
    return rect;
}

}  // namespace

TRect DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags) {
    const TPen pen = canvas.Pen();
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    const bool flatOrMono = (flags & (BF_FLAT | BF_MONO)) != 0;
    const bool outer = (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0;
    const bool inner = (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0;
    TRect inside = rect;
    if (outer) inside = DrawRing(canvas, inside, OuterRing(edge, flags), flags);
    // Mono stops after the outer ring: with EDGE_RAISED and BF_RECT, 0,0,10,10 ends as 1,1,9,9
    // instead of 2,2,8,8.
    if (inner && !((flags & BF_MONO) != 0)) inside = DrawRing(canvas, inside, InnerRing(edge, flags), flags);
    canvas.Pen() = pen;
    if ((flags & BF_MIDDLE) != 0 && !inside.IsEmpty()) {
        const TBrush brush = canvas.Brush();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(flatOrMono && (flags & BF_MONO) != 0 ? clWindow : clBtnFace);
        canvas.FillRect(inside);
        canvas.Brush() = brush;
    }
    if ((flags & BF_ADJUST) != 0) rect = inside;
    return inside;
}

}  // namespace qv8
