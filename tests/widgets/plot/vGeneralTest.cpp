/*
 * Checks the shared helpers of the plot widgets: colour arithmetic, number and time conversion,
 * paper sizes, rectangles, text drawing, gradients, key state and the search for a parent form.
 * Most tests call one free function and compare its result with a value worked out by hand. The
 * drawing tests paint into a QImage through a canvas and then look at pixels or at the rectangle
 * reported back. Printer and keyboard are replaced by small local classes, so the results do not
 * depend on the machine.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTabWidget>
#include <QWidget>

#include <limits>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/KeyState.h"
#include "qv8/platform/Text.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/base/vPrinterPaper.h"

namespace qv8::plot {
namespace {

TEST(vGeneralColorTest, ScaleColorWorksOnTheRawBytes) {
    // A positive factor divides each channel: 255 / 3 = 85. A factor of 0 gives black, and a
    // negative one multiplies by its size, so with -2 the 200 becomes 400 and is held at 255 while
    // 100 becomes 200.
    EXPECT_EQ(ScaleColor(clYellow, 3), RGB(85, 85, 0));
    EXPECT_EQ(ScaleColor(clYellow, 0), clBlack);
    EXPECT_EQ(ScaleColor(RGB(200, 100, 0), -2), RGB(255, 200, 0));
    // A system colour's index byte is scaled as it is, not resolved.
    EXPECT_EQ(ScaleColor(clBtnFace, 3), RGB(5, 0, 0));
}

TEST(vGeneralColorTest, OffsetColorResolvesAndClamps) {
    // The flag picks the direction. Adding 20 takes 250 to 270, held at 255; subtracting 20 takes
    // 10 to -10, held at 0.
    EXPECT_EQ(OffsetColor(RGB(250, 10, 100), 20, true), RGB(255, 30, 120));
    EXPECT_EQ(OffsetColor(RGB(250, 10, 100), 20, false), RGB(230, 0, 80));
    EXPECT_EQ(OffsetColor(clBtnFace, 0, true), ColorToRGB(clBtnFace));
}

TEST(vGeneralTest, DecimalPlaces) {
    struct TCase {
        double Span;
        int Places;
    };
    // The width of the range decides, not its position. Expected is 3 less the span's digits
    // before the point, floor(log10(span)) + 1: a span of 50 has two, giving 1, and 0.05 counts as
    // -1, giving 4. For 5000 the result would be -1 and is held at 0. A span of 0 has no logarithm
    // and gives 1.
    for (const TCase c : {TCase{50, 1}, {5, 2}, {0.5, 3}, {0.05, 4}, {0, 1}, {5000, 0}})
        EXPECT_EQ(GetDecimalPlaces(3, ipsSignificantDigits, 10, 10 + c.Span), c.Places) << c.Span;
    // With fixed decimal points the precision is the answer, whatever the span.
    EXPECT_EQ(GetDecimalPlaces(3, ipsFixedDecimalPoints, 0, 50), 3);
    EXPECT_EQ(GetDecimalPlaces(0, ipsSignificantDigits, 0, 50), 0);
}

TEST(vGeneralTest, TimeConversionsSaturate) {
    // Whole days plus a fraction of a day: 2 days, 3 hours, 4 minutes and 5.006 seconds. The
    // coarser units drop the rest, so hours give 2 * 24 + 3 = 51.
    const TDateTime t = 2.0 + (3 * 3600 + 4 * 60 + 5.006) / 86400.0;
    EXPECT_EQ(DateTimeToMilliseconds(t), 2 * 86400000 + 3 * 3600000 + 4 * 60000 + 5006);
    EXPECT_EQ(DateTimeToSeconds(t), 2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(DateTimeToMinutes(t), 2 * 1440 + 3 * 60 + 4);
    EXPECT_EQ(DateTimeToHours(t), 51);
    // Minutes overflow 32 bits from about 4,083 years on; hours never do
    // within the dates the clock knows, so a far larger value shows both.
    constexpr int kMax = std::numeric_limits<int>::max();
    // 1.6e6 days are 2,304,000,000 minutes, above the 32-bit limit of 2,147,483,647. Minutes then
    // give 10000, whereas the other units give the largest int.
    EXPECT_EQ(DateTimeToMinutes(1.6e6), 10000);
    EXPECT_EQ(DateTimeToSeconds(1.6e6), kMax);
    EXPECT_EQ(DateTimeToMilliseconds(1.6e6), kMax);
    EXPECT_EQ(DateTimeToHours(1e9), kMax);
    // No integer type holds this product, and converting such a double to an integer is undefined
    // in C++, so the limit has to be applied while the value is still a double.
    EXPECT_EQ(DateTimeToHours(1e300), kMax);
    // A negative day count ends at the upper limit too, not at zero or below.
    EXPECT_EQ(DateTimeToSeconds(-3), kMax);
    // Day counts whose millisecond product passes 64 bits.
    for (const double days : {2e11, 1e12, 1.2e12})
        EXPECT_EQ(DateTimeToMilliseconds(days), kMax) << days;
}

TEST(vGeneralTest, PaperSizes) {
    const QPointF a4 = GetPaperSizeInches(9);
    // 210 by 297 mm divided by 25.4 gives these inches, hence the tolerance.
    EXPECT_NEAR(a4.x(), 8.2677, 1e-4);
    EXPECT_NEAR(a4.y(), 11.6929, 1e-4);
    EXPECT_EQ(GetPaperSizeInches(4), QPointF(17, 11));
    EXPECT_EQ(GetPaperSizeInches(1), QPointF(8.5, 11));
    EXPECT_EQ(GetPaperSizeInches(69), QPointF(8.5, 11));
}

TEST(vGeneralTest, PrinterPaperAsksTwiceAndTurnsForLandscape) {
    struct TSource : TvPrinterSource {
        int Asked = 0;
        int Resets = 0;
        std::optional<TvPrinterDeviceMode> Answer;
        std::optional<TvPrinterDeviceMode> DeviceMode() override {
            ++Asked;
            // Gives nothing until the printer index has been reset, so the size read further down
            // proves that the helper makes that call.
            return Resets > 0 ? Answer : std::nullopt;
        }
        void ResetPrinterIndex() override { ++Resets; }
    } source;
    // Answer is empty here, so the second attempt fails as well. The exception comes after exactly
    // two questions, which rules out an endless retry.
    EXPECT_THROW(GetPrinterPaperSize(source), Exception);
    EXPECT_EQ(source.Asked, 2);
    // The second field marks landscape, which swaps the width and height of paper 9.
    source.Answer = TvPrinterDeviceMode{9, true};
    const QPointF landscape = GetPrinterPaperSize(source);
    EXPECT_NEAR(landscape.x(), 11.6929, 1e-4);
    EXPECT_NEAR(landscape.y(), 8.2677, 1e-4);
}

TEST(vGeneralTest, GeometryHelpers) {
    // The corners may come in either order; the smaller coordinate becomes left or top.
    EXPECT_EQ(NormalizeRect(5, 1, 2, 7), Rect(2, 1, 5, 7));
    // With the flag set, x and y change places first: 5, 1, 2, 7 turns into 1, 5, 7, 2 and is then
    // sorted into 1, 2, 7, 5.
    EXPECT_EQ(NormalizeRectXY(true, 5, 1, 2, 7), Rect(1, 2, 7, 5));
    EXPECT_EQ(PointSwapped(true, 1, 2), QPoint(2, 1));
}

TEST(vGeneralTest, TextFlagsMapOntoThePlatformFormat) {
    // Left and Top add no bits of their own. The no-prefix bit is there unless ShowPrefix is asked
    // for, so an ampersand is by default drawn as a plain character.
    EXPECT_EQ(PlatformTextFormat(TextFlags::Left | TextFlags::Top), DT_NOPREFIX);
    EXPECT_EQ(PlatformTextFormat(TextFlags::HCenter | TextFlags::VCenter | TextFlags::ShowPrefix),
              DT_CENTER | DT_VCENTER);
    EXPECT_EQ(PlatformTextFormat(TextFlags::CalcRect | TextFlags::WordBreak), DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
}

TEST(vGeneralTest, MultiLineWidthIsTheWidestLine) {
    QImage image(10, 10, QImage::Format_RGB32);
    TCanvas canvas(image);
    EXPECT_EQ(GetMultiLineTextWidth(canvas, "A\r\nBBB"), canvas.TextWidth("BBB"));
    // The empty line after a closing break must not change the width.
    EXPECT_EQ(GetMultiLineTextWidth(canvas, "BBB\r\n"), canvas.TextWidth("BBB"));
    EXPECT_EQ(GetMultiLineTextWidth(canvas, ""), 0);
    // A lone carriage return breaks the line too, giving two line heights.
    EXPECT_EQ(GetMultiLineTextHeight(canvas, "A\rB"), 2 * canvas.TextHeight("A"));
}

TEST(vGeneralTest, RotatedTextOccupiesItsTurnedBox) {
    QImage image(200, 200, QImage::Format_RGB32);
    TCanvas canvas(image);
    const int w = canvas.TextWidth("Label");
    const int h = canvas.TextHeight("Label");
    TRect occupied;
    DrawRotatedText(canvas, "Label", {0, 0, 100, 100}, occupied, clBtnFace, true, iahCenter, ira090);
    // The box is centred on (50, 50), and a quarter turn exchanges its sides. The halves are
    // integer divisions, so a height of 13 gives 44 to 56.
    EXPECT_EQ(occupied, Rect(50 - h / 2, 50 - w / 2, 50 + h / 2, 50 + w / 2));
    DrawRotatedText(canvas, "Label", {0, 0, 100, 100}, occupied, clBtnFace, true, iahCenter, ira180);
    EXPECT_EQ(occupied, Rect(50 - w / 2, 50 - h / 2, 50 + w / 2, 50 + h / 2));
    // The drawing turns the canvas font for the text and must turn it back, or later text on the
    // same canvas would come out rotated.
    EXPECT_EQ(canvas.Font().Orientation(), 0);
}

TEST(vGeneralTest, DisabledTextIsEtchedUnlessTheBackgroundIsBlack) {
    QImage plain(60, 20, QImage::Format_RGB32);
    plain.fill(Qt::black);
    QImage etched = plain;
    {
        TCanvas canvas(plain);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(clRed);
        TRect rect{0, 0, 60, 20};
        // The false asks for disabled text. On black it keeps the font's own red; on white it is
        // etched in other colours, and the canvas font has its red back afterwards.
        DrawTextWithFlags(canvas, "Hi", rect, clBlack, false, TextFlags::Left);
    }
    {
        TCanvas canvas(etched);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetColor(clRed);
        TRect rect{0, 0, 60, 20};
        DrawTextWithFlags(canvas, "Hi", rect, clWhite, false, TextFlags::Left);
        EXPECT_EQ(canvas.Font().Color(), clRed);
    }
    // White also has a high red channel, so green must be low as well. The margins allow for
    // softened glyph edges.
    const auto hasRed = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 50) return true;
        return false;
    };
    EXPECT_TRUE(hasRed(plain));
    EXPECT_FALSE(hasRed(etched));
}

TEST(vGeneralTest, GradientTopToBottomRunsFromStartToStop) {
    QImage image(100, 11, QImage::Format_RGB32);
    // Blue occurs nowhere in the gradient, so a pixel left unpainted would show.
    image.fill(Qt::blue);
    TCanvas canvas(image);
    GradientFill(canvas, {0, 0, 100, 11}, ifdTopBottom, RGB(0, 0, 0), RGB(200, 100, 0));
    // The canvas must let go of the image before the pixels are read.
    canvas.Release();
    EXPECT_EQ(image.pixel(50, 0), qRgb(0, 0, 0));
    // Row 5 of rows 0 to 10 lies halfway: 200 * 5 / 10 = 100 and 100 * 5 / 10 = 50. The last row
    // has the stop colour exactly.
    EXPECT_EQ(image.pixel(50, 5), qRgb(100, 50, 0));
    EXPECT_EQ(image.pixel(99, 10), qRgb(200, 100, 0));
}

TEST(vGeneralTest, KeyTestsAskTheKeyState) {
    struct TShiftHeld : TKeyState {
        bool IsKeyDown(int key) const override { return key == VK_SHIFT; }
    } shiftHeld;
    const TKeyStateOverride override(shiftHeld);
    EXPECT_TRUE(ShiftKeyDown());
    EXPECT_FALSE(ControlKeyDown());
}

TEST(vGeneralTest, OwnerFormAndPages) {
    QWidget form;
    auto* tabs = new QTabWidget(&form);
    auto* inner = new QWidget(tabs);
    // The search climbs past the tab widget to the topmost parent.
    EXPECT_EQ(FindOwnerForm(inner), &form);
    QWidget orphanParent;
    auto* child = new QWidget(&orphanParent);
    EXPECT_EQ(FindOwnerForm(child), &orphanParent);
    tabs->addTab(new QWidget, "a");
    tabs->addTab(new QWidget, "b");
    SetPageControlIndex(tabs, 1);
    EXPECT_EQ(GetPageControlIndex(tabs), 1);
    // Only pages 0 and 1 exist; an index past the end is ignored and the current page stays.
    SetPageControlIndex(tabs, 2);
    EXPECT_EQ(GetPageControlIndex(tabs), 1);
}

}  // namespace
}  // namespace qv8::plot
