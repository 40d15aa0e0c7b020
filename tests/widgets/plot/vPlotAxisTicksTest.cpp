/*
 * Checks where an axis puts its ticks, which step it picks, how much room it asks for and what it
 * draws. Most tests size a vertical axis in label heights, so that the number of labels that fit
 * is known, then run CalculateTicks and read the tick list and increments it leaves behind. Tick
 * and increment checks therefore describe the latest computation, not the current settings. The
 * drawing tests paint onto a small image and inspect single pixels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "FakePlotHost.h"
#include "qv8/platform/DateTimeText.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;
using Positions = std::vector<double>;

class vPlotAxisTicksTest : public ::testing::Test {
protected:
    // A vertical axis with room for exactly `intervals` labels: with no
    // separation the label pitch is the height of "0".
    std::unique_ptr<TvPlotYAxis> AxisWithRoomFor(int intervals, double min, double span) {
        // The font is selected on the canvas before the height of "0" is taken, since the measure
        // depends on it. The drawing height then holds the wanted number of labels whatever font
        // the platform supplies.
        auto axis = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        axis->SetLabelSeparation(0);
        axis->SetMinSpan(min, span);
        TCanvas& canvas = FHost.MeasureCanvas();
        canvas.Font() = axis->LabelsFont();
        axis->SetDrawRect({0, 0, 40, intervals * canvas.TextHeight("0")});
        return axis;
    }

    // Recomputes the ticks on each call, then returns the positions of the shown ticks of one type
    // in list order. Some tests call it just for that computation and drop the result.
    Positions Ticks(TvPlotAxis& axis, TvPlotTickType type) {
        axis.CalculateTicks(FHost.MeasureCanvas());
        Positions positions;
        for (int i = 0; i < axis.TickListCount(); ++i)
            if (axis.Tick(i).TickType == type && axis.Tick(i).Show) positions.push_back(axis.Tick(i).Position);
        return positions;
    }

    TFakePlotHost FHost;
};

// Step 10 needs 10 intervals for a span of 100, which fits room for 11. With room for 8 it does
// not, so the step becomes 20 with 5 intervals. The one minor tick halves the major step to 5.
TEST_F(vPlotAxisTicksTest, DecimalStepsFitTheRoom) {
    auto axis = AxisWithRoomFor(11, 0, 100);
    EXPECT_EQ(Ticks(*axis, ipttMajor), (Positions{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(Ticks(*axis, ipttMinor), (Positions{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    EXPECT_EQ(axis->MajorIncrement(), 10);
    EXPECT_EQ(axis->MinorIncrement(), 5);
    EXPECT_EQ(axis->Tick(0).Text, "0");
    axis->SetMinorCount(0);
    EXPECT_EQ(Ticks(*axis, ipttMajor).size(), 11u);
    EXPECT_TRUE(Ticks(*axis, ipttMinor).empty());

    auto narrow = AxisWithRoomFor(8, 0, 100);
    EXPECT_EQ(Ticks(*narrow, ipttMajor), (Positions{0, 20, 40, 60, 80, 100}));
}

// A desired step is used only if its intervals fit: 1 would need 100, so the automatic 10 returns,
// while 25 needs 4 and is taken. A negative one is stored as 0.
TEST_F(vPlotAxisTicksTest, DesiredIncrementAndStart) {
    auto axis = AxisWithRoomFor(11, 0, 100);
    axis->SetDesiredIncrement(1);  // 100 intervals do not fit
    EXPECT_EQ(Ticks(*axis, ipttMajor).size(), 11u);
    axis->SetDesiredIncrement(25);
    EXPECT_EQ(Ticks(*axis, ipttMajor), (Positions{0, 25, 50, 75, 100}));
    axis->SetDesiredIncrement(-3);
    EXPECT_EQ(axis->DesiredIncrement(), 0);

    // The desired start fixes the grid, not the first tick: ticks run from it in both directions.
    // Start 10 on the range -40..20 gives multiples of 10, and start 5 moves them to -35, -25 and
    // so on up to 15.
    auto shifted = AxisWithRoomFor(6, -40, 60);
    shifted->SetDesiredStart(10);
    EXPECT_EQ(Ticks(*shifted, ipttMajor), (Positions{-40, -30, -20, -10, 0, 10, 20}));
    shifted->SetDesiredStart(5);
    EXPECT_EQ(Ticks(*shifted, ipttMajor), (Positions{-35, -25, -15, -5, 5, 15}));
}

TEST_F(vPlotAxisTicksTest, LogDecades) {
    auto axis = AxisWithRoomFor(10, 1, 999);
    axis->SetScaleType(ipstLog10);
    EXPECT_EQ(Ticks(*axis, ipttMajor), (Positions{1, 10, 100, 1000}));
    // Three decades with 8 minors each, 2 to 9 times the decade, make 24. Index 8 therefore opens
    // the second decade at 20, and index 23 is 9 * 100.
    const Positions minors = Ticks(*axis, ipttMinor);
    ASSERT_EQ(minors.size(), 24u);
    EXPECT_EQ(minors[0], 2);
    EXPECT_EQ(minors[8], 20);
    EXPECT_EQ(minors[23], 900);
    // Decades have no constant distance, so the increment is reported as 0. A tick at 0 cannot be
    // placed on a log scale and is refused with an exception.
    EXPECT_EQ(axis->MajorIncrement(), 0);
    EXPECT_THROW(axis->TickListAdd(0, "zero", ipttMajor), Exception);
}

TEST_F(vPlotAxisTicksTest, RunawayTicksEndInOneMiddleTick) {
    // Neighbouring doubles near 1e20 are 16384 apart, so adding a step of a fraction of 1 changes
    // nothing and the position would never reach the end. The middle, 1e20 + 0.5, also rounds to
    // 1e20.
    auto axis = AxisWithRoomFor(11, 1e20, 1);
    EXPECT_EQ(Ticks(*axis, ipttMajor), Positions{1e20});
    EXPECT_EQ(axis->TickListCount(), 1);

    // Minor ticks by the billion: the first major interval lies off the
    // scale, and stepping through it must not take the loop's whole count.
    auto dense = AxisWithRoomFor(11, 0, 100);
    dense->SetMinorCount(std::numeric_limits<int>::max());
    EXPECT_EQ(Ticks(*dense, ipttMajor), Positions{50});
    EXPECT_EQ(dense->TickListCount(), 1);
}

// Price steps are binary fractions below 1: 0.125, or 4/32, makes 8 intervals and 9 ticks, while
// 0.0625 would need 16 in room for 11. For a span of 300 the step is 50, with 6 intervals.
TEST_F(vPlotAxisTicksTest, PriceSteps) {
    auto axis = AxisWithRoomFor(11, 100, 1);
    axis->SetLabelsFormatStyle(iptfPrice32nds);
    const Positions majors = Ticks(*axis, ipttMajor);
    EXPECT_EQ(axis->MajorIncrement(), 0.125);
    ASSERT_EQ(majors.size(), 9u);
    EXPECT_EQ(axis->Tick(0).Text, "100.000");
    axis->SetMinSpan(0, 300);
    Ticks(*axis, ipttMajor);
    EXPECT_EQ(axis->MajorIncrement(), 50);
}

TEST_F(vPlotAxisTicksTest, DateTimeSteps) {
    const TDateTime start = EncodeDate(2023, 3, 17);
    auto axis = AxisWithRoomFor(11, start, 1);
    axis->SetLabelsFormatStyle(iptfDateTime);
    Ticks(*axis, ipttMajor);
    // Four hours in days, giving 6 intervals over the one-day span. The fraction is not exact in
    // binary, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(axis->MajorIncrement(), 4 / 24.0);
    EXPECT_FALSE(axis->MonthMode());

    axis->SetMinSpan(start, 400);
    const Positions months = Ticks(*axis, ipttMajor);
    EXPECT_TRUE(axis->MonthMode());
    // In month mode the increment counts months, not days. The 400 days cover about 13 months, too
    // many for 11 labels, so the step is 2.
    EXPECT_EQ(axis->MajorIncrement(), 2);
    ASSERT_GE(months.size(), 6u);
    for (std::size_t i = 0; i < months.size(); ++i) {
        EXPECT_EQ(DecodeDate(months[i]).Day, 1);
        if (i > 0) {
            // Months differ in length, so the distance is checked with calendar arithmetic instead
            // of a fixed number of days.
            EXPECT_EQ(months[i], IncMonth(months[i - 1], 2));
        }
    }
    EXPECT_TRUE(Ticks(*axis, ipttMinor).empty());

    axis->SetMinSpan(start, 3650);
    const Positions years = Ticks(*axis, ipttMajor);
    EXPECT_TRUE(axis->YearMode());
    ASSERT_GE(years.size(), 9u);
    // The range begins in March 2023, so the first 1 January inside it is that of 2024.
    EXPECT_EQ(years[0], EncodeDate(2024, 1, 1));
    EXPECT_EQ(years[1], EncodeDate(2025, 1, 1));
}

TEST_F(vPlotAxisTicksTest, DateTicksOfAnySpanEnd) {
    // Spans far beyond the calendar, with and without a desired start: year
    // steps stay within a century and the computation ends with a tick or
    // two (the range cut to a century, or one tick for steps that would
    // leave the calendar).
    for (const double desiredStart : {0.0, 5.0}) {
        auto axis = AxisWithRoomFor(11, 0, 1e300);
        axis->SetLabelsFormatStyle(iptfDateTime);
        axis->SetDesiredStart(desiredStart);
        axis->CalculateTicks(FHost.MeasureCanvas());
        EXPECT_GE(axis->TickListCount(), 1) << desiredStart;
        EXPECT_LE(axis->TickListCount(), 2) << desiredStart;
        // The increment counts years here, and 100 is the century limit. The tick count above
        // includes ticks of both types, hidden ones too.
        EXPECT_EQ(axis->MajorIncrement(), 100);
    }
}

TEST_F(vPlotAxisTicksTest, CustomTickListIsKept) {
    auto axis = AxisWithRoomFor(11, 0, 100);
    axis->SetTickListCustom(true);
    axis->TickListAdd(10, "ten", ipttMajor);
    axis->TickListAdd(50, "", ipttMinor);
    axis->TickListAdd(500, "far", ipttMajor);
    // On a custom list the computation adds and removes nothing; it only fills in pixel positions
    // and visibility. The tick at 500 lies outside 0..100, so it is hidden but still counted. No
    // step was chosen, so the increment is 0.
    axis->CalculateTicks(FHost.MeasureCanvas());
    ASSERT_EQ(axis->TickListCount(), 3);
    EXPECT_TRUE(axis->Tick(0).Show);
    EXPECT_FALSE(axis->Tick(2).Show);
    EXPECT_EQ(axis->Tick(0).PositionPixels, axis->PositionToPixels(10));
    EXPECT_EQ(axis->MajorIncrement(), 0);
    axis->TickListClear();
    EXPECT_EQ(axis->TickListCount(), 0);
}

// Parts are switched off one by one, so the checks need no absolute label width: the ticks account
// for 7 pixels, and 10 remain without labels and ticks. The end margin is half a text height
// because a label centred on the last tick sticks out by that much, and it is 0 while labels are
// hidden.
TEST_F(vPlotAxisTicksTest, RequiredSizes) {
    auto axis = AxisWithRoomFor(11, 0, 100);
    TCanvas& canvas = FHost.MeasureCanvas();
    const int withTicks = axis->GetRequiredSize(canvas);
    axis->SetScaleLinesShow(false);
    EXPECT_EQ(withTicks - axis->GetRequiredSize(canvas), 7);
    axis->SetLabelsVisible(false);
    EXPECT_EQ(axis->GetRequiredSize(canvas), 10);
    EXPECT_EQ(axis->GetRequiredEndMargin(canvas), 0);
    axis->SetTitle("Level");
    axis->SetTitleShow(true);
    axis->SetTitleMargin(0);
    canvas.Font() = axis->TitleFont();
    EXPECT_EQ(axis->GetRequiredSize(canvas), 10 + canvas.TextHeight("Level"));
    axis->SetLabelsVisible(true);
    canvas.Font() = axis->LabelsFont();
    EXPECT_EQ(axis->GetRequiredEndMargin(canvas), canvas.TextHeight("XYZ") / 2);
}


// The layout asks for the widest label many times a paint; whatever it
// answers must follow every change of the tick texts and of the font.
TEST_F(vPlotAxisTicksTest, WidestLabelFollowsTheTickTextsAndTheLabelsFont) {
    auto axis = AxisWithRoomFor(11, 0, 100);
    // Without a minimum length the result comes from the texts alone. No CalculateTicks follows,
    // so TickListAdd and TickListClear themselves have to make the next answer current.
    axis->SetLabelsMinLength(0);
    axis->SetTickListCustom(true);
    TCanvas& canvas = FHost.MeasureCanvas();
    // Selects the labels' font on every call, so it does not matter which font WidestLabel left on
    // the canvas.
    const auto widthOf = [&](const QString& text) {
        canvas.Font() = axis->LabelsFont();
        return canvas.TextWidth(text);
    };
    const QString longText = QStringLiteral("a much longer label");
    // Every text is wider than the sample label ("100").
    axis->TickListAdd(10, "a label", ipttMajor);
    EXPECT_EQ(axis->WidestLabel(canvas), widthOf("a label"));
    axis->TickListAdd(20, longText, ipttMajor);
    EXPECT_EQ(axis->WidestLabel(canvas), widthOf(longText));
    const int smallFont = widthOf(longText);
    // The font is changed through the reference, without any setter of the axis being called. The
    // assertion after it makes sure the change really alters the width; otherwise the last
    // comparison would prove nothing.
    axis->LabelsFont().SetHeight(-30);
    ASSERT_GT(widthOf(longText), smallFont);
    EXPECT_EQ(axis->WidestLabel(canvas), widthOf(longText));
    // As many ticks as before, one text changed.
    axis->TickListClear();
    axis->TickListAdd(10, "a label", ipttMajor);
    axis->TickListAdd(20, "another label", ipttMajor);
    EXPECT_EQ(axis->WidestLabel(canvas), widthOf("another label"));
}

// A bottom axis over x 10..110 with ticks every 25 and no text, drawn black
// on white.
class vPlotAxisDrawTest : public ::testing::Test {
protected:
    // FCanvas paints on FImage, so the image has to be declared, and thus built, first. RGB32
    // pixels are opaque, which lets a pixel be compared directly with qRgb. One unit of the scale
    // is one pixel.
    vPlotAxisDrawTest() : FImage(130, 50, QImage::Format_RGB32), FCanvas(FImage) {
        FImage.fill(Qt::white);
        FAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FAxis->SetHorizontal(true);
        FAxis->SetLabelsVisible(false);
        FAxis->SetDesiredIncrement(25);
        FAxis->SetScaleLinesColor(clBlack);
        FAxis->SetDrawRect({10, 10, 110, 40});
        FAxis->CalculateTicks(FCanvas);
    }
    bool Black(int x, int y) const { return FImage.pixel(x, y) == qRgb(0, 0, 0); }

    TFakePlotHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotXAxis> FAxis;
};

TEST_F(vPlotAxisDrawTest, ScaleLineAndTicks) {
    ASSERT_EQ(FAxis->MajorIncrement(), 25);
    FAxis->Draw(FCanvas, clWhite);
    // The scale line lies InnerMargin below the top, through the last pixel.
    EXPECT_TRUE(Black(10, 15) && Black(110, 15));
    EXPECT_FALSE(Black(111, 15) || Black(50, 14));
    // Majors reach MajorLength into the axis, minors MinorLength.
    for (const int x : {10, 35, 60, 85, 110}) {
        EXPECT_TRUE(Black(x, 21)) << x;
        EXPECT_FALSE(Black(x, 22)) << x;
    }
    // The minor lies halfway between 10 and 35, at 22.5, and is drawn in column 22. It covers rows
    // 15 to 18, the majors 15 to 21.
    EXPECT_TRUE(Black(22, 16) && Black(22, 18));
    EXPECT_FALSE(Black(22, 19));

    // Wiped first, or the lines of the previous drawing would still be found.
    FImage.fill(Qt::white);
    FAxis->SetScaleLinesShow(false);
    FAxis->Draw(FCanvas, clWhite);
    EXPECT_FALSE(Black(10, 15) || Black(35, 20));
}

TEST_F(vPlotAxisDrawTest, GridLinesAtShownTicks) {
    // The second colour and the last flag belong to the majors: five black columns appear, and the
    // minor's column 22 stays white because its flag is off.
    FAxis->DrawGridLines(FCanvas, {0, 30, 130, 50}, 1, 1, clRed, clBlack, ipglsSolid, ipglsSolid, false, true);
    int columns = 0;
    for (int x = 0; x < 130; ++x) columns += Black(x, 40) ? 1 : 0;
    EXPECT_EQ(columns, 5);
    EXPECT_TRUE(Black(60, 30) && Black(60, 49));
    EXPECT_EQ(FImage.pixel(22, 40), qRgb(255, 255, 255));
    FAxis->SetGridLinesVisible(false);
    // Both kinds are requested in red over the black lines, so a pixel that is still black shows
    // that the axis's own switch overrides the flags.
    FAxis->DrawGridLines(FCanvas, {0, 30, 130, 50}, 1, 1, clRed, clRed, ipglsSolid, ipglsSolid, true, true);
    EXPECT_TRUE(Black(60, 40));
}

}  // namespace
}  // namespace qv8::plot
