/*
 * Keeps one set of colour adjustments per category and hands a draw or a palette the set that
 * applies to it. The setters check their arguments first, then change a single category through
 * EditCategory, so a refused call leaves the settings as they were. Readers go through
 * AdjustmentFor, which picks between a category's own settings and the default ones. Refusals are
 * also kept in lastResult until GetLastStatus collects them. The wrap settings belong to the whole
 * object and lie outside the categories.
 */
#include "qv8/widgets/gdiplus/GdipImageAttributes.h"

#include <cmath>

namespace qv8::gdiplus {

namespace {

bool Finite(const ColorMatrix& matrix) {
    for (const auto& row : matrix.m)
        for (const float value : row)
            if (!std::isfinite(value)) return false;
    return true;
}

ColorMatrix Identity() {
    ColorMatrix matrix;
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1;
    return matrix;
}

}  // namespace

std::unique_ptr<TGPImageAttributes> TGPImageAttributes::Clone() const {
    auto copy = std::make_unique<TGPImageAttributes>();
    copy->FCategories = FCategories;
    copy->FWrapMode = FWrapMode;
    copy->FWrapColor = FWrapColor;
    copy->FWrapClamp = FWrapClamp;
    copy->lastResult = lastResult;
    return copy;
}

// The range check guards the array index: ColorAdjustTypeCount is the array's size, so that value
// itself is already one past the end. The refusal is recorded here, which lets EditCategory return
// InvalidParameter without recording it again.
TColorAdjustment* TGPImageAttributes::Category(ColorAdjustType type) {
    if (type < ColorAdjustTypeDefault || type >= ColorAdjustTypeCount) {
        Record(InvalidParameter);
        return nullptr;
    }
    return &FCategories[type];
}

// Runs the edit only on a category that exists. Success returns Ok without recording it, so an
// earlier failure stays readable through GetLastStatus.
template <typename Edit>
Status TGPImageAttributes::EditCategory(ColorAdjustType type, Edit edit) {
    TColorAdjustment* category = Category(type);
    if (category == nullptr) return InvalidParameter;
    edit(*category);
    return Ok;
}

// One set is chosen whole; the two are not merged. With a gamma set for brushes and a matrix set
// for the default category, a brush gets the gamma but not the matrix. A type out of range quietly
// gets the default settings, since this const method records nothing.
const TColorAdjustment& TGPImageAttributes::AdjustmentFor(ColorAdjustType type) const {
    const bool known = type >= ColorAdjustTypeDefault && type < ColorAdjustTypeCount;
    if (known && FCategories[type].InForce()) return FCategories[type];
    return FCategories[ColorAdjustTypeDefault];
}

// The identity is stored as a matrix of its own, unlike ClearColorMatrix, which leaves the
// category without one. Gamma, threshold and the other settings stay.
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) {
        c.Matrix = Identity();
        c.GrayMatrix.reset();
        c.MatrixFlags = ColorMatrixFlagsDefault;
    });
}

Status TGPImageAttributes::Reset(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c = TColorAdjustment(); });
}

Status TGPImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode, ColorAdjustType type) {
    return SetColorMatrices(colorMatrix, nullptr, mode, type);
}

