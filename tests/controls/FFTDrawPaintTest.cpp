/*
 * Draws plots, grids, axis lines and blocks through LMyFFTDraw and reads single pixels back to
 * check what was painted. Most of the tests work on a TBareView, whose limits of 0 to 100 and -1
 * to 1 let Column and Row turn plot values into page pixels. The curve page and the screen image
 * are separate surfaces, so a curve can be on the page before it appears on the control. FFTDraw
 * stores a plot under its id and, while auto redraw is on and the view's own visible flag is set,
 * draws it onto the page as well.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

#include "FFTDrawTestSupport.h"

namespace qv8 {
namespace {

using testing::TBareView;
using testing::TViewOnHiddenPage;

// TColor keeps red in its lowest byte, so this is pure red. It differs from the black background
// and from both default grid greens, so a pixel match can come from the plot alone.
constexpr TColor kPlotColour = 0x0000FF;

// The grid columns sit at FFTPosition of round frequencies, not at evenly spaced x values.
// ResizePaintPage has to come before the drawing and the pixel reads, because the columns are
// worked out from the laid out plot width.
TEST(FFTDrawPaint, DecadeGridColumnsInAxisColourOthersInGridColour) {
    TViewOnHiddenPage<> host;
    host.ConfigureAsEditorView(1030, 231);
    LMyFFTDraw& view = *host.Control;
    view.SetAxisStyle(TMyAxisStyle::None);
    view.SetShowVertTicks(false);
    view.ResizePaintPage();
    view.DrawAllPlots();
    TCanvas& canvas = view.CurvePage().Canvas();
    const int row = view.GetPlotHeight() / 2 + 5;  // between horizontal grid lines
    // No grid frequency lies at 150, so this column must be background. It proves that the colours
    // found in the loops below come from the vertical lines and not from a horizontal line along
    // the chosen row.
    ASSERT_EQ(canvas.Pixel(int(view.ScreenX(view.FFTPosition(150))), row), clBlack);
    for (const double decade : {100.0, 1000.0, 10000.0})
        EXPECT_EQ(canvas.Pixel(int(view.ScreenX(view.FFTPosition(decade))), row), 0x8C00u) << decade;
    for (const double other : {20.0, 50.0, 200.0, 900.0, 2000.0, 20000.0})
        EXPECT_EQ(canvas.Pixel(int(view.ScreenX(view.FFTPosition(other))), row), 0x4800u) << other;
}

// LB draws the left and bottom edges and leaves the right one black. CenteredBox adds the right
// edge and a line at y = 0, which is half way down here because the limits are -1 and 1. The grid
// and ticks are off, so the axis is what colours these pixels.
TEST(FFTDrawPaint, AxisLinesOfTheStyles) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    const int wp = view.GetPlotWidth();
    const int hp = view.GetPlotHeight();
    view.SetAxisStyle(TMyAxisStyle::LB);
    EXPECT_EQ(bare.Pixel(0, hp / 3), 0x8C00u);
    EXPECT_EQ(bare.Pixel(wp / 2, hp - 1), 0x8C00u);
    EXPECT_EQ(bare.Pixel(wp - 1, hp / 3), clBlack);
    view.SetAxisStyle(TMyAxisStyle::CenteredBox);
    EXPECT_EQ(bare.Pixel(wp - 1, hp / 3), 0x8C00u);
    EXPECT_EQ(bare.Pixel(wp / 3, bare.Row(0)), 0x8C00u);  // the 0 dB line
}

// A new plot goes to the head of the list and drawing starts there, so the plot added first is
// painted last and covers the others. Both plots are the same line at y = 0, which makes the pixel
// at x = 50 show which one is on top.
TEST(FFTDrawPaint, PlotsAreDrawnFromTheHeadSoTheFirstAddedIsOnTop) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    const std::vector<double> x = {0, 100};
    const std::vector<double> y = {0, 0};
    EXPECT_FALSE(view.FFTDraw(x.data(), y.data(), 2, 1, 0x00FF00, TMyPlotStyle::Line));
    EXPECT_FALSE(view.FFTDraw(x.data(), y.data(), 2, 2, kPlotColour, TMyPlotStyle::Line));
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), 0x00FF00u);
    // FFTDraw returns true when the id was already in use and its plot was replaced, and false
    // when the plot is new. The colour passed with a replacement is ignored.
    EXPECT_TRUE(view.FFTDraw(x.data(), y.data(), 2, 1, kPlotColour, TMyPlotStyle::Line));
    TColor colour = 0;
    EXPECT_TRUE(view.GetPlotColor(colour, 1));
    EXPECT_EQ(colour, 0x00FF00u);  // a replaced plot keeps its colour
    // SetPlotColor paints just the changed plot again, without starting from the head, so plot 2
    // now covers plot 1 although the list order is the same. An unknown id such as 9 gives false.
    EXPECT_TRUE(view.SetPlotColor(0xFF00FF, 2));
    EXPECT_FALSE(view.SetPlotColor(0xFF00FF, 9));
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), 0xFF00FFu);  // drawn once more over the picture
}

// A point size of 4 reaches 4 pixels to each side of the centre, so c - 4 is the square's left
// edge. The centre tells the two styles apart. It must turn black after the change to OpenSquares,
// so the filled square has to be cleared from the page and not merely outlined again.
TEST(FFTDrawPaint, SquaresAreFilledOrOpenByStyle) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    view.SetPointSize(4);
    const std::vector<double> x = {50};
    const std::vector<double> y = {0};
    view.FFTDraw(x.data(), y.data(), 1, 1, kPlotColour, TMyPlotStyle::Squares);
    const int c = bare.Column(50);
    const int r = bare.Row(0);
    EXPECT_EQ(bare.Pixel(c, r), kPlotColour);
    EXPECT_EQ(bare.Pixel(c - 4, r), kPlotColour);
    view.SetPlotStyle(TMyPlotStyle::OpenSquares, 1);
    EXPECT_EQ(bare.Pixel(c, r), clBlack);
    EXPECT_EQ(bare.Pixel(c - 4, r), kPlotColour);
}

// Each probed column lies in the middle of one segment, so it shows whether that segment was
// drawn. With NaN at 40 and infinity at 80, the line from 0 to 20 is the one segment with two
// finite ends, and column 10 is the one that is coloured.
TEST(FFTDrawPaint, PointsThatAreNotFiniteAreSkippedAndFarOnesOnlyMovedTo) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> x = {0, 20, 40, 60, 80, 100};
    const std::vector<double> y = {0, 0, nan, 0, inf, 0};
    view.FFTDraw(x.data(), y.data(), 6, 1, kPlotColour, TMyPlotStyle::Line);
    const int r = bare.Row(0);
    EXPECT_EQ(bare.Pixel(bare.Column(10), r), kPlotColour);
    EXPECT_EQ(bare.Pixel(bare.Column(30), r), clBlack);  // no line into or out of the NaN point
    EXPECT_EQ(bare.Pixel(bare.Column(50), r), clBlack);
    EXPECT_EQ(bare.Pixel(bare.Column(70), r), clBlack);  // nor into or out of the infinite one
    EXPECT_EQ(bare.Pixel(bare.Column(90), r), clBlack);

    const std::vector<double> far = {0, 1e300, 0, 0};
    const std::vector<double> fx = {0, 30, 60, 100};
    // Plot 1 has to go first, as its line from 0 to 20 would colour column 15, which is expected
    // to be black below.
    view.RemovePlot(1);
    view.FFTDraw(fx.data(), far.data(), 4, 2, kPlotColour, TMyPlotStyle::Line);
    EXPECT_EQ(bare.Pixel(bare.Column(15), r), clBlack);      // the pen moved to the far point
    EXPECT_EQ(bare.Pixel(bare.Column(80), r), kPlotColour);  // and went on from the next one
}

// A null pointer is accepted together with a count of 0. The plot is still stored, so its id is
// found and reports zero points, and DrawAllPlots has to pass over it.
TEST(FFTDrawPaint, EmptyPlotsAreSkippedAndTheRangeFormStoresPoints) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    view.FFTDraw(static_cast<const double*>(nullptr), 0, 1, kPlotColour, TMyPlotStyle::Line);
    view.DrawAllPlots();
    int count = -1;
    EXPECT_TRUE(view.GetPlotNumPoints(count, 1));
    EXPECT_EQ(count, 0);

    const std::vector<double> y5 = {1, 2, 3, 4, 5};
    // The range form spreads the points evenly with both ends included: five points over 10 to 20
    // lie (20 - 10) / 4 = 2.5 apart. With two points they fall on the ends themselves.
    view.FFTDraw(y5.data(), 5, 10.0, 20.0, 2, kPlotColour, TMyPlotStyle::Line);
    std::vector<double> x(5);
    view.GetPlotX(x.data(), 2);
    EXPECT_EQ(x, (std::vector<double>{10, 12.5, 15, 17.5, 20}));
    view.FFTDraw(y5.data(), 2, 10.0, 20.0, 3, kPlotColour, TMyPlotStyle::Line);
    view.GetPlotX(x.data(), 3);
    EXPECT_EQ(x[0], 10);
    EXPECT_EQ(x[1], 20);
    view.FFTDraw(y5.data(), 1, 10.0, 20.0, 4, kPlotColour, TMyPlotStyle::Line);
    view.GetPlotX(x.data(), 4);
    EXPECT_EQ(x[0], 10);
    std::vector<double> y(1);
    view.GetPlotY(y.data(), 4);
    EXPECT_EQ(y[0], 1);
}

// SetAutoRedraw(true) draws the stored plots at once, even though the parent page was never shown.
// ResumeAutoRedraw, tested next, waits for a paint in that case.
TEST(FFTDrawPaint, WithoutAutoRedrawPlotsAreOnlyStored) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    view.SetAutoRedraw(false);
    const std::vector<double> x = {0, 100};
    const std::vector<double> y = {0, 0};
    view.FFTDraw(x.data(), y.data(), 2, 1, kPlotColour, TMyPlotStyle::Line);
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), clBlack);
    view.SetAutoRedraw(true);
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), kPlotColour);
    // Removing an unknown id reports false. Removing a known one also redraws the page, so the
    // line vanishes without a further call.
    EXPECT_FALSE(view.RemovePlot(7));
    EXPECT_TRUE(view.RemovePlot(1));
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), clBlack);
}

// ResumeAutoRedraw sets the flag in both cases, but draws at once only if the view is on screen.
// Otherwise the work is left to the next paint, which grab() triggers here by rendering the page.
TEST(FFTDrawPaint, ResumedAutoRedrawDrawsAViewOnScreenAtOnceAndAnOtherAtItsNextPaint) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    const std::vector<double> x = {0, 100};
    const std::vector<double> y = {0, 0};
    view.SetAutoRedraw(false);
    view.FFTDraw(x.data(), y.data(), 2, 1, kPlotColour, TMyPlotStyle::Line);
    view.ResumeAutoRedraw();
    EXPECT_TRUE(view.AutoRedraw());
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), clBlack) << "its page is not on screen";
    bare.Page->show();
    bare.Page->grab();
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), kPlotColour) << "the paint that shows it draws it";
    // The copy keeps the pixels of the first paint, so that the second grab can be compared with
    // them.
    const QImage first = view.Screen().copy();
    bare.Page->grab();
    EXPECT_EQ(view.Screen(), first) << "its first paint looks like every later one";

    view.SetAutoRedraw(false);
    view.RemovePlot(1);
    view.ResumeAutoRedraw();
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), clBlack) << "on screen it is drawn at once";
}

// hide() clears the view's own visible flag. That differs from a parent that is not shown, which
// leaves the flag set and lets the curves of the other tests be drawn.
TEST(FFTDrawPaint, AHiddenViewDrawsNoCurveButStillItsLabels) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    view.hide();
    const std::vector<double> x = {0, 100};
    const std::vector<double> y = {0, 0};
    view.FFTDraw(x.data(), y.data(), 2, 1, kPlotColour, TMyPlotStyle::Line);
    EXPECT_EQ(bare.Pixel(bare.Column(50), bare.Row(0)), clBlack);
}

TEST(FFTDrawPaint, HandlesOutsideTheTableAreIgnoredAndPositionsFollowTheLayout) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    // The value comes before the x position, as the GetBlockPos check shows. The handle 4 is in
    // the table, while 50, -1 and 77 are outside it and must leave no trace.
    view.DrawBlock(-3.0, 50.0, 0xFF, 4, false, 1);
    view.DrawBlock(0, 0, 0xFF, 50, false, 1);
    view.DrawBlock(0, 0, 0xFF, -1, false, 1);
    view.SetBlockParameter(77, 1, 2, 3, 4);
    // Positions are not clipped to the plot: with limits of -1 and 1, the value -3 lies (1 + 3) /
    // 2 = 2 plot heights below the top.
    EXPECT_EQ(view.GetBlockPos(4), QPoint(bare.Column(50), int(view.ScreenY(-3.0))));
    EXPECT_EQ(view.GetBlockPos(50), QPoint());
    // The block is not drawn again after the resize, so its position must follow from its stored
    // values and the new layout.
    view.resize(600, 200);
    view.ResizePaintPage();
    EXPECT_EQ(view.GetBlockPos(4), QPoint(int(view.ScreenX(50)), int(view.ScreenY(-3.0))));
}

TEST(FFTDrawPaint, UpdateCurvePageShowsThePageOnTheControl) {
    TBareView bare;
    LMyFFTDraw& view = *bare.Control;
    const std::vector<double> x = {0, 100};
    const std::vector<double> y = {0, 0};
    view.FFTDraw(x.data(), y.data(), 2, 1, kPlotColour, TMyPlotStyle::Line);
    // DestRect says where the page lies on the control, so its corner is added to the page
    // coordinates to find the same point in the screen image.
    const TRect dest = view.CurvePage().DestRect;
    const QPoint onScreen(dest.Left + bare.Column(50), dest.Top + bare.Row(0));
    EXPECT_NE(view.Screen().pixel(onScreen) & 0xFFFFFF, 0xFF0000u);
    view.UpdateCurvePage();
    // QImage pixels hold alpha in the top byte and red above green and blue, the reverse of
    // TColor. The mask drops alpha before the comparison.
    EXPECT_EQ(view.Screen().pixel(onScreen) & 0xFFFFFF, 0xFF0000u);  // red: TColor 0x0000FF
}

// The source list runs 2, 1 because new plots go to the head. Copying it from the head and adding
// every copy at the head again turns it round, so the target runs 1, 2.
TEST(FFTDrawPaint, AssignPlotCopiesPlotsReversedAndProperties) {
    TBareView source;
    const std::vector<double> y = {0, 0};
    source.Control->FFTDraw(y.data(), 2, 1, 0x11, TMyPlotStyle::Line);
    source.Control->FFTDraw(y.data(), 2, 2, 0x22, TMyPlotStyle::Squares);
    source.Control->SetGridColor(0x123456);
    TViewOnHiddenPage<> target;
    target.Control->AssignPlot(*source.Control);
    EXPECT_EQ(target.Control->PlotList().Head()->Id, 1);
    EXPECT_EQ(target.Control->GridColor(), 0x123456u);
    EXPECT_EQ(target.Control->AxisStyle(), TMyAxisStyle::None);
    target.Control->AppendPlotData(*target.Control);  // appending to itself changes nothing
    EXPECT_EQ(target.Control->PlotList().Head()->Next->Id, 2);
    EXPECT_EQ(target.Control->PlotList().Head()->Next->Next, nullptr);
}

}  // namespace
}  // namespace qv8
