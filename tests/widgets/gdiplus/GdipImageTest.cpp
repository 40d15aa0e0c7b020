/*
 * Draws small bitmaps through image attributes and compares the resulting pixels, then checks how
 * bitmaps are decoded, created, read, written and saved. The colour tests fill a
 * TGPImageAttributes, pass it to DrawnRow or directly to DrawImage, and read the surface back; the
 * picture tests work on TGPBitmap and TGPImage objects and their statuses. Many tests walk a table
 * of named cases whose lambdas capture the test's locals by reference, so those locals have to
 * outlive the loop. A failure stays pending in its object until GetLastStatus reports it and
 * resets it to Ok, so the order and number of those calls matter throughout.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "GdipImageTestSupport.h"
#include "PngBytes.h"
#include "qv8/widgets/gdiplus/DrawnImagePart.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {
namespace {

using Configure = std::function<void(TGPImageAttributes&)>;

// The row drawn 1:1 through the attributes onto a transparent surface, read
// back as straight ARGB.
std::vector<ARGB> DrawnRow(const std::vector<ARGB>& colors, const TGPImageAttributes& attributes) {
    const auto bitmap = Row(colors);
    const float width = static_cast<float>(colors.size());
    QImage surface(static_cast<int>(colors.size()), 1, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    {
        // The graphics object lives in its own scope so that it is gone before the surface is read
        // back.
        TGPGraphics graphics(surface);
        // Source and target are both width x 1, so colour i lands on pixel i without scaling. The
        // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(graphics.DrawImage(bitmap.get(), TGPRectF{0, 0, width, 1}, 0, 0, width, 1, UnitPixel, &attributes), Ok);
    }
    std::vector<ARGB> drawn;
    // QImage::pixel hands back the stored premultiplied value for this format. A half transparent
    // 0x80204060 is held as about 0x80102030 and has to be divided by its alpha again before it
    // can be compared with a straight colour.
    for (int x = 0; x < surface.width(); ++x) drawn.push_back(qUnpremultiply(surface.pixel(x, 0)));
    return drawn;
}

// Builds new attributes for each call, so a setting or a pending status from one case cannot reach
// the next.
ARGB Drawn(ARGB color, const Configure& configure) {
    TGPImageAttributes attributes;
    configure(attributes);
    return DrawnRow({color}, attributes).front();
}

TEST(ImageAttributes, RecolourPixelsByTheirSettings) {
    const ColorMatrix identity = Identity();
    const ColorMatrix swap = SwapRedBlue();
    // Channels are counted red 0, green 1, blue 2, alpha 3. Halving alpha turns 0xFF into 127.5,
    // which the case expects as 0x80.
    const ColorMatrix halfAlpha = ScaleChannel(3, 0.5f);
    const ColorMatrix noRed = ScaleChannel(0, 0);
    const ColorMatrix noBlue = ScaleChannel(2, 0);
    // Doubles the three colour channels and leaves alpha alone, so grey 0x404040 becomes 0x808080.
    // The swap matrix would leave that grey as it is, which lets the alt grey case tell which
    // matrix was used.
    const ColorMatrix doubleGrey = [] {
        ColorMatrix m = Identity();
        m.m[0][0] = m.m[1][1] = m.m[2][2] = 2;
        return m;
    }();
    // Each pair is the colour looked for and the colour put in its place: red becomes green, blue
    // becomes white. The match is exact, so 0xFFFF0001 passes unchanged.
    const ColorMap twoColours[] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
    struct Case {
        const char* Name;
        Configure Settings;
        ARGB In;
        // For the output channel cases this is the ink shown as a grey, where full ink is black.
        // Cyan holds full C and gives black, red holds none and gives white. Black is carried by K
        // alone, so its C channel is white while its K channel is black; grey 0x80 comes back from
        // K as 0x80.
        ARGB Expected;
    };
    // The last rows fix the order and the layering of settings. Remapping comes first: blue
    // becomes white, then losing blue gives yellow, while the reverse order would give black. The
    // output channel comes last: blue is swapped to red, whose C is white. A bitmap setting
    // replaces the default group as a whole: 0x204080 under a bitmap threshold gives 0x0000FF,
    // whereas a swap applied as well would give 0xFF0000. A colour key clears a pixel when each
    // channel is in range, so red 0x20 lies within 0x10 to 0x30 and 0x40 does not.
    const Case cases[] = {
        {"identity matrix", [&](auto& a) { a.SetColorMatrix(&identity); }, 0xFF336699u, 0xFF336699u},
        {"red and blue swapped", [&](auto& a) { a.SetColorMatrix(&swap); }, 0xFF112233u, 0xFF332211u},
        {"alpha scaled by a half", [&](auto& a) { a.SetColorMatrix(&halfAlpha); }, 0xFF204060u, 0x80204060u},
        {"skip greys: grey kept", [&](auto& a) { a.SetColorMatrix(&noRed, ColorMatrixFlagsSkipGrays); }, 0xFF808080u,
         0xFF808080u},
        {"skip greys: colour changed", [&](auto& a) { a.SetColorMatrix(&noRed, ColorMatrixFlagsSkipGrays); },
         0xFF8040C0u, 0xFF0040C0u},
        {"alt grey: grey by the grey matrix",
         [&](auto& a) { a.SetColorMatrices(&swap, &doubleGrey, ColorMatrixFlagsAltGray); }, 0xFF404040u, 0xFF808080u},
        {"alt grey: colour by the colour matrix",
         [&](auto& a) { a.SetColorMatrices(&swap, &doubleGrey, ColorMatrixFlagsAltGray); }, 0xFF102030u, 0xFF302010u},
        {"threshold 0.5", [](auto& a) { a.SetThreshold(0.5f); }, 0xFF7F80FFu, 0xFF00FFFFu},
        {"threshold keeps alpha", [](auto& a) { a.SetThreshold(0.5f); }, 0x80F01000u, 0x80FF0000u},
        {"remap: first colour", [&](auto& a) { a.SetRemapTable(2, twoColours); }, 0xFFFF0000u, 0xFF00FF00u},
        {"remap: second colour", [&](auto& a) { a.SetRemapTable(2, twoColours); }, 0xFF0000FFu, 0xFFFFFFFFu},
        {"remap: other colours kept", [&](auto& a) { a.SetRemapTable(2, twoColours); }, 0xFFFF0001u, 0xFFFF0001u},
        {"output channel C of cyan", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsC); }, 0xFF00FFFFu, 0xFF000000u},
        {"output channel C of red", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsC); }, 0xFFFF0000u, 0xFFFFFFFFu},
        {"output channel M of magenta", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsM); }, 0xFFFF00FFu,
         0xFF000000u},
        {"output channel Y of yellow", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsY); }, 0xFFFFFF00u,
         0xFF000000u},
        {"output channel K of black", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsK); }, 0xFF000000u, 0xFF000000u},
        {"output channel C of black", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsC); }, 0xFF000000u, 0xFFFFFFFFu},
        {"output channel K of grey", [](auto& a) { a.SetOutputChannel(ColorChannelFlagsK); }, 0xFF808080u, 0xFF808080u},
        {"colour key", [](auto& a) { a.SetColorKey(0xFF100000u, 0xFF30FFFFu); }, 0xFF204080u, 0x00000000u},
        {"colour key: red outside", [](auto& a) { a.SetColorKey(0xFF100000u, 0xFF30FFFFu); }, 0xFF404080u, 0xFF404080u},
        {"no-op", [&](auto& a) { a.SetColorMatrix(&swap), a.SetNoOp(); }, 0xFF112233u, 0xFF112233u},
        {"pen setting leaves a bitmap draw alone",
         [&](auto& a) { a.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypePen); }, 0xFF112233u,
         0xFF112233u},
        {"brush remap table leaves a bitmap draw alone", [&](auto& a) { a.SetBrushRemapTable(2, twoColours); },
         0xFFFF0000u, 0xFFFF0000u},
        {"bitmap settings stand instead of the default's",
         [&](auto& a) { a.SetColorMatrix(&swap), a.SetThreshold(0.5f, ColorAdjustTypeBitmap); }, 0xFF204080u,
         0xFF0000FFu},
        {"remap before the matrix", [&](auto& a) { a.SetRemapTable(2, twoColours), a.SetColorMatrix(&noBlue); },
         0xFF0000FFu, 0xFFFFFF00u},
        {"output channel after the matrix",
         [&](auto& a) { a.SetColorMatrix(&swap), a.SetOutputChannel(ColorChannelFlagsC); }, 0xFF0000FFu, 0xFFFFFFFFu},
    };
    // Compared through Near rather than for equality, because scaling and premultiplying round the
    // channels. The case name is printed on failure, and EXPECT lets the remaining cases run.
    for (const Case& c : cases) EXPECT_TRUE(Near(Drawn(c.In, c.Settings), c.Expected)) << c.Name;
}

TEST(ImageAttributes, GammaFollowsThePowerLawOnARamp) {
    std::vector<ARGB> ramp;
    // Red and green rise while blue falls, so one row covers the curve in both directions and a
    // mix-up of red and blue would show.
    for (int level = 0; level < 256; ++level) ramp.push_back(ComposeArgb(255, static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                                   static_cast<std::uint8_t>(255 - level)));
    TGPImageAttributes attributes;
    ASSERT_EQ(attributes.SetGamma(2.2f), Ok);
    const std::vector<ARGB> drawn = DrawnRow(ramp, attributes);
    // The power law on a 0 to 1 scale. Level 51 is 0.2, and 0.2 to the power 2.2 is about 0.029,
    // so about 7.4 of 255 is expected; blue at the same place is 204 and gives about 156. The
    // tolerance of 1 leaves room for rounding to whole levels.
    const auto expected = [](int level) { return 255.0 * std::pow(level / 255.0, 2.2); };
    for (int level = 0; level < 256; ++level) {
        EXPECT_NEAR(ArgbRed(drawn[level]), expected(level), 1.0) << level;
        EXPECT_NEAR(ArgbBlue(drawn[level]), expected(255 - level), 1.0) << level;
        EXPECT_EQ(ArgbAlpha(drawn[level]), 255);
    }
}

// A default swap lies underneath in each case. The bitmap's own setting has to hide it, and
// clearing that setting has to bring it back.
TEST(ImageAttributes, ClearingABitmapSettingGivesBackTheDefaultOnes) {
    const ColorMatrix swap = SwapRedBlue();
    const ColorMatrix noRed = ScaleChannel(0, 0);
    const ColorMap map[] = {{0xFF204080u, 0xFF000000u}};
    const ARGB in = 0xFF204080u;
    // The input 0x204080 with red and blue exchanged, which is what the default swap alone gives.
    const ARGB byDefault = 0xFF804020u;
    struct Case {
        const char* Name;
        Configure Set;
        Configure Clear;
    };
    const ColorAdjustType bitmap = ColorAdjustTypeBitmap;
    // Each setting has to give a result well away from 0x804020, or the first check could not tell
    // it from the default. Removing red gives 0x004080, the threshold 0x0000FF, the K channel
    // 0x808080, the table black, and the key from the input to itself a transparent pixel. No-op
    // and identity leave 0x204080 unswapped. In the matrices case the input is not grey, so the
    // first matrix applies.
    const Case cases[] = {
        {"matrix", [&](auto& a) { a.SetColorMatrix(&noRed, ColorMatrixFlagsDefault, bitmap); },
         [&](auto& a) { a.ClearColorMatrix(bitmap); }},
        {"matrices", [&](auto& a) { a.SetColorMatrices(&noRed, &noRed, ColorMatrixFlagsAltGray, bitmap); },
         [&](auto& a) { a.ClearColorMatrices(bitmap); }},
        {"threshold", [&](auto& a) { a.SetThreshold(0.5f, bitmap); }, [&](auto& a) { a.ClearThreshold(bitmap); }},
        {"gamma", [&](auto& a) { a.SetGamma(2.2f, bitmap); }, [&](auto& a) { a.ClearGamma(bitmap); }},
        {"no-op", [&](auto& a) { a.SetNoOp(bitmap); }, [&](auto& a) { a.ClearNoOp(bitmap); }},
        {"colour key", [&](auto& a) { a.SetColorKey(in, in, bitmap); }, [&](auto& a) { a.ClearColorKey(bitmap); }},
        {"output channel", [&](auto& a) { a.SetOutputChannel(ColorChannelFlagsK, bitmap); },
         [&](auto& a) { a.ClearOutputChannel(bitmap); }},
        {"remap table", [&](auto& a) { a.SetRemapTable(1, map, bitmap); }, [&](auto& a) { a.ClearRemapTable(bitmap); }},
        {"identity, then reset", [&](auto& a) { a.SetToIdentity(bitmap); }, [&](auto& a) { a.Reset(bitmap); }},
    };
    for (const Case& c : cases) {
        TGPImageAttributes attributes;
        // Set without a type, so it goes to the default settings that a bitmap draw falls back on.
        attributes.SetColorMatrix(&swap);
        c.Set(attributes);
        // Without this check a setter that did nothing would pass, since the pixel would match the
        // default both before and after clearing.
        EXPECT_FALSE(Near(DrawnRow({in}, attributes).front(), byDefault)) << c.Name << ": the bitmap's own setting";
        c.Clear(attributes);
        EXPECT_TRUE(Near(DrawnRow({in}, attributes).front(), byDefault)) << c.Name << ": the default's again";
        // A refused setter or clearer would have left its failure pending, so one query covers all
        // the calls made on this object.
        EXPECT_EQ(attributes.GetLastStatus(), Ok) << c.Name;
    }
}

// Each call gets new attributes and has to be refused as a whole: the returned status, the drawn
// pixel and the remembered status are all checked.
TEST(ImageAttributes, BadArgumentsAnswerInvalidParameterOnceAndChangeNothing) {
    const ColorMatrix swap = SwapRedBlue();
    ColorMatrix notANumber = Identity();
    // One bad element among otherwise valid ones, away from the diagonal, so that a check of a few
    // elements would miss it.
    notANumber.m[1][2] = std::numeric_limits<float>::quiet_NaN();
    // The table looks for the very colour that is drawn below, so a refused table that was stored
    // anyway would turn the pixel black.
    const ColorMap map[] = {{0xFF112233u, 0xFF000000u}};
    ColorPalette palette;
    // Makes adjust types that have no enumerator, such as 7.
    const auto type = [](int value) { return static_cast<ColorAdjustType>(value); };
    struct Case {
        const char* Name;
        std::function<Status(TGPImageAttributes&)> Call;
    };
    // The rows mark the limits of valid input. A threshold lies within 0 to 1 and a gamma is above
    // 0 and finite. Not-a-number needs a case of its own because it compares false with both
    // bounds and slips through a plain range test. Alt grey needs a second matrix, so
    // SetColorMatrix, which takes one, has to refuse it. The any and count types name no group of
    // settings to change.
    const Case cases[] = {
        {"no matrix", [](auto& a) { return a.SetColorMatrix(nullptr); }},
        {"alt grey without a grey matrix", [&](auto& a) { return a.SetColorMatrix(&swap, ColorMatrixFlagsAltGray); }},
        {"unknown matrix mode", [&](auto& a) { return a.SetColorMatrix(&swap, static_cast<ColorMatrixFlags>(3)); }},
        {"matrix not a number", [&](auto& a) { return a.SetColorMatrix(&notANumber); }},
        {"grey matrix not a number",
         [&](auto& a) { return a.SetColorMatrices(&swap, &notANumber, ColorMatrixFlagsAltGray); }},
        {"matrix for the count type",
         [&](auto& a) { return a.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypeCount); }},
        {"clear type 7", [&](auto& a) { return a.ClearColorMatrices(type(7)); }},
        {"threshold above 1", [](auto& a) { return a.SetThreshold(1.5f); }},
        {"threshold below 0", [](auto& a) { return a.SetThreshold(-0.1f); }},
        {"threshold not a number", [](auto& a) { return a.SetThreshold(std::numeric_limits<float>::quiet_NaN()); }},
        {"gamma 0", [](auto& a) { return a.SetGamma(0); }},
        {"gamma infinite", [](auto& a) { return a.SetGamma(std::numeric_limits<float>::infinity()); }},
        {"output channel past K", [](auto& a) { return a.SetOutputChannel(ColorChannelFlagsLast); }},
        {"colour profile without a name", [](auto& a) { return a.SetOutputChannelColorProfile(QString()); }},
        {"remap table of no entries", [&](auto& a) { return a.SetRemapTable(0, map); }},
        {"remap table without entries", [](auto& a) { return a.SetRemapTable(1, nullptr); }},
        {"brush remap table of a negative size", [&](auto& a) { return a.SetBrushRemapTable(-1, map); }},
        {"no-op for any type", [&](auto& a) { return a.SetNoOp(ColorAdjustTypeAny); }},
        {"colour key for any type", [&](auto& a) { return a.SetColorKey(0, 0xFFFFFFFFu, ColorAdjustTypeAny); }},
        {"reset the count type", [&](auto& a) { return a.Reset(ColorAdjustTypeCount); }},
        {"identity for any type", [&](auto& a) { return a.SetToIdentity(ColorAdjustTypeAny); }},
        {"unknown wrap mode", [](auto& a) { return a.SetWrapMode(static_cast<WrapMode>(7)); }},
        {"no palette", [](auto& a) { return a.GetAdjustedPalette(nullptr, ColorAdjustTypeBitmap); }},
        {"palette of any type", [&](auto& a) { return a.GetAdjustedPalette(&palette, ColorAdjustTypeAny); }},
    };
    for (const Case& c : cases) {
        TGPImageAttributes attributes;
        EXPECT_EQ(c.Call(attributes), InvalidParameter) << c.Name;
        // The swap matrix, had it been kept, would show here as 0x332211. Exact equality is right
        // because an opaque, unchanged colour has nothing to round.
        EXPECT_EQ(DrawnRow({0xFF112233u}, attributes).front(), 0xFF112233u) << c.Name;
        // The draw in between took the attributes as const and left the pending failure in place.
        // This query reports it and clears it, so the next one answers Ok.
        EXPECT_EQ(attributes.GetLastStatus(), InvalidParameter) << c.Name;
        EXPECT_EQ(attributes.GetLastStatus(), Ok) << c.Name;
    }
}

TEST(ImageAttributes, ColourProfilesAreNotAvailable) {
    TGPImageAttributes attributes;
    EXPECT_EQ(attributes.SetOutputChannelColorProfile(QStringLiteral("USWebCoatedSWOP.icc")), NotImplemented);
    // Clearing succeeds by itself, yet it must not wipe the failure left by the call before. The
    // next line still finds NotImplemented.
    EXPECT_EQ(attributes.ClearOutputChannelColorProfile(), Ok);
    EXPECT_EQ(attributes.GetLastStatus(), NotImplemented);
    EXPECT_EQ(attributes.GetLastStatus(), Ok);
}

TEST(ImageAttributes, AdjustedPaletteUsesTheTypesSettings) {
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes attributes;
    // The brush gets its own matrix and the default gets a threshold, so the brush and the pen
    // have to give different palettes.
    attributes.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypeBrush);
    attributes.SetThreshold(0.5f);
    // A palette header with room for one entry, followed directly by two more colours, so that a
    // count of 3 covers all three. More has to stay right behind Head, because the entries are
    // reached by running on from the first.
    struct {
        ColorPalette Head;
        ARGB More[2];
    } palette{{0, 3, {0xFF102030u}}, {0xFFFF0000u, 0x80C0C0C0u}};
    ASSERT_EQ(attributes.GetAdjustedPalette(&palette.Head, ColorAdjustTypeBrush), Ok);
    // Brush settings replace the default, so the swap applies and the threshold does not: 0x102030
    // becomes 0x302010 and red becomes blue. The half transparent grey has equal red and blue and
    // stays as it was.
    EXPECT_EQ(palette.Head.Entries[0], 0xFF302010u);
    EXPECT_EQ(palette.More[0], 0xFF0000FFu);
    EXPECT_EQ(palette.More[1], 0x80C0C0C0u);
    // The pen has no settings of its own: the default threshold serves it.
    ASSERT_EQ(attributes.GetAdjustedPalette(&palette.Head, ColorAdjustTypePen), Ok);
    // The palette is changed in place, so this call started from the brush's result. The threshold
    // takes 0x302010 to black and the grey 0xC0 to 0xFF, with alpha 0x80 kept.
    EXPECT_EQ(palette.Head.Entries[0], 0xFF000000u);
    EXPECT_EQ(palette.More[1], 0x80FFFFFFu);
}

TEST(ImageAttributes, CloneCopiesTheSettingsApart) {
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    // A negative gamma is refused and leaves InvalidParameter pending. It is not read here, so
    // that the clone can be seen to carry it along.
    attributes.SetGamma(-1);
    const std::unique_ptr<TGPImageAttributes> copy = attributes.Clone();
    // Clearing the original after cloning shows that the two hold separate settings: the copy
    // still swaps, the original does not.
    attributes.ClearColorMatrix(ColorAdjustTypeBitmap);
    EXPECT_EQ(DrawnRow({0xFF112233u}, *copy).front(), 0xFF332211u);
    EXPECT_EQ(DrawnRow({0xFF112233u}, attributes).front(), 0xFF112233u);
    EXPECT_EQ(copy->GetLastStatus(), InvalidParameter);
}

// ---- Only the drawn part is recoloured ----

// Red on the left half, blue on the right.
QImage Halves(int width, int height) {
    // With a width of 2000, columns 0 to 999 are red and 1000 to 1999 blue. Drawn 16 pixels wide,
    // the edge falls at x = 8.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) image.setPixel(x, y, 0xFF0000FFu);
    return image;
}

// Checks the size of the pixel block prepared for a draw: no more pixels than the device shows, no
// more than the source has, and nothing when the target is out of sight.
TEST(DrawnImagePart, ALargePictureShrunkIsSampledDownToTheDeviceSize) {
    const QImage picture = Halves(2000, 2000);
    struct Case {
        const char* Name;
        QRectF Source, Target, Visible;
        QSize Pixels;
    };
    // A 16 x 16 surface with a margin of one pixel on each side, so it spans -1 to 17 both ways.
    const QRectF surface(-1, -1, 18, 18);
    // At 1:1 from x = -1000 the picture covers the full visible width of 18, but vertically it
    // starts at 0, which leaves 17 rows. A source from 1000 to 3000 has picture for its first half
    // only, hence 8 of 16 columns. The enlarged corner stays at its 2 x 2 source pixels;
    // stretching is left to the draw.
    const Case cases[] = {
        {"whole picture at 16 x 16", QRectF(0, 0, 2000, 2000), QRectF(0, 0, 16, 16), surface, QSize(16, 16)},
        {"mostly off the surface", QRectF(0, 0, 2000, 2000), QRectF(-1000, 0, 2000, 2000), surface, QSize(18, 17)},
        {"source beyond the picture", QRectF(1000, 0, 2000, 2000), QRectF(0, 0, 16, 16), surface, QSize(8, 16)},
        {"enlarged corner", QRectF(0, 0, 2, 2), QRectF(0, 0, 8, 8), surface, QSize(2, 2)},
    };
    for (const Case& c : cases) {
        // With the identity transform, target units are device pixels.
        const auto part = DrawnImagePart(picture, c.Source, c.Target, c.Visible, QTransform());
        // ASSERT rather than EXPECT, because the next line reads through the optional.
        ASSERT_TRUE(part.has_value()) << c.Name;
        EXPECT_EQ(part->Pixels.size(), c.Pixels) << c.Name;
    }
    // A target from 100 to 116 misses the visible area altogether, and the answer is an empty
    // optional instead of an empty block.
    EXPECT_FALSE(
        DrawnImagePart(picture, QRectF(0, 0, 2000, 2000), QRectF(100, 100, 16, 16), surface, QTransform()).has_value());
}

TEST(DrawnImagePart, AShrunkPictureIsRecolouredWhereItLands) {
    TGPBitmap picture(1, 1);
    // The 1 x 1 bitmap is just a holder; its image is replaced whole by the large picture.
    picture.MutableImage() = Halves(2000, 2000);
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&swap);
    QImage surface(16, 16, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    {
        TGPGraphics graphics(surface);
        graphics.DrawImage(&picture, TGPRectF{0, 0, 16, 16}, 0, 0, 2000, 2000, UnitPixel, &attributes);
    }
    // The corner pixels show that the shrunken picture reaches the edges of its target, since any
    // gap would let white through. Pixels 6 and 9 stand one away from the colour edge at x = 8,
    // where smoothing may blend the halves.
    for (int y : {0, 15}) {
        EXPECT_EQ(surface.pixel(0, y), 0xFF0000FFu);
        EXPECT_EQ(surface.pixel(6, y), 0xFF0000FFu);
        EXPECT_EQ(surface.pixel(9, y), 0xFFFF0000u);
        EXPECT_EQ(surface.pixel(15, y), 0xFFFF0000u);
    }
}

TEST(DrawnImagePart, NothingOutsideTheTargetIsRecoloured) {
    // A matrix that makes every pixel opaque must not reach past the image.
    ColorMatrix opaque = Identity();
    // Row 4 holds the constants added to the channels, so this adds full alpha: a transparent
    // pixel becomes opaque black, which stands out on the white surface.
    opaque.m[4][3] = 1;
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&opaque);
    TGPBitmap picture(2, 2);  // transparent
    QImage surface(6, 6, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    {
        TGPGraphics graphics(surface);
        // The source starts in the middle of a pixel on purpose. Its 1.5 columns are stretched to
        // 4, about 2.67 per column, so if whole source pixels were drawn unclipped, the first
        // would begin at 1 - 0.5 * 2.67 = -0.33 and darken column 0.
        graphics.DrawImage(&picture, TGPRectF{1, 1, 4, 4}, 0.5f, 0, 1.5f, 2, UnitPixel, &attributes);
    }
    EXPECT_EQ(surface.pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(surface.pixel(4, 4), 0xFF000000u);
    // The target covers pixels 1 to 4 in both directions, so 0 and 5 are the nearest ones outside
    // it.
    for (const QPoint outside : {QPoint(0, 0), QPoint(5, 5), QPoint(0, 3), QPoint(3, 0), QPoint(5, 3)})
        EXPECT_EQ(surface.pixel(outside), 0xFFFFFFFFu) << outside.x() << "," << outside.y();
}

TEST(DrawnImagePart, ASourcePartEnlargedKeepsItsOwnPixels) {
    const auto picture = Row({0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&swap);
    QImage surface(8, 4, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    {
        TGPGraphics graphics(surface);
        // Takes the two columns from x = 1, green and blue, and enlarges them four times: green
        // fills x 0 to 3 and blue 4 to 7. The red column on the left must not be drawn.
        graphics.DrawImage(picture.get(), TGPRectF{0, 0, 8, 4}, 1, 0, 2, 1, UnitPixel, &attributes);
    }
    // Green is the same before and after the swap. The points at x = 1 and 6 keep clear of the
    // edge at 4.
    EXPECT_EQ(surface.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(surface.pixel(6, 2), 0xFFFF0000u);  // blue swapped
}

TEST(ImageAttributes, NotAFiniteRectangleIsRefused) {
    const auto picture = Row({0xFFFF0000u});
    QImage surface(4, 4, QImage::Format_ARGB32_Premultiplied);
    TGPGraphics graphics(surface);
    TGPImageAttributes attributes;
    // A real adjustment, so the refusal is tested on a draw that has colours to change.
    attributes.SetGamma(2);
    EXPECT_EQ(graphics.DrawImage(picture.get(), TGPRectF{0, 0, std::numeric_limits<float>::quiet_NaN(), 4}, 0, 0, 1, 1,
                                 UnitPixel, &attributes),
              InvalidParameter);
    // The graphics object remembers the refused draw, not just returns it, and forgets it once
    // asked.
    EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(graphics.GetLastStatus(), Ok);
}

// ---- Images from streams, and what has no counterpart here ----

TEST(Images, BitmapFromStreamReadsFromTheStreamsPosition) {
    QByteArray bytes("prefix");
    bytes += PngBytes(3, 2, QColor(10, 20, 30));
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Skips the six bytes of "prefix". Decoding has to begin here and not at the start of the
    // stream, where there is no picture.
    stream.seek(6);
    const std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromStream(stream);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetFormat(), ifPNG);
    EXPECT_EQ(bitmap->GetWidth(), 3u);
    ARGB color = 0;
    EXPECT_EQ(bitmap->GetPixel(2, 1, color), Ok);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E. The pixel read is the last one of the 3 x 2 picture.
    EXPECT_EQ(color, 0xFF0A141Eu);
    EXPECT_EQ(bitmap->GetLastStatus(), Ok);

    // This buffer is never opened. The result is still an object, with no width and a pending
    // status, so callers learn of the failure from GetLastStatus and not from a null pointer.
    QBuffer closed(&bytes);
    const std::unique_ptr<TGPBitmap> none = TGPBitmap::FromStream(closed);
    EXPECT_EQ(none->GetWidth(), 0u);
    EXPECT_EQ(none->GetLastStatus(), InvalidParameter);
    EXPECT_EQ(none->GetLastStatus(), Ok);
}

TEST(Images, EmbeddedColourManagementConvertsFromTheProfile) {
    QImage wide(1, 1, QImage::Format_RGB32);
    wide.fill(QColor(40, 160, 90));
    // Setting a colour space tags the image and leaves its numbers as they are, so the same 40,
    // 160, 90 now means an Adobe RGB colour.
    wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QByteArray bytes = PngBytes(wide);
    QBuffer stream;
    stream.setData(bytes);
    ARGB raw = 0;
    ARGB managed = 0;
    stream.open(QIODevice::ReadOnly);
    TGPBitmap(stream, false).GetPixel(0, 0, raw);
    // The first decoding has read from the buffer, so it is rewound for the second.
    stream.seek(0);
    TGPBitmap(stream, true).GetPixel(0, 0, managed);
    // Without colour management the stored numbers come through untouched: 0x28, 0xA0 and 0x5A are
    // 40, 160 and 90.
    EXPECT_EQ(raw, 0xFF28A05Au);
    EXPECT_NE(managed, raw);
    // Adobe RGB's green is wider than sRGB's: the same numbers are greener.
    EXPECT_LT(ArgbRed(managed), ArgbRed(raw));
}

TEST(Images, WhatHasNoCounterpartAnswersItsStatusOnce) {
    TGPBitmap bitmap(2, 2);
    const TGPBitmap frame(2, 2);
    // Starts as a non-null pointer so that a call which clears its output can be told from one
    // that leaves it alone.
    void* handle = &bitmap;
    struct Case {
        const char* Name;
        std::function<Status()> Call;
        Status Expected;
    };
    // A null frame is an error of the caller and is answered as such, ahead of the answer that
    // adding frames is not implemented.
    const Case cases[] = {
        {"add no frame", [&] { return bitmap.SaveAdd(nullptr); }, InvalidParameter},
        {"add a frame", [&] { return bitmap.SaveAdd(&frame); }, NotImplemented},
        {"device bitmap", [&] { return bitmap.GetHBITMAP(0, handle); }, NotImplemented},
        {"icon", [&] { return bitmap.GetHICON(handle); }, NotImplemented},
    };
    for (const Case& c : cases) {
        // Set again for each case, since an earlier call may have cleared it.
        handle = &bitmap;
        EXPECT_EQ(c.Call(), c.Expected) << c.Name;
        EXPECT_EQ(bitmap.GetLastStatus(), c.Expected) << c.Name;
        EXPECT_EQ(bitmap.GetLastStatus(), Ok) << c.Name;
    }
    // The icon case runs last and had the handle set just before it, so a null here was written by
    // GetHICON.
    EXPECT_EQ(handle, nullptr);
}

TEST(Images, FailuresOfSavingAndReadingPixelsAreAnsweredOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TGPBitmap bitmap(2, 2);
    TGPImage undecoded(QByteArray("not a picture"));
    // Takes away the failure left by decoding, so that the loop sees the status of Save alone.
    undecoded.GetLastStatus();
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const QString missingFolder = folder.filePath(QStringLiteral("missing/picture.png"));
    ARGB color = 0;
    struct Case {
        const char* Name;
        // The object the call acts on, since the status has to be asked of that same object.
        TGPImage& Image;
        std::function<Status()> Call;
        Status Expected;
    };
    // Failures of the file or stream answer Win32Error, bad arguments InvalidParameter, and a
    // format without a writer NotImplemented. The undefined format is given together with the
    // read-only buffer and still answers InvalidParameter, so the format is judged before the
    // stream. Valid pixel coordinates of the 2 x 2 bitmap are 0 and 1, which makes -1 and 2 the
    // nearest ones outside.
    const Case cases[] = {
        {"save into a folder that does not exist", bitmap, [&] { return bitmap.Save(missingFolder, ifPNG); },
         Win32Error},
        {"save onto a folder", bitmap, [&] { return bitmap.Save(folder.path(), ifPNG); }, Win32Error},
        {"save to a stream not open for writing", bitmap, [&] { return bitmap.Save(readOnly, ifPNG); }, Win32Error},
        {"save as a metafile", bitmap, [&] { return bitmap.Save(folder.filePath(QStringLiteral("a.emf")), ifEMF); },
         InvalidParameter},
        {"save in no format", bitmap, [&] { return bitmap.Save(readOnly, ifUndefined); }, InvalidParameter},
        {"save an image without pixels", undecoded,
         [&] { return undecoded.Save(folder.filePath(QStringLiteral("b.png")), ifPNG); }, InvalidParameter},
        {"save as GIF, which has no writer", bitmap,
         [&] { return bitmap.Save(folder.filePath(QStringLiteral("c.gif")), ifGIF); }, NotImplemented},
        {"pixel left of the bitmap", bitmap, [&] { return bitmap.GetPixel(-1, 0, color); }, InvalidParameter},
        {"pixel below the bitmap", bitmap, [&] { return bitmap.GetPixel(0, 2, color); }, InvalidParameter},
        {"pixel set right of the bitmap", bitmap, [&] { return bitmap.SetPixel(2, 1, 0xFF000000u); }, InvalidParameter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Call(), c.Expected) << c.Name;
        EXPECT_EQ(c.Image.GetLastStatus(), c.Expected) << c.Name;
        EXPECT_EQ(c.Image.GetLastStatus(), Ok) << c.Name;
    }
    // A format that is refused must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.emf"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("c.gif"))));

    const QString saved = folder.filePath(QStringLiteral("saved.png"));
    // After all those refusals the same bitmap still takes a pixel and saves it. PNG is lossless,
    // so the reloaded colour is compared exactly.
    ASSERT_EQ(bitmap.SetPixel(1, 1, 0xFF336699u), Ok);
    EXPECT_EQ(bitmap.Save(saved, ifPNG), Ok);
    EXPECT_EQ(bitmap.GetLastStatus(), Ok);
    TGPBitmap reloaded(saved);
    ASSERT_EQ(reloaded.GetPixel(1, 1, color), Ok);
    EXPECT_EQ(color, 0xFF336699u);
}

// A save that is refused used to truncate the file it was given first.
TEST(Images, ARefusedSaveLeavesTheFileThatWasThere) {
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("kept.png"));
    const QByteArray kept = PngBytes(3, 3, QColor(1, 2, 3));
    {
        // The file closes at the end of this scope, so its content is written out before the saves
        // are tried.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    TGPBitmap bitmap(2, 2);
    TGPImage undecoded(QByteArray("not a picture"));
    // Three different reasons for refusal, all aimed at the existing file: no image format for a
    // bitmap, no writer, and no pixels to save.
    EXPECT_EQ(bitmap.Save(name, ifEMF), InvalidParameter);
    EXPECT_EQ(bitmap.Save(name, ifGIF), NotImplemented);
    EXPECT_EQ(undecoded.Save(name, ifPNG), InvalidParameter);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    // The folder listing also catches temporary files that a refused save might leave beside the
    // original.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.png")});
}

TEST(Images, ABitmapIsMadeInEveryFormatABitmapCanHave) {
    struct Case {
        const char* Name;
        int Format;
        // Formats with alpha start out transparent, the others opaque black.
        ARGB Start;
        ARGB Set;
        ARGB Held;  // as GetPixel then answers; 0 when the set is refused
    };
    // The 16 bpp rows show bits being lost. In 555, 0x12, 0x34 and 0x56 keep their top five bits,
    // 2, 6 and 10, and widen again by repeating their high bits to 0x10, 0x31 and 0x52. In 565
    // green keeps six bits and stays 0x34. The single alpha bit of 1555 turns 0x80 into 0xFF and
    // 0x7F into 0. Formats without alpha read back opaque whatever alpha was set.
    const Case cases[] = {
        {"32 bpp ARGB", PixelFormat32bppARGB, 0, 0x80FF4020u, 0x80FF4020u},
        {"32 bpp PARGB", PixelFormat32bppPARGB, 0, 0x80FF4020u, 0x80FF4020u},
        {"64 bpp ARGB", PixelFormat64bppARGB, 0, 0x80FF4020u, 0x80FF4020u},
        {"64 bpp PARGB", PixelFormat64bppPARGB, 0, 0x80FF4020u, 0x80FF4020u},
        {"32 bpp RGB", PixelFormat32bppRGB, 0xFF000000u, 0x80FF4020u, 0xFFFF4020u},
        {"24 bpp RGB", PixelFormat24bppRGB, 0xFF000000u, 0x00123456u, 0xFF123456u},
        {"48 bpp RGB", PixelFormat48bppRGB, 0xFF000000u, 0x80123456u, 0xFF123456u},
        {"16 bpp RGB 555", PixelFormat16bppRGB555, 0xFF000000u, 0x80123456u, 0xFF103152u},
        {"16 bpp RGB 565", PixelFormat16bppRGB565, 0xFF000000u, 0xFF123456u, 0xFF103452u},
        {"16 bpp ARGB 1555, alpha set", PixelFormat16bppARGB1555, 0, 0x80123456u, 0xFF103152u},
        {"16 bpp ARGB 1555, alpha clear", PixelFormat16bppARGB1555, 0, 0x7F123456u, 0x00103152u},
        {"16 bpp grey scale", PixelFormat16bppGrayScale, 0xFF000000u, 0xFF306090u, 0xFF606060u},
        {"1 bpp indexed", PixelFormat1bppIndexed, 0xFF000000u, 0xFFFFFFFFu, 0},
        {"4 bpp indexed", PixelFormat4bppIndexed, 0xFF000000u, 0xFFFFFFFFu, 0},
        {"8 bpp indexed", PixelFormat8bppIndexed, 0xFF000000u, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        TGPBitmap bitmap(3, 2, c.Format);
        EXPECT_EQ(bitmap.GetLastStatus(), Ok) << c.Name;
        EXPECT_EQ(bitmap.GetWidth(), 3u) << c.Name;
        EXPECT_EQ(bitmap.GetPixelFormat(), c.Format) << c.Name;
        // The format number carries its bits per pixel in bits 8 to 15, so a 24 bpp format gives
        // 24 here.
        EXPECT_EQ(bitmap.GetPixelDepth(), (c.Format >> 8) & 0xFF) << c.Name;
        EXPECT_EQ(bitmap.HasPalette(), (c.Format & PixelFormatIndexed) != 0) << c.Name;
        EXPECT_EQ(bitmap.HasAlphaChannel(), (c.Format & PixelFormatAlpha) != 0) << c.Name;
        // A value that no case expects, so a GetPixel that answered Ok without writing the colour
        // would be noticed.
        ARGB color = 0x12345678u;
        EXPECT_EQ(bitmap.GetPixel(2, 1, color), Ok) << c.Name;
        EXPECT_EQ(color, c.Start) << c.Name;
        const bool indexed = (c.Format & PixelFormatIndexed) != 0;
        // An indexed bitmap refuses a direct colour, and the pixel read afterwards must still have
        // its starting value.
        EXPECT_EQ(bitmap.SetPixel(2, 1, c.Set), indexed ? InvalidParameter : Ok) << c.Name;
        EXPECT_EQ(bitmap.GetLastStatus(), indexed ? InvalidParameter : Ok) << c.Name;
        bitmap.GetPixel(2, 1, color);
        EXPECT_TRUE(Near(color, indexed ? c.Start : c.Held)) << c.Name;
    }
}

TEST(Images, ABitmapOfAnotherFormatOrSizeIsRefusedOnce) {
    struct Case {
        const char* Name;
        int Width;
        int Height;
        // A plain int, so that the table can hold numbers that are not formats at all.
        int Format;
        Status Expected;
    };
    // A format has to match a known one as a whole: a flag by itself, or a valid format with one
    // extra bit, is refused. In the last row both sides and the format are valid, but the pixels
    // would need about 1.8e19 bytes, so the answer is OutOfMemory and not a bad parameter.
    const Case cases[] = {
        {"undefined format", 2, 2, PixelFormatUndefined, InvalidParameter},
        {"CMYK", 2, 2, PixelFormat32bppCMYK, InvalidParameter},
        {"the indexed flag alone", 2, 2, PixelFormatIndexed, InvalidParameter},
        {"an ARGB format with an unknown flag", 2, 2, PixelFormat32bppARGB | 0x01000000, InvalidParameter},
        {"a negative number", 2, 2, -1, InvalidParameter},
        {"no width", 0, 2, PixelFormat32bppARGB, InvalidParameter},
        {"negative height", 2, -2, PixelFormat24bppRGB, InvalidParameter},
        {"more pixels than memory holds", 0x7FFFFFFF, 0x7FFFFFFF, PixelFormat32bppARGB, OutOfMemory},
    };
    for (const Case& c : cases) {
        TGPBitmap bitmap(c.Width, c.Height, c.Format);
        // A refused constructor leaves an empty bitmap that can still be asked for its size,
        // format and status.
        EXPECT_EQ(bitmap.GetWidth(), 0u) << c.Name;
        EXPECT_EQ(bitmap.GetPixelFormat(), PixelFormatUndefined) << c.Name;
        EXPECT_EQ(bitmap.GetLastStatus(), c.Expected) << c.Name;
        EXPECT_EQ(bitmap.GetLastStatus(), Ok) << c.Name;
    }
}

// Pictures decoded from the same bytes share their pixels until one of
// them is written to.
TEST(GdipImageDecoding, TheSamePictureIsDecodedOnceAndWrittenApart) {
    const QByteArray bytes = PngBytes(3, 2, QColor(10, 20, 30));
    TGPImage first(bytes);
    // Copies the bytes into a separate array, so the sharing checked below has to come from equal
    // content and not from a shared QByteArray.
    TGPImage second(QByteArray(bytes.constData(), bytes.size()));
    ASSERT_EQ(first.GetLastStatus(), Ok);
    // constBits does not detach a QImage, so equal pointers mean that both pictures use one block
    // of pixels.
    EXPECT_EQ(first.Image().constBits(), second.Image().constBits());
    EXPECT_EQ(first.GetPixelFormat(), second.GetPixelFormat());
    // Writing detaches this picture from the shared pixels; the other one must keep its colour.
    first.MutableImage().setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_EQ(second.Image().pixel(0, 0), qRgb(10, 20, 30));
    // Decoding the bytes once more after the write has to give the original colour, so the change
    // may not have reached whatever later decodings share.
    EXPECT_EQ(TGPImage(bytes).Image().pixel(0, 0), qRgb(10, 20, 30));
    // A picture decoded with its colour profile applied is another picture.
    EXPECT_NE(TGPImage(bytes, true).Image().constBits(), second.Image().constBits());
}

}  // namespace
}  // namespace qv8::gdiplus