Status TGPImageAttributes::SetColorMatrices(const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                            ColorMatrixFlags mode, ColorAdjustType type) {
    const bool modeKnown = mode >= ColorMatrixFlagsDefault && mode <= ColorMatrixFlagsAltGray;
    const bool grayNeeded = mode == ColorMatrixFlagsAltGray;
    // The null test must come before Finite reads the matrix. A grey matrix is checked and stored
    // whenever one is passed, even in a mode that does not require it.
    if (colorMatrix == nullptr || !Finite(*colorMatrix) || !modeKnown || (grayNeeded && grayMatrix == nullptr) ||
        (grayMatrix != nullptr && !Finite(*grayMatrix)))
        return Record(InvalidParameter);
    return EditCategory(type, [&](TColorAdjustment& c) {
        c.Matrix = *colorMatrix;
        c.GrayMatrix = grayMatrix != nullptr ? std::optional<ColorMatrix>(*grayMatrix) : std::nullopt;
        c.MatrixFlags = mode;
    });
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) {
        c.Matrix.reset();
        c.GrayMatrix.reset();
        c.MatrixFlags = ColorMatrixFlagsDefault;
    });
}

Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too; 0 and
    // 1 themselves are accepted.
    if (!(threshold >= 0.f && threshold <= 1.f)) return Record(InvalidParameter);
    return EditCategory(type, [threshold](TColorAdjustment& c) { c.Threshold = threshold; });
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.Threshold.reset(); });
}

Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type) {
    // The first test refuses zero, negatives and NaN; positive infinity passes it and needs the
    // second.
    if (!(gamma > 0.f) || !std::isfinite(gamma)) return Record(InvalidParameter);
    return EditCategory(type, [gamma](TColorAdjustment& c) { c.Gamma = gamma; });
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.Gamma.reset(); });
}

// Only the switch changes, so the category's other settings are still there after ClearNoOp.
Status TGPImageAttributes::SetNoOp(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.NoOp = true; });
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.NoOp = false; });
}

Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type) {
    return EditCategory(type, [&](TColorAdjustment& c) { c.ColorKey = std::make_pair(colorLow, colorHigh); });
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.ColorKey.reset(); });
}

Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type) {
    if (channelFlags < ColorChannelFlagsC || channelFlags >= ColorChannelFlagsLast) return Record(InvalidParameter);
    return EditCategory(type, [channelFlags](TColorAdjustment& c) { c.OutputChannel = channelFlags; });
}

Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.OutputChannel.reset(); });
}

Status TGPImageAttributes::SetOutputChannelColorProfile(const QString& colorProfileFilename, ColorAdjustType type) {
    // Category is called just for its range check, so a bad type answers InvalidParameter before
    // NotImplemented is considered.
    if (colorProfileFilename.isEmpty() || Category(type) == nullptr) return Record(InvalidParameter);
    return Record(NotImplemented);
}

Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type) {
    // The empty edit still has the type checked, so a category out of range is refused here as
    // well.
    return EditCategory(type, [](TColorAdjustment&) {});
}

Status TGPImageAttributes::SetRemapTable(int mapSize, const ColorMap* map, ColorAdjustType type) {
    if (mapSize <= 0 || map == nullptr) return Record(InvalidParameter);
    // Replaces the former table with a copy of map[0] to map[mapSize - 1]; the caller's array must
    // hold at least that many entries.
    return EditCategory(type, [&](TColorAdjustment& c) { c.RemapTable.assign(map, map + mapSize); });
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type) {
    return EditCategory(type, [](TColorAdjustment& c) { c.RemapTable.clear(); });
}

Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp) {
    if (wrap < WrapModeTile || wrap > WrapModeClamp) return Record(InvalidParameter);
    FWrapMode = wrap;
    FWrapColor = color;
    FWrapClamp = clamp;
    return Ok;
}

Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType) {
    // AdjustmentFor would take a bad type for the default category, so the type is checked here
    // first.
    if (colorPalette == nullptr || Category(colorAdjustType) == nullptr) return Record(InvalidParameter);
    const TColorAdjustment& adjustment = AdjustmentFor(colorAdjustType);
    if (!adjustment.ChangesPixels()) return Ok;
    ARGB* entries = colorPalette->Entries;
    // Entries are overwritten in place, so a second call adjusts the already adjusted colours
    // again.
    for (std::uint32_t i = 0; i < colorPalette->Count; ++i) entries[i] = adjustment.Adjust(entries[i]);
    return Ok;
}

Status TGPImageAttributes::GetLastStatus() {
    // Reading clears the kept status: after one failure the first call returns it and the next
    // returns Ok.
    const Status status = lastResult;
    lastResult = Ok;
    return status;
}

}  // namespace qv8::gdiplus
