/*
 * Checks what the track bar draws by painting into an in-memory image and reading single pixels
 * back. The first tests call the drawing helpers directly on a canvas: colour blending, stepped
 * gradients and each thumb shape. The later ones configure a whole bar, paint it through
 * RenderOnWhite, and sample points whose colour follows from the bar's own rectangles. Most
 * expected values are exact, so a change of one pixel or one rounding step in the drawing code
 * shows up here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>
#include <utility>

#include "GdipWidgetTestSupport.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarDrawing.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

namespace qv8::gdiplus {
namespace {

// A QImage of a given size starts with undefined pixels, so the fill is what makes "still white"
// mean "nothing was drawn here".
QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The third argument is the percentage of the first colour. Black over white at 10 leaves 90
// percent of 255, which is 229.5 and rounds up to 230. The value 150 gives the same result as 100,
// so percentages above the range are clamped instead of overshooting the channel.
TEST(TrackBarDrawing, BlendColor) {
    EXPECT_EQ(BlendColor(clBlack, clWhite, 10), RGB(230, 230, 230));
    EXPECT_EQ(BlendColor(clRed, clBlue, 100), clRed);
    EXPECT_EQ(BlendColor(clRed, clBlue, 0), clBlue);
    EXPECT_EQ(BlendColor(clRed, clBlue, 150), clRed);
}

// Covers the band layout and colours of the stepped gradient, and a step count of zero. With three
// steps each band moves by 255 / 3 = 85, giving red values of 0, 85 and 170. The end colour itself
// is not reached: the last band stays at 170.
TEST(TrackBarDrawing, StepGradientBands) {
    QImage image = WhiteImage(40, 4);
    {
        // The inner block destroys the canvas before any pixel is read, so the checks look at
        // finished drawing. The other drawing tests use the same pattern.
        TCanvas canvas(image);
        DrawStepGradient(canvas, clBlack, RGB(255, 0, 0), true, Rect(0, 0, 31, 4), 3);
    }
    // Three bands of 11 pixels starting at 0, 10 and 20; each later band
    // covers the last pixel of the one before.
    EXPECT_EQ(PixelColor(image, 0, 1), clBlack);
    EXPECT_EQ(PixelColor(image, 9, 1), clBlack);
    EXPECT_EQ(PixelColor(image, 10, 1), RGB(85, 0, 0));
    EXPECT_EQ(PixelColor(image, 20, 1), RGB(170, 0, 0));
    EXPECT_EQ(PixelColor(image, 30, 1), RGB(170, 0, 0));
    // The rectangle's right edge of 31 is exclusive: the third band ends at pixel 30, and the
    // extra pixel of band width must not spill over it.
    EXPECT_EQ(PixelColor(image, 31, 1), clWhite);

    QImage single = WhiteImage(10, 10);
    {
        TCanvas canvas(single);
        // Zero steps must neither divide by zero nor leave the area blank. The area is filled with
        // the start colour, which is why a point near the far end is still red.
        DrawStepGradient(canvas, clRed, clBlue, false, Rect(0, 0, 10, 10), 0);
    }
    EXPECT_EQ(PixelColor(single, 5, 8), clRed);
}

// The gradient runs from the first colour to the second in the left half and back again in the
// right half. Each half has 50 steps of 255 / 50 = 5.1, so pixel 98 at 5 is one step short of
// black, while pixel 48 is close to white.
TEST(TrackBarDrawing, InOutGradientTurnsAtTheMiddle) {
    QImage image = WhiteImage(100, 2);
    {
        TCanvas canvas(image);
        DrawGradient(canvas, clBlack, clWhite, TGradientDirection::gdHorizontalInOut, Rect(0, 0, 100, 2), 50);
    }
    EXPECT_EQ(PixelColor(image, 0, 0), clBlack);
    EXPECT_GT(GetRValue(PixelColor(image, 48, 0)), 240);
    EXPECT_EQ(PixelColor(image, 98, 0), RGB(5, 5, 5));
}

// One row of the shape table. Name becomes part of the test's name, and Drawn is false for
// combinations of shape and style that are expected to leave the canvas untouched.
struct ShapeCase {
    std::string Name;
    TThumbShape Shape;
    TThumbStyle Style;
    bool Drawn;
};

class TrackBarThumbShapes : public ::testing::TestWithParam<ShapeCase> {};

// Pixels that still have this colour count as untouched, so it must stay different from every
// colour the thumb shapes draw with.
constexpr TColor kBackdrop = RGB(255, 0, 255);

// Draws one shape in both orientations and sorts every changed pixel into inside or outside the
// thumb's area. A shape must not paint outside, and must either cover a real part of the area or,
// for the undrawn combinations, change nothing.
TEST_P(TrackBarThumbShapes, DrawsInsideTheThumbOnly) {
    TTrackBarThumb thumb;
    thumb.SetShape(GetParam().Shape);
    thumb.SetStyle(GetParam().Style);
    const TRect rect = Rect(10, 5, 26, 34);
    for (const bool vertical : {true, false}) {
        // The horizontal area is the vertical one with its axes swapped: 16 x 29 becomes 29 x 16.
        // Both leave at least five pixels of backdrop on each side of the 44 x 44 image, so stray
        // drawing has somewhere to show.
        const TRect area = vertical ? rect : Rect(5, 10, 34, 26);
        // On a colour no shape uses, so that the white highlight shows too.
        QImage image(44, 44, QImage::Format_RGB32);
        image.fill(ToQColor(kBackdrop));
        {
            TCanvas canvas(image);
            const TPartColors colors{thumb.BorderColor(), thumb.Color(), thumb.ColorTo(), thumb.ColorMirror(),
                                     thumb.ColorMirrorTo()};
            DrawThumbShape(canvas, thumb, area, vertical, TTickMark::tmBottomRight, colors);
        }
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (PixelColor(image, x, y) == kBackdrop) continue;
                // One pixel of overhang is accepted on each side, so for the vertical area columns
                // 9 to 26 and rows 4 to 34 count as inside.
                if (area.Inflated(1, 1).Contains(x, y)) {
                    ++inside;
                } else {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << (vertical ? "vertical" : "horizontal");
        if (GetParam().Drawn) {
            // The area holds 16 * 29 = 464 pixels. More than 40 rules out a few stray dots but
            // also lets the thin line shape pass.
            EXPECT_GT(inside, 40) << (vertical ? "vertical" : "horizontal");
            const int cx = area.Left + area.Width() / 2;
            const int cy = area.Top + area.Height() / 2;
            EXPECT_NE(PixelColor(image, cx, cy), kBackdrop) << (vertical ? "vertical" : "horizontal");
        } else {
            EXPECT_EQ(inside, 0);
        }
    }
}

// The custom style does not behave alike for all shapes: the rectangle and the line draw nothing
// with it, while the pointer and the round thumb still appear. Change Drawn along with the drawing
// code if that split moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBarThumbShapes,
    ::testing::Values(ShapeCase{"Pointer", TThumbShape::tsPointer, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"PointerCustom", TThumbShape::tsPointer, TThumbStyle::tstCustom, true},
                    ShapeCase{"Rectangle", TThumbShape::tsRectangle, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"RectangleCustom", TThumbShape::tsRectangle, TThumbStyle::tstCustom, false},
                    ShapeCase{"RoundRect", TThumbShape::tsRoundRect, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"Round", TThumbShape::tsRound, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"RoundCustom", TThumbShape::tsRound, TThumbStyle::tstCustom, true},
                    ShapeCase{"Line", TThumbShape::tsLine, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"LineCustom", TThumbShape::tsLine, TThumbStyle::tstCustom, false},
                    ShapeCase{"PointerLeftUp", TThumbShape::tsPointerLeftUp, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"PointerRightUp", TThumbShape::tsPointerRightUp, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"Triangle", TThumbShape::tsTriangle, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"TriangleLeft", TThumbShape::tsTriangleLeft, TThumbStyle::tstOffice2007, true},
                    ShapeCase{"TriangleRight", TThumbShape::tsTriangleRight, TThumbStyle::tstOffice2007, true}),
    CaseName());

// The groove is 20 pixels high, so each of its twenty bands is one row and steps by 255 / 20 =
// 12.75. Row 14 is 255 - 12.75, rounded to 242, and the last row, 32, is 255 - 19 * 12.75, rounded
// to 13. Row 33 is the exclusive bottom edge and stays white. The border is switched off because
// it would cover the first and last band.
TEST(TrackBarPaint, GrooveIsASteppedGradient) {
    TGpTrackBar bar;
    bar.resize(150, 40);
    bar.TickMark().SetStyle(TTickStyle::tsNone);
    bar.Slider().SetSize(20);
    bar.Slider().SetBorderColor(clNone);
    bar.Slider().SetDirection(TGradientDirection::gdVertical);
    bar.Thumb().SetShowAtMinMax(false);  // keep the thumb off the groove at Min
    const QImage image = RenderOnWhite(bar);
    const TRect slider = bar.GetSliderRect();
    // The pixel rows below are fixed numbers that hold for this rectangle alone, so the test stops
    // here if the layout differs.
    ASSERT_EQ(slider, Rect(3, 13, 147, 33));
    // Twenty bands of one pixel from white toward black, down the groove.
    EXPECT_EQ(PixelColor(image, 60, 13), clWhite);
    EXPECT_EQ(PixelColor(image, 60, 14), RGB(242, 242, 242));
    for (int y = 15; y <= 32; ++y) EXPECT_LE(GetRValue(PixelColor(image, 60, y)), GetRValue(PixelColor(image, 60, y - 1)));
    EXPECT_EQ(PixelColor(image, 60, 32), RGB(13, 13, 13));
    EXPECT_EQ(PixelColor(image, 60, 33), clWhite);
}

// The part of the groove from Min up to the thumb takes the completed colour and the rest keeps
// the groove colour. At position 50 the split lies between columns 20 and 130, so one picture
// shows both colours.
TEST(TrackBarPaint, CompletedPartFollowsTheThumb) {
    TGpTrackBar bar;
    bar.resize(150, 40);
    bar.TickMark().SetStyle(TTickStyle::tsNone);
    bar.Slider().SetSize(6);
    bar.Slider().SetBorderColor(clNone);
    bar.Slider().SetColor(clBlue);
    bar.Slider().SetColorTo(clNone);
    bar.Slider().SetColorCompleted(clRed);
    bar.Thumb().SetSize(0);  // no thumb over the groove
    bar.SetMax(100);
    bar.SetPosition(0);
    QImage image = RenderOnWhite(bar);
    EXPECT_EQ(PixelColor(image, 20, 15), clBlue);
    bar.SetPosition(100);
    image = RenderOnWhite(bar);
    EXPECT_EQ(PixelColor(image, 140, 15), clRed);
    bar.SetPosition(50);
    image = RenderOnWhite(bar);
    EXPECT_EQ(PixelColor(image, 20, 15), clRed);
    EXPECT_EQ(PixelColor(image, 130, 15), clBlue);
}

// The dots alternate along each edge and do not follow one checkerboard. On the top edge the black
// dots have an even x + y, as at (148, 0), but on the right edge (149, 12) is black although its
// sum is 161. Keep the per-edge phase when changing how the frame is drawn.
TEST(TrackBarPaint, FocusFrameIsDotted) {
    QWidget window;
    window.resize(200, 200);
    TGpTrackBar bar(&window);
    bar.resize(150, 26);
    bar.SetShowFocus(true);
    window.show();
    window.activateWindow();
    bar.setFocus();
    // Focus arrives through the event loop after the window becomes active, so events are pumped
    // for at most 50 rounds. If focus still has not come, the assertion below ends the test before
    // it reads pixels of a frame that is not there.
    for (int i = 0; i < 50 && !bar.hasFocus(); ++i) QApplication::processEvents();
    ASSERT_TRUE(bar.hasFocus());
    const QImage image = RenderOnWhite(bar);
    EXPECT_EQ(PixelColor(image, 0, 0), clBlack);
    EXPECT_EQ(PixelColor(image, 1, 0), clWhite);
    EXPECT_EQ(PixelColor(image, 2, 0), clBlack);
    EXPECT_EQ(PixelColor(image, 148, 0), clBlack);
    EXPECT_EQ(PixelColor(image, 149, 12), clBlack);
    EXPECT_EQ(PixelColor(image, 149, 13), clWhite);
    EXPECT_EQ(PixelColor(image, 0, 25), clBlack);
    EXPECT_EQ(PixelColor(image, 0, 24), clWhite);
    bar.clearFocus();
    const QImage unfocused = RenderOnWhite(bar);
    EXPECT_EQ(PixelColor(unfocused, 0, 0), clWhite);
}

// One red 5 x 5 picture for every tick.
std::unique_ptr<TGpImageList> RedTickImages() {
    // The caller owns the list. The bar is handed a plain pointer, so the list has to be kept
    // alive for as long as its pictures should be painted.
    auto images = std::make_unique<TGpImageList>(5, 5);
    QImage red(5, 5, QImage::Format_RGB32);
    red.fill(Qt::red);
    images->Add(red);
    return images;
}

// Each tick from 0 to 4 must show the red picture instead of a line, a disabled bar must show it
// in grey, and destroying the list must clear the bar's pointer to it.
TEST(TrackBarPaint, TickImagesReplaceTheLines) {
    TGpTrackBar bar;
    bar.resize(150, 40);
    bar.SetMax(4);
    // The position is at Min here, so a visible thumb could cover the first tick.
    bar.Thumb().SetShowAtMinMax(false);
    auto images = RedTickImages();
    bar.SetTickImages(images.get());
    const TRect band = bar.GetBottomRightTickRect();
    const int travel = bar.Travel();
    QImage image = RenderOnWhite(bar);
    for (int value = 0; value <= 4; ++value) {
        // Multiplying before dividing keeps the last tick exact. With a travel of 130, 4 * 130 / 4
        // is 130, while 4 * (130 / 4) would end at 128.
        const int x = band.Left + value * travel / 4;
        EXPECT_EQ(PixelColor(image, x, band.Bottom - 3), clRed) << value;
    }
    bar.setEnabled(false);
    image = RenderOnWhite(bar);
    const TColor grey = PixelColor(image, band.Left, band.Bottom - 3);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    // The bar must notice that the list is gone; otherwise its next paint would use a dangling
    // pointer.
    images.reset();
    EXPECT_EQ(bar.TickImages(), nullptr);
}

// Ticks run from Min at the track's start to Max at its end, whichever of
// the two is larger.
TEST(TrackBarPaint, TicksRunBetweenTheBoundsInEitherOrder) {
    for (const auto& [min, max] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-2, 2}, std::pair{2, -2}}) {
        TGpTrackBar bar;
        bar.resize(150, 40);
        // Max is set on both sides of Min so that the pair ends as listed even if setting one
        // bound moves the other. The assertions confirm it before anything is painted.
        bar.SetMax(max);
        bar.SetMin(min);
        bar.SetMax(max);
        ASSERT_EQ(bar.Min(), min);
        ASSERT_EQ(bar.Max(), max);
        bar.Thumb().SetShowAtMinMax(false);
        bar.SetPosition(min);
        // The list is declared after the bar and so is destroyed first in each round. This relies
        // on the bar dropping its pointer, which the previous test checks.
        auto images = RedTickImages();
        bar.SetTickImages(images.get());
        const TRect band = bar.GetBottomRightTickRect();
        const QImage image = RenderOnWhite(bar);
        for (int step = 0; step <= 4; ++step) {
            const int x = band.Left + step * bar.Travel() / 4;
            EXPECT_EQ(PixelColor(image, x, band.Bottom - 3), clRed) << min << ".." << max << " tick " << step;
        }
    }
}

// Without pictures a disabled thumb is drawn in flat greys, quieter than
// the enabled one, not as a black block.
TEST(TrackBarPaint, DisabledThumbWithoutPicturesIsGrey) {
    TGpTrackBar bar;
    bar.SetMax(100);
    bar.SetPosition(50);
    const TRect thumb = bar.GetThumbRect();
    const int x = thumb.Left + thumb.Width() / 2;
    const int y = thumb.Top + thumb.Height() / 3;
    bar.setEnabled(false);
    const TColor disabled = PixelColor(RenderOnWhite(bar), x, y);
    EXPECT_EQ(GetRValue(disabled), GetGValue(disabled));
    EXPECT_EQ(GetGValue(disabled), GetBValue(disabled));
    // Equal channels alone would also accept black, so the brightness needs its own lower limit.
    EXPECT_GT(GetRValue(disabled), 0xC0);
}

// The stock pictures replace the drawn thumb. The same body pixel is sampled before and after
// disabling, at a place taken from the thumb's rectangle, so a difference means another picture or
// a changed rendering, not a moved thumb.
TEST(TrackBarPaint, ThumbPictureFollowsTheState) {
    TGpTrackBar bar;
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.resize(26, 167);
    bar.Slider().SetSize(3);
    bar.TickMark().SetStyle(TTickStyle::tsNone);
    LoadStockThumbPictures(bar.Thumb(), TTrackBarOrientation::trVertical, true);
    bar.Loaded();
    bar.SetMax(100);
    bar.SetPosition(50);
    const TRect thumb = bar.GetThumbRect();
    const QImage normal = RenderOnWhite(bar);
    // The key-coloured corner is left out, the body drawn.
    EXPECT_EQ(PixelColor(normal, thumb.Left, thumb.Bottom - 1), clWhite);
    EXPECT_NE(PixelColor(normal, thumb.Left + 8, thumb.Top + 5), clWhite);
    bar.setEnabled(false);
    const QImage disabled = RenderOnWhite(bar);
    EXPECT_NE(PixelColor(disabled, thumb.Left + 8, thumb.Top + 5), PixelColor(normal, thumb.Left + 8, thumb.Top + 5));
}

}  // namespace
}  // namespace qv8::gdiplus
