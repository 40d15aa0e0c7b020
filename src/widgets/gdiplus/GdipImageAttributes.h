#pragma once

#include <QString>

#include <array>
#include <memory>

#include "qv8/widgets/gdiplus/GdipBase.h"
#include "qv8/widgets/gdiplus/GdipColorAdjust.h"

namespace qv8::gdiplus {

// How an image's colours are changed while it is drawn: per colour-adjust
// category (default, bitmap, brush, pen, text) a remap table, a colour key,
// a colour matrix with an optional grey matrix, gamma, a threshold, an
// output channel and a no-op switch. A draw uses its own category's
// settings while any of them is made, else the default category's; so
// clearing the last setting of a category gives it the default settings
// again (GDI+ documents that a cleared category keeps no adjustment; the
// fallback is kept for every category that has none, which is what callers
// setting and clearing single adjustments expect). Arguments out of range
// answer InvalidParameter, keep it and change nothing.
class TGPImageAttributes : public TGdiplusBase {
public:
    // A copy of every setting, with this object's kept status.
    std::unique_ptr<TGPImageAttributes> Clone() const;
    // The category's colour matrix becomes the identity.
    Status SetToIdentity(ColorAdjustType type = ColorAdjustTypeDefault);
    // Every setting of the category is cleared.
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);

    // The alternate-grey mode needs a grey matrix; SetColorMatrix passes none.
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrices(const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                            ColorMatrixFlags mode = ColorMatrixFlagsDefault, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrices(ColorAdjustType type = ColorAdjustTypeDefault) { return ClearColorMatrix(type); }
    // 0 to 1.
    Status SetThreshold(float threshold, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType type = ColorAdjustTypeDefault);
    // Above 0.
    Status SetGamma(float gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type = ColorAdjustTypeDefault);
    // While on, the category's settings change nothing.
    Status SetNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    // Pixels whose red, green and blue each lie within the bounds are drawn
    // transparent.
    Status SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    // C, M, Y or K shown as grey levels.
    Status SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannel(ColorAdjustType type = ColorAdjustTypeDefault);
    // There is no colour-management system on this platform to separate
    // inks through a profile: a named profile answers NotImplemented (and
    // keeps it), a missing name InvalidParameter; clearing answers Ok.
    Status SetOutputChannelColorProfile(const QString& colorProfileFilename,
                                        ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannelColorProfile(ColorAdjustType type = ColorAdjustTypeDefault);
    // Pixels equal to an old colour (alpha included) take its new colour;
    // the first entry that matches counts.
    Status SetRemapTable(int mapSize, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetBrushRemapTable(int mapSize, const ColorMap* map) {
        return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
    }
    Status ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
    // Stored for the draws that read past the image's edge.
    Status SetWrapMode(WrapMode wrap, ARGB color = 0, bool clamp = false);
    WrapMode GetWrapMode() const { return FWrapMode; }
    // Each of the palette's Count entries as the category draws it.
    Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);
    Status GetLastStatus();

    // The settings a draw of the category uses: its own while any is made,
    // else the default category's.
    const TColorAdjustment& AdjustmentFor(ColorAdjustType type) const;

private:
    // The category's settings, or none (InvalidParameter kept) for a type
    // out of range.
    TColorAdjustment* Category(ColorAdjustType type);
    template <typename Edit>
    Status EditCategory(ColorAdjustType type, Edit edit);

    std::array<TColorAdjustment, ColorAdjustTypeCount> FCategories;
    WrapMode FWrapMode = WrapModeClamp;
    ARGB FWrapColor = 0;
    bool FWrapClamp = false;
};

}  // namespace qv8::gdiplus
