// The curve view on a screen of a higher pixel ratio draws with that
// screen's pixels (the test program runs once more on a screen of ratio 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <set>
#include <vector>

#include "../widgets/DensityPictures.h"
#include "FFTDrawTestSupport.h"

namespace qv8 {
namespace {

using testing::TViewOnHiddenPage;

constexpr TColor kCurveColour = 0x0000FF;  // red
constexpr QRgb kCurveRgb = 0xFFFF0000;

// A sloping line across a bare view without labels.
struct TSlopeView : testing::TBareView {
    TSlopeView() {
        LMyFFTDraw& view = *Control;
        view.SetShowXLabel(false);
        view.SetShowYLabel(false);
        view.SetShowCoordinates(false);
        const double x[] = {10, 90};
        const double y[] = {-0.8, 0.6};
        view.FFTDraw(x, y, 2, 1, kCurveColour, TMyPlotStyle::Line);
    }
};

TEST(FFTDrawDensity, ACurvesEdgesLieBetweenThePointsOfADenserScreen) {
    TSlopeView host;
    LMyFFTDraw& view = *host.Control;
    const QImage screen = ScreenPixels(view);
    const qreal ratio = view.devicePixelRatioF();
    ASSERT_EQ(screen.width(), qRound(view.width() * ratio));
    const TRect page = view.CurvePage().DestRect;
    const QRect area(qRound(page.Left * ratio), qRound(page.Top * ratio), qRound(page.Width() * ratio),
                     qRound(page.Height() * ratio));
    const auto isCurve = [](QRgb pixel) { return (pixel | 0xFF000000) == kCurveRgb; };
    int curvePixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) curvePixels += isCurve(screen.pixel(x, y)) ? 1 : 0;
    ASSERT_GT(curvePixels, 0) << "the line is drawn";
    if (ratio == 1) GTEST_SKIP() << "a screen of ratio 1 has no pixels between the points";
    EXPECT_GT(BlocksSplitBy(screen, area, isCurve), 0) << "not a picture at a pixel per point, doubled";
}

// A line from a value on a row of points to one half a point lower: on a
// denser screen it falls by a pixel of the screen on its way, so its top
// edge lies on both kinds of row there; at a point a pixel it stays on one.
TEST(FFTDrawDensity, AValueBetweenTwoPointsIsDrawnBetweenThem) {
    testing::TBareView host;
    LMyFFTDraw& view = *host.Control;
    view.SetShowXLabel(false);
    view.SetShowYLabel(false);
    view.SetShowCoordinates(false);
    const double rowOfZero = view.ScreenY(0);
    const double rowsPerValue = view.ScreenY(1) - rowOfZero;
    const auto valueAt = [&](double row) { return (row - rowOfZero) / rowsPerValue; };
    const double x[] = {10, 90};
    const double y[] = {valueAt(50.1), valueAt(50.6)};
    view.FFTDraw(x, y, 2, 1, kCurveColour, TMyPlotStyle::Line);

    const QImage screen = ScreenPixels(view);
    const qreal ratio = view.devicePixelRatioF();
    const TRect page = view.CurvePage().DestRect;
    std::set<int> topRows;  // of the line's columns, in the page's pixels
    for (int column = qRound((page.Left + view.ScreenX(20)) * ratio);
         column < qRound((page.Left + view.ScreenX(80)) * ratio); ++column)
        for (int row = qRound(page.Top * ratio); row < screen.height(); ++row)
            if ((screen.pixel(column, row) | 0xFF000000) == kCurveRgb) {
                topRows.insert(row - qRound(page.Top * ratio));
                break;
            }
    ASSERT_FALSE(topRows.empty()) << "the line is drawn";
    if (ratio == 1) {
        EXPECT_EQ(topRows.size(), 1u) << "a point a pixel: the line keeps its row";
        return;
    }
    EXPECT_EQ(topRows.size(), 2u) << "the line falls by one pixel of the screen";
}

// The editor's view with a response curve, a selected band's handle, its
// read-out and fill, as the screen shows it, to be looked at.
TEST(FFTDrawDensity, ScreenshotOfAnEditorViewAtTheScreensRatio) {
    TViewOnHiddenPage<> host;
    host.ConfigureAsEditorView(520, 231);
    LMyFFTDraw& view = *host.Control;
    std::vector<double> response(4096);
    for (std::size_t i = 0; i < response.size(); ++i) {
        const double octaves = (static_cast<double>(i) - 2100) / 300;
        response[i] = 9 * std::exp(-octaves * octaves) - 4 * std::exp(-(octaves + 3) * (octaves + 3));
    }
    view.FFTDraw(response.data(), static_cast<int>(response.size()), 34, 0x00FFFF, TMyPlotStyle::Line);
    view.DrawBlock(9, 2100, 0x00FF00, 0, false, 1);
    view.SetBlockParameter(0, 1000, 9, 2.5, 1);
    view.DrawParam(0, 9, 2100, 1000, 2.5, 0x00FF00);
    view.DrawCurveFill(0, response.data(), static_cast<int>(response.size()));
    view.SetCurveDisplay(true);
    view.UpdateCurvePage();
    const QString file = QStringLiteral(QV8_SCREENSHOT_DIR "/curve-view-screen-%1.png").arg(qApp->devicePixelRatio());
    EXPECT_TRUE(ScreenPixels(view).save(file)) << file.toStdString();
}

}  // namespace
}  // namespace qv8
