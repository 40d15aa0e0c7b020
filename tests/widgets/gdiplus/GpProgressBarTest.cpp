/*
 * Checks the progress bar both as a drawing routine and as a control. For the drawing, Gauge
 * paints a TGaugeSettings value into an image and Runs turns one pixel row into pairs of start and
 * length, so block layout is compared as numbers. For the control, CountingBar counts repaint
 * requests while the setters change limits and position, and GaugeText gives the text that the
 * control's current Settings() would show.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <limits>
#include <string>
#include <vector>

#include "GdipWidgetTestSupport.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"

namespace qv8::gdiplus {
namespace {

// A bar that counts its direct repaints.
class CountingBar : public TGpProgressBar {
public:
    int Paints = 0;

protected:
    // Draws nothing, so the count holds just the repaints asked for through this virtual call.
    void PaintNow() override { ++Paints; }
};

QImage Gauge(const TGaugeSettings& settings, int width = 431, int height = 41) {
    QImage image(width, height, QImage::Format_RGB32);
    // Runs takes anything but white for filled, so an area the gauge failed to paint would show up
    // as a false run.
    image.fill(Qt::black);
    TCanvas canvas(image);
    RenderGauge(canvas, Rect(0, 0, width, height), settings);
    return image;
}

// Runs of pixels that are not the background along row y, inside the frame.
std::vector<std::pair<int, int>> Runs(const QImage& image, int y) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    // The first and last columns belong to the frame and would otherwise count as filled.
    for (int x = 1; x < image.width() - 1; ++x) {
        const bool filled = PixelColor(image, x, y) != clWhite;
        if (filled && start < 0) start = x;
        if (!filled && start >= 0) {
            runs.emplace_back(start, x - start);
            start = -1;
        }
    }
    // A run that touches the frame meets no background pixel to end it, so it is closed here. With
    // a width of 431 and a start of 425 its length is 431 - 1 - 425 = 5.
    if (start >= 0) runs.emplace_back(start, image.width() - 1 - start);
    return runs;
}

TEST(GpProgressBarBlocks, FullBarOfTheProgressWindow) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Percentage = 100;
    const auto runs = Runs(Gauge(settings), 20);
    // Blocks are 7 pixels wide with gaps of 2, so they start every 9 pixels: the 47th at 2 + 9 *
    // 46 = 416 and the 48th at 425, where the frame at column 430 cuts it to 5.
    ASSERT_EQ(runs.size(), 48u);
    for (std::size_t i = 0; i < 47; ++i) {
        EXPECT_EQ(runs[i].first, 2 + 9 * static_cast<int>(i));
        EXPECT_EQ(runs[i].second, 7);
    }
    EXPECT_EQ(runs.back(), std::make_pair(425, 5));
}

TEST(GpProgressBarBlocks, VerticalBarFillsFromTheBottom) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Orientation = TGaugeOrientation::goVertical;
    settings.Percentage = 100;
    const QImage image = Gauge(settings, 41, 431).transformed(QTransform().rotate(90));
    // Rotated a quarter turn clockwise, the bottom of the bar is at the left.
    const auto runs = Runs(image, 20);
    ASSERT_EQ(runs.size(), 48u);
    EXPECT_EQ(runs.front(), std::make_pair(2, 7));
    EXPECT_EQ(runs[46], std::make_pair(416, 7));
    // One pixel shorter than in the horizontal bar: this block ends at column 428, leaving one
    // background pixel before the frame.
    EXPECT_EQ(runs.back(), std::make_pair(425, 4));
}

struct LengthCase {
    std::string Name;
    int Percentage;
    std::vector<std::pair<int, int>> Blocks;
};

class GpProgressBarShortFill : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GpProgressBarShortFill, Blocks) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Percentage = GetParam().Percentage;
    EXPECT_EQ(Runs(Gauge(settings, 102, 20), 10), GetParam().Blocks);  // inner length 100
}

// One per cent is one pixel here, and a fill of N pixels reaches column N. Column 1 stays blank,
// so 12 gives columns 2 to 8 and, after the gap, 11 and 12, while a fill of 1 has nothing to show.
INSTANTIATE_TEST_SUITE_P(Cases, GpProgressBarShortFill,
                         ::testing::Values(LengthCase{"OnePixelDrawsNothing", 1, {}},
                                         LengthCase{"FivePixelsOneBlockOfFour", 5, {{2, 4}}},
                                         LengthCase{"TwelvePixels", 12, {{2, 7}, {11, 2}}},
                                         LengthCase{"FourteenPixels", 14, {{2, 7}, {11, 4}}}),
                         CaseName());

struct LevelCase {
    std::string Name;
    int Percentage;
    // TColor holds red in its lowest byte, so 0x0000FF is red and 0x00FFFF is yellow.
    TColor Saturated;
};

class GpProgressBarLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GpProgressBarLevels, ColourOfTheLevelReached) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Percentage = GetParam().Percentage;
    // The middle row starts the lower gradient half in the saturated colour.
    EXPECT_EQ(PixelColor(Gauge(settings), 5, 20), GetParam().Saturated);
}

// The colour of the whole fill changes on reaching 70, 90 and 100; 69 and 99 are the last values
// before a change.
INSTANTIATE_TEST_SUITE_P(Cases, GpProgressBarLevels,
                         ::testing::Values(LevelCase{"Below70", 69, 0x00FF00}, LevelCase{"At70", 70, 0x00FFFF},
                                         LevelCase{"At90", 90, 0x53A9FF}, LevelCase{"At99", 99, 0x53A9FF},
                                         LevelCase{"At100", 100, 0x0000FF}),
                         CaseName());

TEST(GpProgressBarBlocks, RoundedCornersAreKeyColoured) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    const QImage image = Gauge(settings);
    // In a picture of 431 by 41, (0, 40) is the bottom left corner, (0, 20) the left frame at half
    // height and (215, 1) the first row inside the frame.
    EXPECT_EQ(PixelColor(image, 0, 40), clFuchsia);
    EXPECT_EQ(PixelColor(image, 0, 20), 0x808080u);
    EXPECT_EQ(PixelColor(image, 215, 1), clWhite);
}

TEST(GpProgressBarBlocks, StackedSegmentsTakeTheirZoneColours) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Stacked = true;
    settings.ShowGradient = false;
    settings.Percentage = 100;
    const QImage image = Gauge(settings, 102, 20);
    // Unlike the plain bar, which takes one colour for its level, a stacked bar keeps each zone's
    // colour even at 100. With an inner length of 100 the columns read as percentages: 40, 80 and
    // 95.
    EXPECT_EQ(PixelColor(image, 40, 10), 0x00FF00u);
    EXPECT_EQ(PixelColor(image, 80, 10), 0x00FFFFu);
    EXPECT_EQ(PixelColor(image, 95, 10), 0x53A9FFu);
}

TEST(GpProgressBarValue, RepaintsOnlyWhenTheShownValueChanges) {
    CountingBar bar;
    // One per cent is 10 positions here, and the percentage is rounded: 14 shows as 1, while 15,
    // 16 and 20 show as 2. Position 20 still repaints, being a multiple of 10.
    bar.SetMax(1000);
    bar.SetPosition(14);
    bar.Paints = 0;
    bar.SetPosition(15);  // 1 % to 2 %
    EXPECT_EQ(bar.Paints, 1);
    bar.SetPosition(16);  // still 2 %, same unit
    EXPECT_EQ(bar.Paints, 1);
    bar.SetPosition(20);  // a multiple of the unit
    EXPECT_EQ(bar.Paints, 2);
}

TEST(GpProgressBarValue, SmallRangesRepaintEveryStep) {
    CountingBar bar;
    bar.SetMax(9);
    bar.Paints = 0;
    // Ten calls, 0 to 9, give ten repaints, the one for 0 included.
    for (int i = 0; i <= 9; ++i) bar.SetPosition(i);
    EXPECT_EQ(bar.Paints, 10);
}

TEST(GpProgressBarValue, PercentageCountsFromMin) {
    CountingBar bar;
    bar.SetMin(50);
    bar.SetMax(150);
    bar.SetPosition(100);
    EXPECT_EQ(bar.Percentage(), 50);
    bar.SetPosition(150);
    EXPECT_EQ(bar.Percentage(), 100);
}

TEST(GpProgressBarValue, WholeIntRangeDoesNotOverflow) {
    CountingBar bar;
    bar.SetMin(std::numeric_limits<int>::min());
    bar.SetMax(std::numeric_limits<int>::max());
    // The range is 4294967295 long, more than an int can hold, so the differences need a wider
    // type. Zero lies just past the middle and rounds to 50.
    bar.SetPosition(0);
    EXPECT_EQ(bar.Percentage(), 50);
    bar.SetPosition(std::numeric_limits<int>::max());
    EXPECT_EQ(bar.Percentage(), 100);
}

TEST(GpProgressBarValue, OutOfRangeIsStoredClampedAndRepainted) {
    CountingBar bar;
    bar.SetMax(9);
    bar.SetPosition(4);
    bar.Paints = 0;
    // Stored as 9, so the percentage is 100 and not 133.
    bar.SetPosition(12);
    EXPECT_EQ(bar.Position(), 9);
    EXPECT_EQ(bar.Percentage(), 100);
    EXPECT_EQ(bar.Paints, 1);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Paints, 2);
}

TEST(GpProgressBarValue, MaxBelowMinStoresMin) {
    CountingBar bar;
    bar.SetMin(10);
    bar.SetMax(5);
    // When the limits cross, Min wins over Max, and the percentage is 0 rather than a negative
    // share.
    bar.SetPosition(7);
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(bar.Percentage(), 0);
}

// The stored Position always lies in the range, also after the range
// moves: a new Max below it or a new Min above it takes it along.
TEST(GpProgressBarValue, NewLimitsClampTheStoredPosition) {
    TGpProgressBar bar;
    bar.SetPosition(80);
    bar.SetMax(50);
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_EQ(bar.Percentage(), 100);
    bar.SetPosition(10);
    bar.SetMin(30);
    EXPECT_EQ(bar.Position(), 30);
    EXPECT_EQ(bar.Percentage(), 0);
    bar.SetMax(20);
    EXPECT_EQ(bar.Position(), 30);  // Max below Min stores Min
    // Widening the range again does not bring back a position that an earlier limit cut off.
    bar.SetMax(100);
    EXPECT_EQ(bar.Position(), 30);
}

// A disabled bar shows its level in greys and its text in the grey text
// colour; enabling it brings the colours back.
TEST(GpProgressBarDisabled, GreysTheFillAndTheText) {
    TGpProgressBar bar;
    bar.resize(200, 30);
    bar.SetShowPosition(false);
    bar.SetCompletionSmooth(true);
    bar.SetPosition(50);
    // Pixel (20, 8) lies well inside the fill, which covers about the left 100 of the 200 pixels.
    const auto fill = [&bar] { return PixelColor(RenderOnWhite(bar), 20, 8); };
    const TColor enabled = fill();
    // The enabled fill must be a real colour, or the grey check below would prove nothing.
    EXPECT_NE(GetRValue(enabled), GetGValue(enabled));
    EXPECT_EQ(bar.Settings().Font.Color(), bar.Font().Color());

    bar.setEnabled(false);
    const TColor disabled = fill();
    EXPECT_EQ(GetRValue(disabled), GetGValue(disabled));
    EXPECT_EQ(GetGValue(disabled), GetBValue(disabled));
    // White has equal channels too, so an unpainted bar would otherwise pass as grey.
    EXPECT_NE(disabled, clWhite);
    EXPECT_EQ(bar.Settings().Font.Color(), clGrayText);
    bar.setEnabled(true);
    EXPECT_EQ(fill(), enabled);
}

TEST(GpProgressBarValue, EqualLimitsShowZero) {
    TGpProgressBar bar;
    // Max now equals the default Min of 0, so the range has no length to divide by.
    bar.SetMax(0);
    bar.SetPosition(0);
    EXPECT_EQ(bar.Percentage(), 0);
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("0%"));
}

TEST(GpProgressBarText, FormatsSafely) {
    TGpProgressBar bar;
    bar.SetMax(9);
    bar.SetPosition(3);
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("33%"));
    bar.SetShowPercentage(false);
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("3"));
    bar.SetFormat(QStringLiteral("%d of %d"));
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("3 of 9"));
    // The format is not handled as in printf: the first two %d take the position and Max, while %s
    // and a third %d stay as plain text.
    bar.SetFormat(QStringLiteral("%s %d %d %d"));
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("%s 3 9 %d"));
}

TEST(GpProgressBarInfinite, WindowRunsToAndFro) {
    TGpProgressBar bar;
    // The timer runs only when both Infinite and Animated are set.
    bar.SetInfinite(true);
    EXPECT_FALSE(bar.InfiniteTimer()->isActive());
    bar.SetAnimated(true);
    EXPECT_TRUE(bar.InfiniteTimer()->isActive());
    EXPECT_EQ(bar.InfiniteTimer()->interval(), 50);
    // Ticks are made by hand and no event loop runs, so the timer adds none. The first lands on 0,
    // 25 more steps of 4 reach 100, and the next turns back to 96.
    bar.InfiniteTimerTick();
    EXPECT_EQ(bar.InfinitePos(), 0);
    for (int i = 0; i < 25; ++i) bar.InfiniteTimerTick();
    EXPECT_EQ(bar.InfinitePos(), 100);
    bar.InfiniteTimerTick();
    EXPECT_EQ(bar.InfinitePos(), 96);
    // The text does not follow the moving window, which is at 96 here.
    EXPECT_EQ(GaugeText(bar.Settings()), QStringLiteral("100%"));
    bar.SetInfinite(false);
    EXPECT_FALSE(bar.InfiniteTimer()->isActive());
}

}  // namespace
}  // namespace qv8::gdiplus
