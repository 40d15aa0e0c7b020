/*
 * Recolours one straight ARGB value through a fixed chain of optional steps, or a whole image by
 * running that chain over its pixels. The single-pixel Adjust does the arithmetic; the image
 * overload unpremultiplies a pixel, hands it over and premultiplies the answer. Channels are bytes
 * between steps, so each step works on the rounded and clamped result of the one before.
 */
#include "qv8/widgets/gdiplus/GdipColorAdjust.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv8::gdiplus {

namespace {

std::uint8_t ToByte(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

// The colour is a row vector on the 0..1 scale, and the matrix's fifth row is added as an offset.
// With a red diagonal of 1 and a red offset of 0.2, red 102 gives 0.4 + 0.2 = 0.6, which is 153.
// Sums may leave 0..1 until ToByte clamps them.
ARGB Multiply(ARGB color, const ColorMatrix& matrix) {
    const double in[4] = {ArgbRed(color) / 255.0, ArgbGreen(color) / 255.0, ArgbBlue(color) / 255.0,
                          ArgbAlpha(color) / 255.0};
    std::array<double, 4> out{};
    for (int column = 0; column < 4; ++column) {
        double sum = matrix.m[4][column];
        for (int row = 0; row < 4; ++row) sum += in[row] * matrix.m[row][column];
        out[column] = sum;
    }
    return ComposeArgb(ToByte(out[3]), ToByte(out[0]), ToByte(out[1]), ToByte(out[2]));
}

bool IsGray(ARGB color) { return ArgbRed(color) == ArgbGreen(color) && ArgbGreen(color) == ArgbBlue(color); }

// Both bounds are inclusive and all three colour channels must lie within theirs; alpha is not
// compared.
bool WithinKey(ARGB color, const std::pair<ARGB, ARGB>& key) {
    for (const int shift : {16, 8, 0}) {
        const int value = (color >> shift) & 0xFF;
        if (value < static_cast<int>((key.first >> shift) & 0xFF) || value > static_cast<int>((key.second >> shift) & 0xFF))
            return false;
    }
    return true;
}

// The same change on red, green and blue; alpha kept.
template <typename Change>
ARGB EachColourChannel(ARGB color, Change change) {
    return ComposeArgb(ArgbAlpha(color), change(ArgbRed(color)), change(ArgbGreen(color)), change(ArgbBlue(color)));
}

std::uint8_t InkGrey(ARGB color, ColorChannelFlags channel) {
    const double rgb[3] = {ArgbRed(color) / 255.0, ArgbGreen(color) / 255.0, ArgbBlue(color) / 255.0};
    const double black = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
    double ink = black;
    // For RGB 51, 102, 204 black is 0.2, so cyan ink is (1 - 0.2 - 0.2) / 0.8 = 0.75 and the grey
    // is 64. The channel doubles as the index into rgb, so C, M and Y must be 0, 1 and 2. Pure
    // black would divide by zero and is caught first.
    if (channel != ColorChannelFlagsK) ink = black >= 1.0 ? 0.0 : (1.0 - rgb[channel] - black) / (1.0 - black);
    return ToByte(1.0 - ink);
}

}  // namespace

bool TColorAdjustment::InForce() const {
    return !RemapTable.empty() || ColorKey || Matrix || Gamma || Threshold || OutputChannel || NoOp;
}

ARGB TColorAdjustment::Adjust(ARGB color) const {
    if (NoOp) return color;
    for (const ColorMap& entry : RemapTable) {
        // The first matching entry wins, and its new colour is not looked up again.
        if (entry.oldColor != color) continue;
        color = entry.newColor;
        break;
    }
    if (ColorKey && WithinKey(color, *ColorKey)) return 0;
    if (Matrix) {
        const bool gray = IsGray(color);
        if (MatrixFlags == ColorMatrixFlagsAltGray && gray) color = Multiply(color, *GrayMatrix);
        else if (!(MatrixFlags == ColorMatrixFlagsSkipGrays && gray)) color = Multiply(color, *Matrix);
    }
    if (Gamma) {
        const double gamma = *Gamma;
        color = EachColourChannel(color, [gamma](std::uint8_t c) { return ToByte(std::pow(c / 255.0, gamma)); });
    }
    if (Threshold) {
        const double cut = *Threshold * 255.0;
        color = EachColourChannel(color, [cut](std::uint8_t c) { return static_cast<std::uint8_t>(c > cut ? 255 : 0); });
    }
    if (OutputChannel) {
        const std::uint8_t grey = InkGrey(color, *OutputChannel);
        color = ComposeArgb(ArgbAlpha(color), grey, grey, grey);
    }
    return color;
}

void TColorAdjustment::Adjust(QImage& image) const {
    if (!ChangesPixels()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Neighbouring pixels are often equal: the last answer is reused.
    QRgb lastIn = 0;
    // Zero is seeded with its real answer, since a remap entry or a matrix offset can turn a
    // transparent pixel into a visible one.
    QRgb lastOut = qPremultiply(Adjust(ARGB{0}));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != lastIn) {
                lastIn = line[x];
                lastOut = qPremultiply(Adjust(qUnpremultiply(line[x])));
            }
            line[x] = lastOut;
        }
    }
}

}  // namespace qv8::gdiplus
