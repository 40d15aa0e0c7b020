#pragma once

#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

// What FillShape fills and outlines: the path (with UsePath) or the
// rectangle, in the kind of fill the gradient type names.
struct TShapeFill {
    TGPGraphics* Graphics = nullptr;
    const TGPGraphicsPath* Path = nullptr;
    bool UsePath = false;
    TGPRectF Rect;
    TGpGradientType GradientType = gtSolid;
    TColor ColorFrom = clNone;
    TColor ColorTo = clNone;
    std::uint8_t OpacityFrom = 255;
    std::uint8_t OpacityTo = 255;
    HatchStyle Hatch = HatchStyleHorizontal;
    int Angle = 0;
    const TGpGDIPPicture* Picture = nullptr;
    TColor BorderColor = clNone;
    int BorderWidth = 0;
    DashStyle BorderStyle = DashStyleSolid;
    bool Mirror = false;
};

// Solid, the four linear gradients (over the rectangle grown by a pixel,
// gamma-corrected; mirrored ones repaint the first row in the start
// colour), the angled gradient, the hatch and the tiled picture; radial,
// path and none fill nothing. A border colour other than clNone outlines
// the shape.
void FillShape(const TShapeFill& params);

}  // namespace qv8::gdiplus
