#pragma once

#include <QImage>

#include <optional>
#include <utility>
#include <vector>

#include "qv8/widgets/gdiplus/GdipTypes.h"

namespace qv8::gdiplus {

// The recolouring settings of one colour-adjust category and the change
// they make to a pixel. The steps run in GDI+'s order for recolouring: the
// remap table, the colour key (a keyed pixel becomes transparent and stays
// so), the colour matrix (or the grey matrix for greys), gamma, the
// threshold, and the output channel last. Gamma, threshold and output
// channel leave alpha alone. While NoOp is set nothing changes.
struct TColorAdjustment {
    std::vector<ColorMap> RemapTable;
    std::optional<std::pair<ARGB, ARGB>> ColorKey;
    std::optional<ColorMatrix> Matrix;
    std::optional<ColorMatrix> GrayMatrix;
    ColorMatrixFlags MatrixFlags = ColorMatrixFlagsDefault;
    // c' = 255 (c / 255) ^ Gamma for red, green and blue.
    std::optional<float> Gamma;
    // A channel above Threshold x 255 becomes 255, any other 0.
    std::optional<float> Threshold;
    // The pixel becomes the grey level of one CMYK ink: white for none,
    // black for full ink. K = 1 - max(R, G, B); C = (1 - R - K) / (1 - K),
    // M and Y alike (0 for black).
    std::optional<ColorChannelFlags> OutputChannel;
    bool NoOp = false;

    // True while any setting of the category is made (NoOp included): the
    // category then stands on its own, else the default category's settings
    // serve it.
    bool InForce() const;
    // True when drawing through the settings can change a pixel.
    bool ChangesPixels() const { return InForce() && !NoOp; }
    // One pixel, straight (not premultiplied) ARGB.
    ARGB Adjust(ARGB color) const;
    // Every pixel of a premultiplied ARGB32 image, in place.
    void Adjust(QImage& image) const;
};

}  // namespace qv8::gdiplus
