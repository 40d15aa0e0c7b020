/*
 * Checks how the phase view writes its y axis labels with a scale factor and a unit of its own.
 * The tests wrap LMyFFTDrawPhase in a TRecordingView, which notes each text and its position while
 * still drawing it. YLabels empties that record, draws the labels once and returns them in drawing
 * order: top limit, bottom limit, then the grid lines from the lowest up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FFTDrawTestSupport.h"
#include "controls/LMyFFTDrawPhase.h"

namespace qv8 {
namespace {

using testing::TRecordingView;
using testing::TViewOnHiddenPage;
using PhaseView = TRecordingView<LMyFFTDrawPhase>;

struct TLabel {
    QString Text;
    int Y;
    bool operator==(const TLabel&) const = default;
};

// Clearing first matters, because texts written by earlier drawing would otherwise be counted too
// and shift the indexes that the tests rely on.
std::vector<TLabel> YLabels(PhaseView& view) {
    view.Written.clear();
    view.DrawYAxisLabels();
    std::vector<TLabel> labels;
    for (const auto& w : view.Written) labels.push_back({w.Text, w.Y});
    return labels;
}

TEST(FFTDrawPhase, DefaultsDrawWhatTheDbViewDraws) {
    TViewOnHiddenPage<PhaseView> host;
    host.ConfigureAsEditorView(1030, 231);
    PhaseView& view = *host.Control;
    EXPECT_EQ(view.YLabelScale(), 1);
    EXPECT_EQ(view.YLabel(), "dB");
    view.ResizePaintPage();
    const auto labels = YLabels(view);
    // An assertion that stops the test, since the entries are read by index next. Entry 4 is the 0
    // dB line, after the two limits and the lines at -12 and -6.
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[0].Text, "+18dB");
    EXPECT_EQ(labels[4].Text, "0dB");
}

// The scale changes the number in the text but not the row: the line at 6 dB reads "+12dB" with a
// scale of 2 and stays where it was.
TEST(FFTDrawPhase, LabelsAreScaledAtTheUnscaledRows) {
    TViewOnHiddenPage<PhaseView> host;
    host.ConfigureAsEditorView(1030, 231);
    PhaseView& view = *host.Control;
    view.ResizePaintPage();
    const auto plain = YLabels(view);
    view.SetYLabelScale(2);
    const auto doubled = YLabels(view);
    ASSERT_EQ(doubled.size(), plain.size());
    const char* expected[] = {"+36dB", "-36dB", "-24dB", "-12dB", "0dB", "+12dB", "+24dB"};
    for (std::size_t i = 0; i < doubled.size(); ++i) {
        EXPECT_EQ(doubled[i].Text, expected[i]);
        EXPECT_EQ(doubled[i].Y, plain[i].Y);
    }
    view.SetYLabelScale(-1);
    const auto negated = YLabels(view);
    EXPECT_EQ(negated[0].Text, "-18dB");  // top row
    EXPECT_EQ(negated[1].Text, "18dB");   // the bottom label never gets a "+"
    EXPECT_EQ(negated[2].Text, "+12dB");  // the line at -12 dB
    EXPECT_EQ(negated[6].Text, "-12dB");  // the line at +12 dB
}

TEST(FFTDrawPhase, ALongerUnitLaysOutAgainWithoutWideningTheLabelColumn) {
    TViewOnHiddenPage<PhaseView> host;
    host.ConfigureAsEditorView(1030, 231);
    PhaseView& view = *host.Control;
    view.ResizePaintPage();
    const int left = view.CurvePage().DestRect.Left;
    // The unit is appended directly to the number, so a gap has to be part of the unit, as the
    // leading space is here.
    view.SetYLabel(QStringLiteral(" degrees"));
    EXPECT_EQ(view.CurvePage().DestRect.Left, left);
    EXPECT_EQ(YLabels(view)[0].Text, "+18 degrees");
}

// The target starts with a scale of 1 and the unit "dB", so both expected values must have come
// from the source.
TEST(FFTDrawPhase, AssigningFromAPhaseViewTakesScaleAndUnit) {
    TViewOnHiddenPage<PhaseView> source;
    source.Control->SetYLabelScale(3);
    source.Control->SetYLabel(QStringLiteral("deg"));
    TViewOnHiddenPage<PhaseView> target;
    target.Control->AssignPlotProperties(*source.Control);
    EXPECT_EQ(target.Control->YLabelScale(), 3);
    EXPECT_EQ(target.Control->YLabel(), "deg");
}

}  // namespace
}  // namespace qv8
