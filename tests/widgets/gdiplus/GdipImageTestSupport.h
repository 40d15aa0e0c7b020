#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

// Colour matrices, pictures and comparisons that the image and brush tests
// share.

inline ColorMatrix Identity() {
    ColorMatrix matrix;
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1;
    return matrix;
}

inline ColorMatrix SwapRedBlue() {
    ColorMatrix matrix = Identity();
    matrix.m[0][0] = matrix.m[2][2] = 0;
    matrix.m[0][2] = matrix.m[2][0] = 1;
    return matrix;
}

inline ColorMatrix ScaleChannel(int channel, float factor) {
    ColorMatrix matrix = Identity();
    matrix.m[channel][channel] = factor;
    return matrix;
}

// A bitmap one pixel high of the colours.
inline std::unique_ptr<TGPBitmap> Row(const std::vector<ARGB>& colors) {
    auto bitmap = std::make_unique<TGPBitmap>(static_cast<int>(colors.size()), 1);
    for (int x = 0; x < static_cast<int>(colors.size()); ++x) bitmap->SetPixel(x, 0, colors[x]);
    return bitmap;
}

// Within one level per channel: premultiplied surfaces round translucent
// colours.
inline ::testing::AssertionResult Near(ARGB actual, ARGB expected) {
    for (const int shift : {24, 16, 8, 0}) {
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 1)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qv8::gdiplus
