/*
 * Checks texture brushes by filling small white surfaces and reading the pixels back. The expected
 * picture comes from a second route: the same image drawn through the same attributes, a part cut
 * out with QImage, or a string with one letter for each pixel. The tables pair a way of making or
 * setting up a brush with what it should give, and the loops below them run each case and name it
 * on failure. Surfaces start out opaque white, so pixels the brush leaves alone stay white and
 * translucent ones show as a blend with it.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <memory>

#include "GdipImageTestSupport.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {
namespace {

constexpr ARGB kWhite = 0xFFFFFFFFu;
// The last pixel of the top row in Patch has this colour and no other pixel there does, so a key
// running from it to itself singles out one pixel.
constexpr ARGB kKeyed = 0xFF204080u;

// A 4 x 2 picture whose pixels all differ: opaque colours, one translucent.
std::unique_ptr<TGPBitmap> Patch() {
    // Indexed as [y][x], so the table reads like the picture itself. 0x80C04000 is the one pixel
    // that isn't opaque, which brings blending into the comparisons.
    const ARGB colors[2][4] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kKeyed},
                               {0xFF102030u, 0x80C04000u, 0xFFFFFF00u, 0xFF00FFFFu}};
    auto bitmap = std::make_unique<TGPBitmap>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) bitmap->SetPixel(x, y, colors[y][x]);
    return bitmap;
}

QImage WhiteSurface(int width, int height) {
    QImage surface(width, height, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    return surface;
}

// A white surface filled with the brush over the whole of it.
QImage Filled(const TGPBrush& brush, int width, int height) {
    QImage surface = WhiteSurface(width, height);
    {
        // The inner scope ends the graphics before the surface is handed back, so the pixels are
        // read only once drawing is over.
        TGPGraphics graphics(surface);
        // An ASSERT can't be used here, as it returns void from a function that returns an image;
        // after a failed fill the surface still goes back to the caller.
        EXPECT_EQ(graphics.FillRectangle(&brush, 0, 0, static_cast<float>(width), static_cast<float>(height)), Ok);
    }
    return surface;
}

// A white surface with the image drawn 1:1 through the attributes.
QImage Drawn(const TGPImage& image, const TGPImageAttributes& attributes) {
    const auto width = static_cast<float>(image.GetWidth());
    const auto height = static_cast<float>(image.GetHeight());
    QImage surface = WhiteSurface(static_cast<int>(width), static_cast<int>(height));
    {
        TGPGraphics graphics(surface);
        // Source and target have the same size, so no scaling mixes neighbouring pixels and each
        // one can be compared with the filled surface.
        EXPECT_EQ(graphics.DrawImage(&image, TGPRectF{0, 0, width, height}, 0, 0, width, height, UnitPixel, &attributes),
                  Ok);
    }
    return surface;
}

// Equal sizes and pixels; else the first pixel that differs.
::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected) {
    // The sizes must agree before the loops run, as they take their bounds from actual and would
    // otherwise read outside a smaller expected image.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height() << ", not "
                                             << expected.width() << " x " << expected.height();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << std::hex << actual.pixel(x, y)
                                                     << ", not " << expected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

// The part of the picture with red and blue swapped in every pixel.
QImage SwappedPart(const QImage& picture, const QRect& part) {
    // The part must lie inside the picture, since QImage::copy makes up what lies outside with
    // transparent pixels.
    return picture.copy(part).convertToFormat(QImage::Format_ARGB32).rgbSwapped().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

TEST(TextureBrushAttributes, RecolourTheFilledPixelsAsTheyRecolourADrawnImage) {
    const ColorMatrix swap = SwapRedBlue();
    const ColorMatrix halfAlpha = ScaleChannel(3, 0.5f);
    const ColorMap remap[] = {{0xFF00FF00u, 0xFF800080u}, {0xFFFFFF00u, 0xFF000000u}};
    struct Case {
        const char* Name;
        std::function<void(TGPImageAttributes&)> Settings;
        bool ChangesPixels;
    };
    // The range key is compared channel by channel: red up to 0x20, green up to 0x40 and any blue.
    // In Patch that takes in 0xFF0000FF, 0xFF204080 and 0xFF102030. The settings for bitmaps
    // replace the default ones as a whole, so in that case the remap table applies and the red and
    // blue swap does not.
    const Case cases[] = {
        {"colour matrix", [&](auto& a) { a.SetColorMatrix(&swap); }, true},
        {"colour matrix on alpha", [&](auto& a) { a.SetColorMatrix(&halfAlpha); }, true},
        {"colour key", [](auto& a) { a.SetColorKey(kKeyed, kKeyed); }, true},
        {"colour key over a range", [](auto& a) { a.SetColorKey(0xFF000000u, 0xFF2040FFu); }, true},
        {"remap table", [&](auto& a) { a.SetRemapTable(2, remap); }, true},
        {"bitmap settings", [&](auto& a) { a.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap); },
         true},
        {"bitmap settings stand instead of the default's",
         [&](auto& a) { a.SetColorMatrix(&swap), a.SetRemapTable(2, remap, ColorAdjustTypeBitmap); }, true},
        {"pen settings leave it alone",
         [&](auto& a) { a.SetColorMatrix(&swap, ColorMatrixFlagsDefault, ColorAdjustTypePen); }, false},
        {"no-op", [&](auto& a) { a.SetColorMatrix(&swap), a.SetNoOp(); }, false},
    };
    const auto picture = Patch();
    TGPImageAttributes none;
    // The baseline for ChangesPixels: the picture over white with no settings at all.
    const QImage plain = Drawn(*picture, none);
    for (const Case& c : cases) {
        TGPImageAttributes attributes;
        c.Settings(attributes);
        TGPTextureBrush brush(picture.get(), TGPRectF{0, 0, 4, 2}, &attributes);
        EXPECT_EQ(brush.GetLastStatus(), Ok) << c.Name;
        const QImage filled = Filled(brush, 4, 2);
        EXPECT_TRUE(SamePixels(filled, Drawn(*picture, attributes))) << c.Name;
        // Without this check, a brush and a drawn image that both ignored the settings would agree
        // and pass.
        EXPECT_EQ(filled != plain, c.ChangesPixels) << c.Name;
    }
}

TEST(TextureBrushAttributes, EveryOverloadTakesItsPartOfThePicture) {
    const auto picture = Patch();
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes swapping;
    swapping.SetColorMatrix(&swap);
    // The overloads with attributes take no wrap mode of their own, so the brush has to report
    // this one.
    swapping.SetWrapMode(WrapModeTileFlipY);
    using Make = std::function<std::unique_ptr<TGPTextureBrush>(const TGPImage*)>;
    struct Case {
        const char* Name;
        Make Brush;
        QRect Part;
        bool Swapped;
        WrapMode Wrap;
    };
    // Halves go to the even number: 0.5, 0.4, 2.5 and 1.5 become 0, 0, 2 and 2, where rounding
    // halves up would give 1, 0, 3 and 2. A rectangle reaching past the picture is cut to it: 5 x
    // 5 from (3, 1) leaves the single pixel at (3, 1) of the 4 x 2 picture.
    const Case cases[] = {
        {"image", [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeTileFlipX); }, QRect(0, 0, 4, 2),
         false, WrapModeTileFlipX},
        {"float rectangle",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeTile, TGPRectF{1, 0, 2, 2}); },
         QRect(1, 0, 2, 2), false, WrapModeTile},
        {"integer rectangle",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeClamp, TGPRect{1, 1, 3, 1}); },
         QRect(1, 1, 3, 1), false, WrapModeClamp},
        {"float numbers rounded halves to even",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeTile, 0.5f, 0.4f, 2.5f, 1.5f); },
         QRect(0, 0, 2, 2), false, WrapModeTile},
        {"integer numbers", [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeTile, 2, 0, 2, 2); },
         QRect(2, 0, 2, 2), false, WrapModeTile},
        {"integer rectangle reaching past the picture",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, WrapModeTile, TGPRect{3, 1, 5, 5}); },
         QRect(3, 1, 1, 1), false, WrapModeTile},
        {"float rectangle with attributes",
         [&](auto* i) { return std::make_unique<TGPTextureBrush>(i, TGPRectF{1, 0, 3, 2}, &swapping); },
         QRect(1, 0, 3, 2), true, WrapModeTileFlipY},
        {"integer rectangle with attributes",
         [&](auto* i) { return std::make_unique<TGPTextureBrush>(i, TGPRect{0, 1, 4, 1}, &swapping); },
         QRect(0, 1, 4, 1), true, WrapModeTileFlipY},
        {"float rectangle without attributes",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, TGPRectF{0, 0, 4, 2}, nullptr); },
         QRect(0, 0, 4, 2), false, WrapModeTile},
        {"integer rectangle without attributes",
         [](auto* i) { return std::make_unique<TGPTextureBrush>(i, TGPRect{2, 1, 2, 1}, nullptr); },
         QRect(2, 1, 2, 1), false, WrapModeTile},
    };
    for (const Case& c : cases) {
        const auto brush = c.Brush(picture.get());
        EXPECT_EQ(brush->GetLastStatus(), Ok) << c.Name;
        EXPECT_EQ(brush->GetWrapMode(), c.Wrap) << c.Name;
        const QImage expected = c.Swapped ? SwappedPart(picture->Image(), c.Part) : picture->Image().copy(c.Part);
        EXPECT_TRUE(SamePixels(brush->GetImage()->Image(), expected)) << c.Name;
        // The tile is laid at the surface's origin.
        const TGPTextureBrush tile(brush->GetImage().get());
        // The surface is exactly one tile in size, so the wrap mode can't show. A brush that kept
        // the offset of its part, such as x = 2, would lay its pixels elsewhere than the brush
        // made from the cut image.
        EXPECT_TRUE(SamePixels(Filled(*brush, c.Part.width(), c.Part.height()),
                               Filled(tile, c.Part.width(), c.Part.height())))
            << c.Name;
    }
}

// The letters of the colours of a 2 x 2 picture; '.' the white surface.
std::string Letters(const QImage& surface) {
    std::string letters;
    // Rows run from the top and are parted by '/', so red and green above blue and black read
    // "AB/CD". A blended or otherwise unexpected colour becomes '?', which no expected string
    // contains.
    for (int y = 0; y < surface.height(); ++y) {
        if (y > 0) letters += '/';
        for (int x = 0; x < surface.width(); ++x) {
            switch (surface.pixel(x, y)) {
                case 0xFFFF0000u: letters += 'A'; break;
                case 0xFF00FF00u: letters += 'B'; break;
                case 0xFF0000FFu: letters += 'C'; break;
                case 0xFF000000u: letters += 'D'; break;
                case 0xFFFFFFFFu: letters += '.'; break;
                default: letters += '?'; break;
            }
        }
    }
    return letters;
}

TEST(TextureBrushes, TheWrapModeLaysThePictureOutFromTheOrigin) {
    TGPBitmap picture(2, 2);
    picture.SetPixel(0, 0, 0xFFFF0000u);
    picture.SetPixel(1, 0, 0xFF00FF00u);
    picture.SetPixel(0, 1, 0xFF0000FFu);
    picture.SetPixel(1, 1, 0xFF000000u);
    struct Case {
        WrapMode Wrap;
        float Dx;
        const char* Expected;
    };
    // A flipping mode mirrors every second tile, so along a row AB is followed by BA. Clamping
    // lays the picture once and leaves the rest white. Moved by 1, surface column x shows picture
    // column x - 1: when tiled, column 0 takes B from the tile before it, giving BABA, and when
    // clamped it stays white.
    const Case cases[] = {
        {WrapModeTile, 0, "ABAB/CDCD/ABAB/CDCD"},
        {WrapModeTileFlipX, 0, "ABBA/CDDC/ABBA/CDDC"},
        {WrapModeTileFlipY, 0, "ABAB/CDCD/CDCD/ABAB"},
        {WrapModeTileFlipXY, 0, "ABBA/CDDC/CDDC/ABBA"},
        {WrapModeClamp, 0, "AB../CD../..../...."},
        {WrapModeClamp, 1, ".AB./.CD./..../...."},
        {WrapModeTile, 1, "BABA/DCDC/BABA/DCDC"},
    };
    for (const Case& c : cases) {
        TGPTextureBrush brush(&picture, c.Wrap);
        brush.TranslateTransform(c.Dx, 0);
        EXPECT_EQ(Letters(Filled(brush, 4, 4)), c.Expected) << c.Wrap << " moved by " << c.Dx;
        // Setting the mode afterwards is checked through the getter only; the fills above use the
        // mode given to the constructor.
        TGPTextureBrush changed(&picture);
        EXPECT_EQ(changed.SetWrapMode(c.Wrap), Ok);
        EXPECT_EQ(changed.GetWrapMode(), c.Wrap);
    }
    // Attributes carry their own wrap mode, clamped unless set otherwise.
    TGPImageAttributes attributes;
    // A null attributes pointer gives WrapModeTile instead, as the table of overloads shows.
    EXPECT_EQ(Letters(Filled(TGPTextureBrush(&picture, TGPRect{0, 0, 2, 2}, &attributes), 4, 4)), "AB../CD../..../....");
    attributes.SetWrapMode(WrapModeTileFlipX);
    EXPECT_EQ(Letters(Filled(TGPTextureBrush(&picture, TGPRect{0, 0, 2, 2}, &attributes), 4, 4)), "ABBA/CDDC/ABBA/CDDC");

    TGPTextureBrush brush(&picture);
    // A refused mode leaves the old one in place. The failure is reported by the next
    // GetLastStatus alone, which resets the status to Ok.
    EXPECT_EQ(brush.SetWrapMode(static_cast<WrapMode>(5)), InvalidParameter);
    EXPECT_EQ(brush.GetWrapMode(), WrapModeTile);
    EXPECT_EQ(brush.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(brush.GetLastStatus(), Ok);
    // A constructor has no return value, so a bad mode can only be learnt from the status.
    TGPTextureBrush unknown(&picture, static_cast<WrapMode>(7));
    EXPECT_EQ(unknown.GetLastStatus(), InvalidParameter);
}

TEST(TextureBrushAttributes, LaterChangesToTheAttributesLeaveTheBrushAlone) {
    const auto picture = Patch();
    const ColorMatrix swap = SwapRedBlue();
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&swap);
    const TGPTextureBrush brush(picture.get(), TGPRect{0, 0, 4, 2}, &attributes);
    const QImage before = Filled(brush, 4, 2);
    attributes.ClearColorMatrix();
    // This key spans every colour, so a brush that still looked at the attributes would now leave
    // the surface white.
    attributes.SetColorKey(0, kWhite);
    EXPECT_TRUE(SamePixels(Filled(brush, 4, 2), before));
    // Red has become blue, which shows that the matrix was in force when the brush was made;
    // otherwise an unchanged fill would prove little.
    EXPECT_EQ(before.pixel(0, 0), 0xFF0000FFu);
}

TEST(TextureBrushAttributes, NoPictureToTakeIsInvalidOnceAndRefusedForFilling) {
    const auto picture = Patch();
    const TGPImage undecoded(QByteArray("not a picture"));
    TGPImageAttributes attributes;
    attributes.SetColorKey(0, kWhite);
    using Make = std::function<std::unique_ptr<TGPTextureBrush>()>;
    struct Case {
        const char* Name;
        Make Brush;
    };
    // Each rectangle misses the picture or has no area. One starting at x = 4 is just past columns
    // 0 to 3, and one at y = -3 with height 2 ends at -1. A height of -2 from y = 2 is refused,
    // not turned into rows 0 and 1. In the last case x plus width exceeds the range of int.
    const Case cases[] = {
        {"no image", [] { return std::make_unique<TGPTextureBrush>(nullptr, WrapModeTile); }},
        {"an image without pixels", [&] { return std::make_unique<TGPTextureBrush>(&undecoded, WrapModeTile); }},
        {"no image, with attributes",
         [&] { return std::make_unique<TGPTextureBrush>(nullptr, TGPRect{0, 0, 1, 1}, &attributes); }},
        {"rectangle beside the picture",
         [&] { return std::make_unique<TGPTextureBrush>(picture.get(), WrapModeTile, TGPRect{4, 0, 2, 2}); }},
        {"rectangle above the picture",
         [&] { return std::make_unique<TGPTextureBrush>(picture.get(), WrapModeTile, 0.f, -3.f, 4.f, 2.f); }},
        {"rectangle of no width, with attributes",
         [&] { return std::make_unique<TGPTextureBrush>(picture.get(), TGPRectF{0, 0, 0, 2}, &attributes); }},
        {"rectangle of negative height, with attributes",
         [&] { return std::make_unique<TGPTextureBrush>(picture.get(), TGPRect{0, 2, 4, -2}, &attributes); }},
        {"rectangle past the integers",
         [&] { return std::make_unique<TGPTextureBrush>(picture.get(), WrapModeTile, 0x7FFFFFFF, 0, 0x7FFFFFFF, 2); }},
    };
    for (const Case& c : cases) {
        const auto brush = c.Brush();
        QImage surface = WhiteSurface(4, 2);
        {
            TGPGraphics graphics(surface);
            // The refused fill must leave the surface white, and the brush's status can still be
            // read after it, once.
            EXPECT_EQ(graphics.FillRectangle(brush.get(), 0, 0, 4, 2), InvalidParameter) << c.Name;
        }
        EXPECT_TRUE(SamePixels(surface, WhiteSurface(4, 2))) << c.Name;
        EXPECT_EQ(brush->GetLastStatus(), InvalidParameter) << c.Name;
        EXPECT_EQ(brush->GetLastStatus(), Ok) << c.Name;
    }
}

}  // namespace
}  // namespace qv8::gdiplus
