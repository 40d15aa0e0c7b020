/*
 * Checks the strings a plot axis makes from numbers for its labels, cursor and legend. A fake host
 * builds one horizontal axis per test; the tests set format, precision and span on it and compare
 * the returned text, mostly character by character. Span is part of the input because the number
 * of decimals depends on it. Host callbacks play the customising event, which can replace a
 * finished text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FakePlotHost.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;

class vPlotAxisTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        FAxis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FAxis->SetHorizontal(true);
    }

    // Declared before the axis so that it is destroyed after it: the host that made the axis
    // outlives it.
    TFakePlotHost FHost;
    std::unique_ptr<TvPlotXAxis> FAxis;
};

TEST_F(vPlotAxisTextTest, StylesAndPrecisions) {
    struct TCase {
        TvPlotTextFormat Style;
        TvPrecisionStyle Precision;
        double Span;
        double Value;
        const char* Text;
    };
    const TvPrecisionStyle sig = ipsSignificantDigits;
    const TvPrecisionStyle fixed = ipsFixedDecimalPoints;
    // Style, precision style and span are set again for every row, so no row leans on the one
    // before. The precision itself keeps its default throughout.
    for (const TCase& c : {
             // Significant digits are shared with the whole digits of the span. The texts fit a
             // precision of 3: span 100 leaves no decimals, so 12.345 gives 12, while span 5
             // leaves two and 1.5 gives 1.50. Price texts put 32nds after the point: 0.40625 * 32
             // = 13 gives 100.130, and 0.998, or 31.936 of them, has to carry to 1.000. Only this
             // first row names TCase, which fixes the element type of the list.
             TCase{iptfValue, sig, 100, 12.345, "12"},
             {iptfValue, sig, 5, 1.5, "1.50"},
             {iptfValue, fixed, 100, 2, "2.000"},
             {iptfPrefix, sig, 100, 12500, "12.5K"},
             {iptfPrefix, sig, 100, 0.0005, "0.500m"},
             {iptfPrefix, sig, 100, -12500, "-12.5K"},
             {iptfPrefix, sig, 100, 0.0025, "0.00250"},
             {iptfPrefix, sig, 100, 5e-7, "0.500\u00B5"},
             {iptfPrefix, sig, 100, 1e27, "Unknown"},
             {iptfPrefix, sig, 100, 1e-13, "0.0000"},
             {iptfExponent, sig, 100, 4567.89, "4.57E+003"},
             {iptfExponent, fixed, 100, 4567.89, "4.568E+003"},
             {iptfPrice32nds, sig, 100, 101.5, "101.160"},
             {iptfPrice32nds, sig, 100, 100.40625, "100.130"},
             {iptfPrice32nds, sig, 100, -1.5, "-1.160"},
             {iptfPrice32nds, sig, 100, 0.998, "1.000"},
             {iptfThousands, sig, 100000, 1234567.891, "1,234,568"},
             {iptfThousands, sig, 10, 1234.5, "1,234.5"},
         }) {
        FAxis->SetLabelsFormatStyle(c.Style);
        FAxis->SetLabelsPrecisionStyle(c.Precision);
        FAxis->SetSpan(c.Span);
        EXPECT_EQ(FAxis->GetLabelText(c.Value), QString::fromUtf8(c.Text)) << c.Value << " style " << int(c.Style);
    }
}

TEST_F(vPlotAxisTextTest, NumbersWithoutATextDoNotBreakTheFormatting) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FAxis->SetLabelsFormatStyle(iptfPrice32nds);
    EXPECT_EQ(FAxis->GetLabelText(nan), "NAN");
    EXPECT_EQ(FAxis->GetLabelText(-inf), "-INF");
    FAxis->SetLabelsFormatStyle(iptfPrefix);
    EXPECT_EQ(FAxis->GetLabelText(inf), "Unknown");
    EXPECT_EQ(FAxis->GetLabelText(nan), "Unknown");
    FAxis->SetLabelsFormatStyle(iptfValue);
    // The extreme precisions meet a span with about 300 zeros after its point, where a digit count
    // derived from both could leave the range of int. Just a non-empty text is required, whatever
    // limit the axis applies.
    for (const int precision : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        FAxis->SetLabelsPrecision(precision);
        FAxis->SetSpan(1e-300);
        EXPECT_FALSE(FAxis->GetLabelText(0.5).isEmpty()) << precision;
        FAxis->SetLabelsFormatStyle(iptfExponent);
        EXPECT_FALSE(FAxis->GetLabelText(0.5).isEmpty()) << precision;
        FAxis->SetLabelsFormatStyle(iptfValue);
    }
}

// Values are days: the whole part is the day count that J prints, the fraction the time, so 2.5 is
// day 2 at 12:00 and 0.75 is 18:00.
TEST_F(vPlotAxisTextTest, DateTimeAndDayCounts) {
    FAxis->SetLabelsFormatStyle(iptfDateTime);
    FAxis->SetDateTimeFormat("Jhh:nn");
    EXPECT_EQ(FAxis->GetLabelText(2.5), "2 12:00");
    FAxis->SetDateTimeFormat("hh:nn:ss");
    EXPECT_EQ(FAxis->GetLabelText(0.75), "18:00:00");
    // Outside the calendar: an error text, not a crash.
    EXPECT_EQ(FAxis->GetLabelText(1e300), "Error");
}

// Zero and negative values have no logarithm, so they get their fixed text without the customising
// event. The two positive values raise it once each, hence 2 at the end.
TEST_F(vPlotAxisTextTest, LogAxesHaveNoTextBelowZero) {
    FAxis->SetScaleType(ipstLog10);
    int customised = 0;
    FHost.OnCustomizeLabel = [&](TvPlotAxis*, QString&) { ++customised; };
    EXPECT_EQ(FAxis->GetLabelText(0), "Unknown");
    EXPECT_EQ(FAxis->GetLabelText(-4), "Unknown");
    EXPECT_EQ(customised, 0);
    EXPECT_EQ(FAxis->GetLabelText(1234), "1234");
    EXPECT_EQ(FAxis->GetLabelText(0.5), "0.50");
    EXPECT_EQ(customised, 2);
}

// A label keeps its line break, but cursor and legend texts are single lines: the CR LF pair
// becomes one blank, not two.
TEST_F(vPlotAxisTextTest, CustomisedTextsAndLineBreaks) {
    FHost.LabelOverride = "A\r\nB";
    EXPECT_EQ(FAxis->GetLabelText(1), "A\r\nB");
    EXPECT_EQ(FAxis->GetCursorText(1), "A B");
    EXPECT_EQ(FAxis->GetLegendText(1), "A B");
    FHost.LabelOverride.clear();
    // A text the handler writes to the axis wins over the event's own.
    FHost.OnCustomizeLabel = [](TvPlotAxis* axis, QString& label) {
        axis->SetCustomizeLabelEventText("axis");
        label = "event";
    };
    EXPECT_EQ(FAxis->GetLabelText(1), "axis");
}

// With its own format on, the cursor uses precision 1 while the legend still follows the labels'
// 5. Back on the default format, GetCursorValueText takes the labels' precision but not their
// exponent style.
TEST_F(vPlotAxisTextTest, CursorAndLegendSettings) {
    FAxis->SetLabelsPrecision(5);
    TvPlotTextSettings cursor;
    cursor.Precision = 1;
    FAxis->SetCursorFormat(cursor);
    FAxis->SetCursorUseDefaultFormat(false);
    EXPECT_EQ(FAxis->GetCursorText(12.3456), "12");
    EXPECT_EQ(FAxis->GetLegendText(12.3456), "12.35");
    FAxis->SetLabelsFormatStyle(iptfExponent);
    FAxis->SetCursorUseDefaultFormat(true);
    EXPECT_EQ(FAxis->GetCursorValueText(12.3456), "12.35");

    TCanvas& canvas = FHost.MeasureCanvas();
    canvas.Font() = FAxis->LabelsFont();
    const int zero = canvas.TextWidth("0");
    EXPECT_EQ(FAxis->GetLegendMinWidth(canvas, FAxis->LabelsFont()), 5 * zero);
}

// Formatting a nine-digit value leaves the minimum length at 1; WidestLabel, which measures a
// sample label of the span, raises it. With auto adjust off even a span of 1e9 leaves it at 6.
TEST_F(vPlotAxisTextTest, OnlyTheSampleLabelGrowsTheMinimumLength) {
    FAxis->SetLabelsMinLength(1);
    FAxis->SetLabelsMinLengthAutoAdjust(true);
    FAxis->SetSpan(100000);
    FAxis->GetLabelText(123456789);
    EXPECT_EQ(FAxis->LabelsMinLength(), 1);
    FAxis->WidestLabel(FHost.MeasureCanvas());
    EXPECT_EQ(FAxis->LabelsMinLength(), 6);  // "100000"
    FAxis->SetLabelsMinLengthAutoAdjust(false);
    FAxis->SetSpan(1e9);
    FAxis->WidestLabel(FHost.MeasureCanvas());
    EXPECT_EQ(FAxis->LabelsMinLength(), 6);
}

}  // namespace
}  // namespace qv8::plot
