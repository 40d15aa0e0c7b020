/*
 * Checks how the drawing objects behave in their less common forms: overloads that take records or
 * integers, objects made empty, and arguments that cannot be used. Pictures are tested by painting
 * on a white image through a TGPGraphics and then reading the finished image, either against a
 * second picture or at chosen pixels. Refusals are tested by status, first what the call answers
 * and then what GetLastStatus of the object says. A failure stays with its object until
 * GetLastStatus reads it, so a test that reads late may see an earlier one.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>

#include "GdipImageTestSupport.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {
namespace {

// Runs the drawing on a white surface with antialiasing on and answers the finished image. With
// antialiasing a shift by part of a pixel changes the edge pixels, so a comparison of two results
// notices it. The default 24 by 20 leaves room around a shape such as 2.5, 3.5, 15, 11, which ends
// at 17.5 and 14.5.
QImage Drawn(const std::function<void(TGPGraphics&)>& draw, int width = 24, int height = 20) {
    QImage surface(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, neither Blank nor a comparison of two
    // results would mean anything.
    surface.fill(Qt::white);
    {
        // The inner block ends the graphics object before the surface is returned, so that nothing
        // is still painting on the image when the caller reads it.
        TGPGraphics graphics(surface);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        draw(graphics);
    }
    return surface;
}

// True when each pixel is opaque white, the colour Drawn starts from. The scan stops at the first
// pixel that differs, and an image without pixels counts as blank.
bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu) return false;
    return true;
}

// The record forms draw what the forms of four numbers (or of float points)
// draw.
TEST(GdipObjectForms, RectangleAndPointRecordsDrawAsTheirNumbers) {
    // The halves are deliberate input: a record form that cut its values to integers would paint
    // other edge pixels than the form of four floats.
    const TGPRectF rect{2.5f, 3.5f, 15, 11};
    const TGPSolidBrush black(0xFF000000u);
    const TGPPen pen(0xFF0000FFu, 2);
    const auto picture = std::make_unique<TGPBitmap>(2, 2);
    // Red and green sit on one diagonal, so a picture drawn mirrored would not match either.
    picture->SetPixel(0, 0, 0xFFFF0000u);
    picture->SetPixel(1, 1, 0xFF00FF00u);
    // The same three points as integers and as floats, for the two constructors of the matrix case
    // at the end of the table.
    const TGPPoint corners[] = {{2, 3}, {20, 4}, {3, 17}};
    const TGPPointF cornersF[] = {{2, 3}, {20, 4}, {3, 17}};
    const struct {
        const char* Name;
        // Record and Numbers each paint one whole picture. They capture the objects above by
        // reference, so those have to live until the loop at the end has run.
        std::function<void(TGPGraphics&)> Record;
        std::function<void(TGPGraphics&)> Numbers;
    } cases[] = {
        {"FillEllipse", [&](TGPGraphics& g) { g.FillEllipse(&black, rect); },
         [&](TGPGraphics& g) { g.FillEllipse(&black, 2.5f, 3.5f, 15, 11); }},
        {"DrawRectangle", [&](TGPGraphics& g) { g.DrawRectangle(&pen, rect); },
         [&](TGPGraphics& g) { g.DrawRectangle(&pen, 2.5f, 3.5f, 15, 11); }},
        {"DrawArc", [&](TGPGraphics& g) { g.DrawArc(&pen, rect, 30, 200); },
         [&](TGPGraphics& g) { g.DrawArc(&pen, 2.5f, 3.5f, 15, 11, 30, 200); }},
        {"DrawEllipse", [&](TGPGraphics& g) { g.DrawEllipse(&pen, rect); },
         [&](TGPGraphics& g) { g.DrawEllipse(&pen, 2.5f, 3.5f, 15, 11); }},
        {"DrawImage", [&](TGPGraphics& g) { g.DrawImage(picture.get(), rect); },
         [&](TGPGraphics& g) { g.DrawImage(picture.get(), 2.5f, 3.5f, 15.f, 11.f); }},
        {"AddPie", [&](TGPGraphics& g) {
             TGPGraphicsPath path;
             path.AddPie(rect, -45, 120);
             g.FillPath(&black, &path);
         },
         [&](TGPGraphics& g) {
             TGPGraphicsPath path;
             path.AddPie(2.5f, 3.5f, 15, 11, -45, 120);
             g.FillPath(&black, &path);
         }},
        {"AddBezier", [&](TGPGraphics& g) {
             TGPGraphicsPath path;
             // In this case the eight numbers are on the Record side and the points on the Numbers
             // side. The loop tests for equality, so the sides may be swapped.
             path.AddBezier(1, 18, 5, -10, 15, 30, 22, 2);
             g.DrawPath(&pen, &path);
         },
         [&](TGPGraphics& g) {
             TGPGraphicsPath path;
             path.AddBezier(TGPPointF{1, 18}, TGPPointF{5, -10}, TGPPointF{15, 30}, TGPPointF{22, 2});
             g.DrawPath(&pen, &path);
         }},
        {"linear gradient from points",
         [&](TGPGraphics& g) {
             // The fill covers the whole surface, more than the stretch from (2, 3) to (20, 15),
             // so what the brush paints beyond its two ends is compared as well.
             const TGPLinearGradientBrush brush(TGPPoint{2, 3}, TGPPoint{20, 15}, 0xFFFF0000u, 0xFF0000FFu);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         },
         [&](TGPGraphics& g) {
             const TGPLinearGradientBrush brush(TGPPointF{2, 3}, TGPPointF{20, 15}, 0xFFFF0000u, 0xFF0000FFu);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         }},
        {"linear gradient in a mode",
         [&](TGPGraphics& g) {
             const TGPLinearGradientBrush brush(TGPRect{2, 3, 18, 12}, 0xFFFF0000u, 0xFF0000FFu,
                                                LinearGradientModeBackwardDiagonal);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         },
         [&](TGPGraphics& g) {
             const TGPLinearGradientBrush brush(TGPRectF{2, 3, 18, 12}, 0xFFFF0000u, 0xFF0000FFu,
                                                LinearGradientModeBackwardDiagonal);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         }},
        {"linear gradient at an angle",
         [&](TGPGraphics& g) {
             // At 60 degrees on a rectangle that is not square, width and height play different
             // parts, so a form that exchanged them would give another gradient.
             const TGPLinearGradientBrush brush(TGPRect{2, 3, 18, 12}, 0xFFFF0000u, 0xFF0000FFu, 60.f, true);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         },
         [&](TGPGraphics& g) {
             const TGPLinearGradientBrush brush(TGPRectF{2, 3, 18, 12}, 0xFFFF0000u, 0xFF0000FFu, 60.f, true);
             g.FillRectangle(&brush, 0, 0, 24, 20);
         }},
        {"matrix onto a parallelogram",
         [&](TGPGraphics& g) {
             // The three points are where the top left, top right and bottom left corners of the
             // rectangle go. Here (0, 0) goes to (2, 3), (10, 0) to (20, 4) and (0, 10) to (3,
             // 17), so one step in x moves by (1.8, 0.1) and one step in y by (0.1, 1.4). The fill
             // of half the width then ends at (11, 3.5) along the top.
             const TGPMatrix matrix(TGPRect{0, 0, 10, 10}, corners);
             g.SetTransform(&matrix);
             g.FillRectangle(&black, 0, 0, 5, 10);
         },
         [&](TGPGraphics& g) {
             const TGPMatrix matrix(TGPRectF{0, 0, 10, 10}, cornersF);
             g.SetTransform(&matrix);
             g.FillRectangle(&black, 0, 0, 5, 10);
         }},
    };
    for (const auto& c : cases) {
        const QImage expected = Drawn(c.Numbers);
        // Two forms that both drew nothing would be equal, so the expected picture has to hold
        // something before the comparison counts.
        EXPECT_FALSE(Blank(expected)) << c.Name;
        EXPECT_EQ(Drawn(c.Record), expected) << c.Name;
    }
}

TEST(GdipObjectForms, ARegionIsExcludedFromTheClip) {
    const QImage surface = Drawn([](TGPGraphics& graphics) {
        // The hole is made of two separate squares, 4 to 10 and 0 to 2, the second added from a
        // path. A single rectangle could not describe it, so the exclusion has to work on the true
        // shape.
        TGPRegion hole(TGPRectF{4, 4, 6, 6});
        TGPGraphicsPath corner;
        corner.AddRectangle(TGPRectF{0, 0, 2, 2});
        const TGPRegion cornerRegion(&corner);
        hole.Union(&cornerRegion);
        EXPECT_EQ(graphics.ExcludeClip(&hole), Ok);
        const TGPSolidBrush black(0xFF000000u);
        graphics.FillRectangle(&black, 0, 0, 24, 20);
        // The null region comes after the fill, so its refusal cannot affect the pixels checked
        // below.
        EXPECT_EQ(graphics.ExcludeClip(static_cast<const TGPRegion*>(nullptr)), InvalidParameter);
        EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
    });
    EXPECT_EQ(surface.pixel(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(1, 1), 0xFFFFFFFFu);
    // This point lies between the two squares but inside the rectangle around both; it would stay
    // white if only the bounds of the region were excluded.
    EXPECT_EQ(surface.pixel(3, 3), 0xFF000000u);
    EXPECT_EQ(surface.pixel(12, 6), 0xFF000000u);
}

// Integer results are rounded halves to even; vectors leave out the
// translation.
TEST(GdipObjectForms, IntegerPointsAreMappedAndRounded) {
    // Halves the coordinates and then adds (10, 20), so odd inputs land on halves. Rounding halves
    // upwards would give 12, 23, 9 and 24 for the two points, and cutting them off 11, 22, 8 and
    // 23; both differ from the values expected here.
    TGPMatrix matrix(0.5f, 0, 0, 0.5f, 10, 20);
    TGPPoint points[] = {{3, 5}, {-3, 7}};
    EXPECT_EQ(matrix.TransformPoints(points, 2), Ok);
    EXPECT_EQ(points[0].X, 12);  // 11.5
    EXPECT_EQ(points[0].Y, 22);  // 22.5
    EXPECT_EQ(points[1].X, 8);   // 8.5
    EXPECT_EQ(points[1].Y, 24);  // 23.5
    // With the translation, (5, 3) would come out near (12, 21); as a vector it is only halved to
    // (2.5, 1.5), and both parts round to 2.
    TGPPoint vectors[] = {{5, 3}};
    EXPECT_EQ(matrix.TransformVectors(vectors, 1), Ok);
    EXPECT_EQ(vectors[0].X, 2);  // 2.5
    EXPECT_EQ(vectors[0].Y, 2);  // 1.5
    EXPECT_EQ(matrix.TransformPoints(static_cast<TGPPoint*>(nullptr), 1), InvalidParameter);
    // A count of zero is refused too, not taken as nothing to do.
    EXPECT_EQ(matrix.TransformVectors(vectors, 0), InvalidParameter);
    EXPECT_EQ(matrix.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(TGPMatrix(TGPRect{0, 0, 0, 10}, points).GetLastStatus(), InvalidParameter);

    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{0, 0, 10, 10});
    TGPPathGradientBrush brush(&path);
    // The centre is set in one number type and read in the other, in both directions. Integers
    // come back unchanged as floats.
    brush.SetCenterPoint(TGPPoint{3, 4});
    TGPPointF centre;
    brush.GetCenterPoint(centre);
    EXPECT_EQ(centre.X, 3);
    EXPECT_EQ(centre.Y, 4);
    brush.SetCenterPoint({2.5f, 3.5f});  // the float form
    // Read as integers, the centre (2.5, 3.5) goes to the even neighbours 2 and 4, the same
    // rounding as for mapped points.
    TGPPoint rounded;
    EXPECT_EQ(brush.GetCenterPoint(rounded), Ok);
    EXPECT_EQ(rounded.X, 2);
    EXPECT_EQ(rounded.Y, 4);
}

// Brushes made empty have nothing to paint with: made Ok, they are refused
// where they would be painted with. A gradient made so answers
// NotImplemented.
TEST(GdipObjectForms, EmptyBrushesAreMadeOkAndRefusedForPainting) {
    std::unique_ptr<TGPBrush> brushes[] = {std::make_unique<TGPSolidBrush>(), std::make_unique<TGPHatchBrush>(),
                                           std::make_unique<TGPTextureBrush>()};
    for (auto& brush : brushes) {
        // The brush is reached through its base class; typeid of the object gives the actual
        // class, so a failure message tells which of the three it was.
        const char* name = typeid(*brush).name();
        EXPECT_EQ(brush->GetLastStatus(), Ok) << name;
        EXPECT_TRUE(brush->Empty()) << name;
        // The pixels are left unset here because only statuses are checked.
        QImage surface(4, 4, QImage::Format_ARGB32_Premultiplied);
        TGPGraphics graphics(surface);
        EXPECT_EQ(graphics.FillRectangle(brush.get(), 0, 0, 4, 4), InvalidParameter) << name;
        TGPPen pen(brush.get());
        // The pen's constructor has no result to test, so the refusal is observed by setting the
        // same brush again.
        EXPECT_EQ(pen.SetBrush(brush.get()), InvalidParameter) << name;
        // The clone is used without a null check, so Clone has to answer an object even after the
        // brush was refused twice above.
        EXPECT_TRUE(brush->Clone()->Empty()) << name;
    }
    TGPHatchBrush hatch;
    ARGB color = 1;
    // An empty hatch has no colour to report, so here the query itself fails and the brush keeps
    // that failure.
    EXPECT_EQ(hatch.GetForegroundColor(color), InvalidParameter);
    EXPECT_EQ(hatch.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(TGPLinearGradientBrush().GetLastStatus(), NotImplemented);
}

// A pen's linear gradient comes back as a gradient brush that paints as the
// pen's does, made as the plain brush is (NotImplemented); a path gradient
// as a plain brush.
TEST(GdipObjectForms, APensGradientComesBackAsItsKindOfBrush) {
    // The gradient spans the full width of the surface Drawn makes, so the comparison below sees
    // its whole run of colours.
    const TGPLinearGradientBrush linear(TGPRectF{0, 0, 24, 20}, 0xFFFF0000u, 0xFF0000FFu, LinearGradientModeHorizontal);
    TGPPen pen(&linear, 3);
    const std::unique_ptr<TGPBrush> copy = pen.GetBrush();
    // The assertion ends the test on a null or a brush of another class, before the copy is used.
    ASSERT_NE(dynamic_cast<TGPLinearGradientBrush*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetLastStatus(), NotImplemented);
    // The NotImplemented read above tells how the copy was made, not whether it paints: its fill
    // has to equal the original brush's in every pixel.
    EXPECT_EQ(Drawn([&](TGPGraphics& g) { g.FillRectangle(copy.get(), 0, 0, 24, 20); }),
              Drawn([&](TGPGraphics& g) { g.FillRectangle(&linear, 0, 0, 24, 20); }));

    TGPGraphicsPath path;
    path.AddEllipse(0, 0, 10, 10);
    const TGPPathGradientBrush radial(&path);
    TGPPen radialPen(&radial);
    const std::unique_ptr<TGPBrush> plain = radialPen.GetBrush();
    ASSERT_NE(plain, nullptr);
    // An exact type comparison is needed, as a dynamic_cast to TGPBrush would also accept the
    // brushes derived from it.
    EXPECT_EQ(typeid(*plain), typeid(TGPBrush));
    EXPECT_EQ(plain->GetLastStatus(), NotImplemented);
}

TEST(GdipObjectForms, AFontCollectionFindsTheInstalledFamilies) {
    const TGPFontCollection collection;
    // Runs the same checks without a collection and with one; both have to find the same families.
    for (const TGPFontCollection* given : {static_cast<const TGPFontCollection*>(nullptr), &collection}) {
        TGPFontFamily found(QStringLiteral("Times New Roman"), given);
        EXPECT_EQ(found.GetLastStatus(), Ok);
        // The name is compared with what the constructor without a collection finds, not with the
        // literal, so a system that puts another family in its place still passes.
        EXPECT_EQ(found.Family(), TGPFontFamily(QStringLiteral("Times New Roman")).Family());
        TGPFontFamily missing(QStringLiteral("No Such Face 123"), given);
        EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);
        TGPFont font(QStringLiteral("Times New Roman"), 12, FontStyleBold, UnitPoint, given);
        EXPECT_EQ(font.GetLastStatus(), Ok);
        EXPECT_EQ(font.Font().family(), found.Family());
        EXPECT_TRUE(font.Font().bold());
        // Where a family that is not found reports a failure, a font made from the same name takes
        // the generic sans serif family instead.
        const TGPFont fallback(QStringLiteral("No Such Face 123"), 12, FontStyleRegular, UnitPoint, given);
        EXPECT_EQ(fallback.Font().family(), TGPFontFamily::GenericSansSerif()->Family());
    }
}

// Quarter turns clockwise, then a mirror image across for the FlipX values;
// the FlipY and FlipXY names are the same turns by other names.
TEST(GdipObjectForms, RotateFlipTurnsAndMirrors) {
    // Four different colours on the corners give each of the eight turns and mirrorings its own
    // arrangement, so one cannot pass for another.
    constexpr ARGB R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu;
    // Each row lists the corners after the operation, starting from R G above B W. A quarter turn
    // clockwise brings the bottom left B to the top left and R to the top right, giving B R above
    // W G; mirrored across, that is R B above G W, the row for Rotate90FlipX.
    const struct {
        RotateFlipType Type;
        ARGB TopLeft, TopRight, BottomLeft, BottomRight;
    } cases[] = {
        {RotateNoneFlipNone, R, G, B, W}, {Rotate90FlipNone, B, R, W, G}, {Rotate180FlipNone, W, B, G, R},
        {Rotate270FlipNone, G, W, R, B},  {RotateNoneFlipX, G, R, W, B},  {Rotate90FlipX, R, B, G, W},
        {RotateNoneFlipY, B, W, R, G},    {Rotate180FlipXY, R, G, B, W},
    };
    for (const auto& c : cases) {
        // RotateFlip changes the bitmap in place, so each case starts with a new one.
        TGPBitmap bitmap(2, 2);
        bitmap.SetPixel(0, 0, R);
        bitmap.SetPixel(1, 0, G);
        bitmap.SetPixel(0, 1, B);
        bitmap.SetPixel(1, 1, W);
        EXPECT_EQ(bitmap.RotateFlip(c.Type), Ok) << c.Type;
        ARGB corners[4] = {};
        bitmap.GetPixel(0, 0, corners[0]);
        bitmap.GetPixel(1, 0, corners[1]);
        bitmap.GetPixel(0, 1, corners[2]);
        bitmap.GetPixel(1, 1, corners[3]);
        EXPECT_EQ(corners[0], c.TopLeft) << c.Type;
        EXPECT_EQ(corners[1], c.TopRight) << c.Type;
        EXPECT_EQ(corners[2], c.BottomLeft) << c.Type;
        EXPECT_EQ(corners[3], c.BottomRight) << c.Type;
    }
    // A picture that is not square shows that a quarter turn exchanges width and height, and the
    // format has to survive the new layout.
    TGPBitmap wide(3, 2, PixelFormat24bppRGB);
    EXPECT_EQ(wide.RotateFlip(Rotate270FlipX), Ok);
    EXPECT_EQ(wide.GetWidth(), 2u);
    EXPECT_EQ(wide.GetHeight(), 3u);
    EXPECT_EQ(wide.GetPixelFormat(), PixelFormat24bppRGB);
    // The eight types are numbered 0 to 7, so 8 is the first value past them.
    EXPECT_EQ(wide.RotateFlip(static_cast<RotateFlipType>(8)), InvalidParameter);
    EXPECT_EQ(wide.GetLastStatus(), InvalidParameter);
}

// A draw is asked once whether to go on; the answer true breaks it off with
// nothing drawn.
TEST(GdipObjectForms, AnImageDrawIsBrokenOffWhenItsCallbackSaysSo) {
    const auto picture = Row({0xFFFF0000u, 0xFFFF0000u});
    struct TAsked {
        int Times = 0;
        bool Abort = false;
    };
    // The lambda captures nothing; its counter and its answer reach it through the data pointer,
    // which the draw below gets as its last argument.
    const ImageAbort callback = [](void* data) {
        auto* asked = static_cast<TAsked*>(data);
        ++asked->Times;
        return asked->Abort;
    };
    for (const bool abort : {false, true}) {
        TAsked asked{0, abort};
        const QImage surface = Drawn([&](TGPGraphics& g) {
            EXPECT_EQ(g.DrawImage(picture.get(), TGPRectF{0, 0, 4, 4}, 0, 0, 2, 1, UnitPixel, nullptr, callback, &asked),
                      abort ? Aborted : Ok);
            EXPECT_EQ(g.GetLastStatus(), abort ? Aborted : Ok);
        });
        // Counted for both answers: going on does not lead to a second question.
        EXPECT_EQ(asked.Times, 1);
        // The picture is red on white, so the surface is blank exactly when the draw was broken
        // off.
        EXPECT_EQ(Blank(surface), abort) << abort;
    }
    // The callback would break off, yet the thumbnail is made in the size asked for and the count
    // stays 0: GetThumbnailImage does not ask it.
    TAsked never{0, true};
    const std::unique_ptr<TGPImage> thumbnail = picture->GetThumbnailImage(4, 2, callback, &never);
    EXPECT_EQ(thumbnail->GetWidth(), 4u);
    EXPECT_EQ(never.Times, 0);
}

}  // namespace
}  // namespace qv8::gdiplus

namespace qv8::gdiplus {
namespace {

// What cannot be drawn is refused: each call answers its status, keeps it
// for GetLastStatus and leaves the surface as it was. Enumerations come in
// as numbers (from files and callers) and are range-checked.
TEST(GdipObjectForms, UnusableArgumentsAreRefusedAndDrawNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // These objects are captured by reference in the tables below and shared by their rows, so a
    // row that changed one would affect the rows after it.
    const TGPSolidBrush black(0xFF000000u);
    // Constructors cannot answer a status, so pens, matrices and brushes with unusable values are
    // made first and refused when a draw or SetTransform gets them.
    const TGPPen nanPen(0xFF000000u, kNaN);
    const TGPPen infinitePen(0xFF000000u, kInfinity);
    // The determinant is 1 * 4 - 2 * 2 = 0, so this matrix has no inverse.
    const TGPMatrix singular(1, 2, 2, 4, 0, 0);
    const TGPMatrix unset(kNaN, 0, 0, 1, 0, 0);
    const TGPLinearGradientBrush noLength(TGPPointF{5, 5}, TGPPointF{5, 5}, 0xFF000000u, 0xFFFF0000u);
    const TGPLinearGradientBrush noLengthI(TGPPoint{5, 5}, TGPPoint{5, 5}, 0xFF000000u, 0xFFFF0000u);
    // HatchStyleTotal is the count of the styles and so one past the last; the next brush tries
    // the other end of the range.
    const TGPHatchBrush noStyle(static_cast<HatchStyle>(HatchStyleTotal), 0xFF000000u, 0xFF000000u);
    const TGPHatchBrush negativeStyle(static_cast<HatchStyle>(-1), 0xFF000000u, 0xFF000000u);
    const TGPPointF nanPoints[] = {{0, 0}, {10, kNaN}, {0, 10}};
    const TGPPointF triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    TGPBitmap picture(4, 4, PixelFormat32bppARGB);
    TGPPen pen(0xFF000000u, 1);
    TGPStringFormat format;
    TGPLinearGradientBrush gradient(TGPRectF{0, 0, 10, 10}, 0xFF000000u, 0xFFFFFFFFu, LinearGradientModeVertical);
    struct TCase {
        const char* Name;
        std::function<Status(TGPGraphics&)> Call;
        Status Expected;
    };
    const TCase cases[] = {
        {"line with a NaN-wide pen", [&](TGPGraphics& g) { return g.DrawLine(&nanPen, 0, 0, 10, 10); }, InvalidParameter},
        {"line with an infinitely wide pen", [&](TGPGraphics& g) { return g.DrawLine(&infinitePen, 0, 0, 10, 10); },
         InvalidParameter},
        {"rectangle with a NaN-wide pen", [&](TGPGraphics& g) { return g.DrawRectangle(&nanPen, 1, 1, 8, 8); },
         InvalidParameter},
        {"line to NaN", [&](TGPGraphics& g) { return g.DrawLine(&pen, 0, 0, kNaN, 10); }, InvalidParameter},
        {"fill at NaN", [&](TGPGraphics& g) { return g.FillRectangle(&black, kNaN, 0, 10, 10); }, InvalidParameter},
        {"fill infinitely wide", [&](TGPGraphics& g) { return g.FillRectangle(&black, 0, 0, kInfinity, 10); },
         InvalidParameter},
        {"ellipse of NaN height", [&](TGPGraphics& g) { return g.FillEllipse(&black, 0, 0, 10, kNaN); },
         InvalidParameter},
        {"polygon through NaN", [&](TGPGraphics& g) { return g.FillPolygon(&black, nanPoints, 3); }, InvalidParameter},
        {"arc of infinite sweep", [&](TGPGraphics& g) { return g.DrawArc(&pen, 0, 0, 10, 10, 0, kInfinity); },
         InvalidParameter},
        {"picture infinitely wide", [&](TGPGraphics& g) { return g.DrawImage(&picture, 0.f, 0.f, kInfinity, 4.f); },
         InvalidParameter},
        {"singular transform", [&](TGPGraphics& g) { return g.SetTransform(&singular); }, InvalidParameter},
        {"transform of NaN", [&](TGPGraphics& g) { return g.SetTransform(&unset); }, InvalidParameter},
        {"gradient of no length", [&](TGPGraphics& g) { return g.FillRectangle(&noLength, 0, 0, 10, 10); },
         InvalidParameter},
        {"integer gradient of no length", [&](TGPGraphics& g) { return g.FillRectangle(&noLengthI, 0, 0, 10, 10); },
         InvalidParameter},
        {"hatch past the last style", [&](TGPGraphics& g) { return g.FillRectangle(&noStyle, 0, 0, 10, 10); },
         InvalidParameter},
        {"hatch below the first style", [&](TGPGraphics& g) { return g.FillRectangle(&negativeStyle, 0, 0, 10, 10); },
         InvalidParameter},
        {"pen of a style that is none",
         [&](TGPGraphics& g) {
             // The bad style is two objects away from the draw, inside the brush that the pen was
             // made from, and still has to be noticed.
             const TGPPen hatched(&noStyle, 3);
             return g.DrawLine(&hatched, 0, 5, 10, 5);
         },
         InvalidParameter},
        {"polygon fill mode 2",
         [&](TGPGraphics& g) { return g.FillPolygon(&black, triangle, 3, static_cast<FillMode>(2)); },
         InvalidParameter},
        {"text rendering hint 6", [&](TGPGraphics& g) { return g.SetTextRenderingHint(static_cast<TextRenderingHint>(6)); },
         InvalidParameter},
        {"compositing quality 5", [&](TGPGraphics& g) { return g.SetCompositingQuality(5); }, InvalidParameter},
        {"clip combine mode 6",
         [&](TGPGraphics& g) { return g.SetClip(TGPRectF{0, 0, 5, 5}, static_cast<CombineMode>(6)); },
         InvalidParameter},
        {"picture in unit 7",
         [&](TGPGraphics& g) {
             return g.DrawImage(&picture, TGPRectF{0, 0, 4, 4}, 0, 0, 4, 4, static_cast<Unit_>(7), nullptr);
         },
         InvalidParameter},
        {"smoothing mode 5", [&](TGPGraphics& g) { return g.SetSmoothingMode(5); }, InvalidParameter},
    };
    for (const TCase& c : cases) {
        QImage surface(12, 12, QImage::Format_ARGB32_Premultiplied);
        surface.fill(Qt::white);
        {
            // The graphics object is new for each row, so a kept failure or a changed state cannot
            // reach the next one. Its block ends before the surface is examined.
            TGPGraphics graphics(surface);
            EXPECT_EQ(c.Call(graphics), c.Expected) << c.Name;
            EXPECT_EQ(graphics.GetLastStatus(), c.Expected) << c.Name;
            // A refused transform is not taken: a later fill lands where it would have.
            graphics.FillRectangle(&black, 20, 20, 4, 4);
        }
        // The last fill starts at (20, 20), off the 12 by 12 surface, so the surface stays white
        // only if neither the refused call nor that fill has marked it.
        EXPECT_TRUE(Blank(surface)) << c.Name;
    }

    // The objects' own enumerations: refused, kept once, nothing changed.
    struct TObjectCase {
        const char* Name;
        std::function<Status()> Call;
        std::function<Status()> LastStatus;
    };
    TGPFont pointFont(QStringLiteral("Arial"), 10);
    TGPMatrix matrix;
    const TObjectCase objectCases[] = {
        {"end cap 4", [&] { return pen.SetEndCap(static_cast<LineCap>(4)); }, nullptr},
        {"dash style -1", [&] { return pen.SetDashStyle(static_cast<DashStyle>(-1)); }, nullptr},
        {"gradient wrap mode 5", [&] { return gradient.SetWrapMode(static_cast<WrapMode>(5)); },
         [&] { return gradient.GetLastStatus(); }},
        {"gradient mode 4",
         [&] {
             return TGPLinearGradientBrush(TGPRectF{0, 0, 4, 4}, 0, 0, static_cast<LinearGradientMode>(4))
                 .GetLastStatus();
         },
         [] { return InvalidParameter; }},
        {"font unit 9", [&] { return TGPFont(QStringLiteral("Arial"), 10, 0, static_cast<Unit_>(9)).GetLastStatus(); },
         [] { return InvalidParameter; }},
        {"font of infinite size", [&] { return TGPFont(QStringLiteral("Arial"), kInfinity).GetLastStatus(); },
         [] { return InvalidParameter; }},
        {"line alignment 3", [&] { return format.SetLineAlignment(static_cast<StringAlignment>(3)); },
         [&] { return format.GetLastStatus(); }},
        {"trimming 6", [&] { return format.SetTrimming(static_cast<StringTrimming>(6)); },
         [&] { return format.GetLastStatus(); }},
        {"hotkey prefix 3", [&] { return format.SetHotkeyPrefix(static_cast<HotkeyPrefix>(3)); },
         [&] { return format.GetLastStatus(); }},
        {"matrix order 2", [&] { return matrix.Translate(1, 1, static_cast<MatrixOrder>(2)); },
         [&] { return matrix.GetLastStatus(); }},
        {"rotate-flip 8", [&] { return picture.RotateFlip(static_cast<RotateFlipType>(8)); },
         [&] { return picture.GetLastStatus(); }},
    };
    for (const TObjectCase& c : objectCases) {
        EXPECT_EQ(c.Call(), InvalidParameter) << c.Name;
        if (c.LastStatus) {
            EXPECT_EQ(c.LastStatus(), InvalidParameter) << c.Name;
        }
    }
    // What the refused calls tried to change still has its starting value: the dash style after
    // -1, the matrix after a translation in a wrong order, the trimming after 6.
    EXPECT_EQ(pen.GetDashStyle(), DashStyleSolid);
    EXPECT_TRUE(matrix.IsIdentity());
    EXPECT_EQ(format.GetTrimming(), StringTrimmingCharacter);
    // An ordinary font beside the refused ones, showing that a usual size and unit are accepted.
    EXPECT_EQ(pointFont.GetLastStatus(), Ok);
}

}  // namespace
}  // namespace qv8::gdiplus
