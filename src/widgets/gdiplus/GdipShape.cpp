/*
 * Paints one shape in two passes, first the fill chosen by the gradient type and then an optional
 * outline on top. Both passes choose between path and rectangle by the same test, so asking for a
 * path without supplying one falls back to the rectangle. All input comes in the parameter struct,
 * and nothing is kept between calls.
 */
#include "qv8/widgets/gdiplus/GdipShape.h"

namespace qv8::gdiplus {

namespace {

// Relies on FillShape having checked Graphics for null. The brush is only borrowed for the call,
// so callers may pass a temporary.
void FillTheShape(const TShapeFill& params, const TGPBrush& brush) {
    if (params.UsePath && params.Path != nullptr) params.Graphics->FillPath(&brush, params.Path);
    else params.Graphics->FillRectangle(&brush, params.Rect);
}

// An empty result means "not one of the four fixed directions" and lets FillShape go on to the
// angled, hatched and textured kinds.
std::optional<LinearGradientMode> LinearModeOf(TGpGradientType type) {
    switch (type) {
        case gtVertical: return LinearGradientModeVertical;
        case gtHorizontal: return LinearGradientModeHorizontal;
        case gtForwardDiagonal: return LinearGradientModeForwardDiagonal;
        case gtBackwardDiagonal: return LinearGradientModeBackwardDiagonal;
        default: return std::nullopt;
    }
}

}  // namespace

void FillShape(const TShapeFill& params) {
    if (params.Graphics == nullptr) return;
    const ARGB c1 = ArgbFromColor(params.OpacityFrom, params.ColorFrom);
    const ARGB c2 = ArgbFromColor(params.OpacityTo, params.ColorTo);
    const TGPRectF& r = params.Rect;
    // Only the gradient brushes use this larger rectangle; the area filled stays the same. A
    // height of 20 gives a vertical run of 22, so the shape starts 1/22 into the blend. A zero
    // width still gives the brush a width of 2.
    const TGPRectF grown{r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2};
    if (params.GradientType == gtSolid) {
        FillTheShape(params, TGPSolidBrush(c1));
    } else if (const auto mode = LinearModeOf(params.GradientType)) {
        TGPLinearGradientBrush brush(grown, c1, c2, *mode);
        brush.SetGammaCorrection(true);
        FillTheShape(params, brush);
        if (params.Mirror) {
            const TGPSolidBrush first(c1);
            // Has to follow the gradient fill, which would otherwise cover this row.
            params.Graphics->FillRectangle(&first, r.X, r.Y, r.Width, 1);
        }
    } else if (params.GradientType == gtAngle) {
        TGPLinearGradientBrush brush(grown, c1, c2, static_cast<float>(params.Angle), true);
        brush.SetGammaCorrection(true);
        FillTheShape(params, brush);
    } else if (params.GradientType == gtHatch) {
        FillTheShape(params, TGPHatchBrush(params.Hatch, c1, c2));
    } else if (params.GradientType == gtTexture && params.Picture != nullptr) {
        if (params.UsePath && params.Path != nullptr) params.Picture->FillPath(*params.Graphics, *params.Path);
        else params.Picture->FillRect(*params.Graphics, r);
    }
    if (params.BorderColor != clNone) {
        // The outline shares the start colour's opacity, and is drawn last so that the fill does
        // not cover it.
        TGPPen pen(ArgbFromColor(params.OpacityFrom, params.BorderColor), static_cast<float>(params.BorderWidth));
        pen.SetDashStyle(params.BorderStyle);
        if (params.UsePath && params.Path != nullptr) params.Graphics->DrawPath(&pen, params.Path);
        else params.Graphics->DrawRectangle(&pen, r.X, r.Y, r.Width, r.Height);
    }
}

}  // namespace qv8::gdiplus
