/*
 * Checks how the curve view divides itself into pages and which labels and titles it writes on
 * them. The layout tests size a view, call ResizePaintPage and read the pages' DestRect, or the
 * show options that the layout itself can switch off. The label tests use a view that records its
 * texts: they lay out, clear Written, call the drawing methods and compare what was written, in
 * order. Expected text positions come from the view's own ScreenX and ScreenY and from measured
 * text sizes, so they do not depend on a particular font.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <vector>

#include "FFTDrawTestSupport.h"

namespace qv8 {
namespace {

using testing::TRecordingView;
using testing::TViewOnHiddenPage;
using View = TRecordingView<LMyFFTDraw>;

std::vector<QString> Strings(std::initializer_list<const char*> texts) {
    std::vector<QString> out;
    for (const char* t : texts) out.push_back(QString::fromLatin1(t));
    return out;
}

TEST(PaintPage, ResizePlacesAndSizesThePage) {
    TPaintPage page;
    // The arguments are left, top, right and bottom: 110 - 10 gives the width 100 and 70 - 20 the
    // height 50.
    page.Resize(10, 20, 110, 70);
    EXPECT_EQ(page.Width(), 100);
    EXPECT_EQ(page.Height(), 50);
    EXPECT_EQ(page.SourceRect, Rect(0, 0, 100, 50));
    EXPECT_EQ(page.DestRect, Rect(10, 20, 110, 70));
    page.Clear(0x123456);
    // The last pixel of a 100 x 50 page, so the clearing reaches the far corner.
    EXPECT_EQ(page.Canvas().Pixel(99, 49), 0x123456u);
    EXPECT_EQ(page.Canvas().Brush().Color(), 0x123456u);  // stays as the text background
}

TEST(FFTDrawLayout, PagesAreUnplacedUntilTheFirstPaintWhichAlwaysLaysOut) {
    TViewOnHiddenPage<> host;
    LMyFFTDraw& view = *host.Control;
    EXPECT_EQ(view.CurvePage().Width(), 0);
    // grab paints the widget although its page is hidden, and this first paint brings the layout
    // with it.
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(view.LastWidth(), 500);
    EXPECT_EQ(view.LastHeight(), 250);
    EXPECT_GT(view.CurvePage().Width(), 0);
    EXPECT_EQ(shown.size(), QSize(500, 250));
}

TEST(FFTDrawLayout, PagesTileTheControl) {
    TViewOnHiddenPage<> host;
    host.ConfigureAsEditorView(1030, 231);
    LMyFFTDraw& view = *host.Control;
    view.ResizePaintPage();
    const TRect curve = view.CurvePage().DestRect;
    EXPECT_EQ(curve.Top, 10);  // no plot title: 10 pixels above the curve page
    EXPECT_EQ(curve.Right, 1020);
    // The X labels begin at the curve's left edge, while the Y-label column runs down to 231, so
    // the lower left corner belongs to the Y-label page. The right margin takes the full height,
    // and the title strip ends where it begins.
    EXPECT_EQ(view.XLabelPage().DestRect, Rect(curve.Left, curve.Bottom, 1020, 231));
    EXPECT_EQ(view.YLabelPage().DestRect, Rect(0, 10, curve.Left, 231));
    EXPECT_EQ(view.PlotTitlePage().DestRect, Rect(0, 0, 1020, 10));
    EXPECT_EQ(view.RightMarginPage().DestRect, Rect(1020, 0, 1030, 231));
    EXPECT_EQ(view.CurvePage().SourceRect, Rect(0, 0, curve.Width(), curve.Height()));
    EXPECT_GT(curve.Left, 0);
    EXPECT_LT(curve.Bottom, 231);

    // Without Y labels and title the curve page starts 30 pixels left of the control.
    view.SetShowYLabel(false);
    // The setter has laid out again by itself, so no ResizePaintPage is needed before reading.
    EXPECT_EQ(view.CurvePage().DestRect.Left, -30);
}

TEST(FFTDrawLayout, ATooLowViewLosesTitlesAndXLabelsForGood) {
    TViewOnHiddenPage<> host;
    LMyFFTDraw& view = *host.Control;
    view.SetShowPlotTitle(true);
    view.SetShowXTitle(true);
    view.resize(500, 40);
    view.ResizePaintPage();
    EXPECT_FALSE(view.ShowPlotTitle());
    EXPECT_FALSE(view.ShowXLabel());
    EXPECT_FALSE(view.ShowXTitle());
    EXPECT_TRUE(view.ShowYLabel());
    // With title and X labels gone, the curve page gets all rows from 10 down to the control's
    // bottom edge.
    EXPECT_EQ(view.CurvePage().DestRect.Top, 10);
    EXPECT_EQ(view.CurvePage().DestRect.Bottom, 40);
    // More room does not bring the labels back, because the layout has cleared the option itself;
    // whoever wants them must switch them on again.
    view.resize(500, 250);
    view.ResizePaintPage();
    EXPECT_FALSE(view.ShowXLabel());
}

TEST(FFTDrawLayout, ATooNarrowViewLosesTheYLabelsAndTitle) {
    TViewOnHiddenPage<> host;
    LMyFFTDraw& view = *host.Control;
    view.SetShowYTitle(true);
    view.resize(40, 250);
    view.ResizePaintPage();
    EXPECT_FALSE(view.ShowYLabel());
    EXPECT_FALSE(view.ShowYTitle());
    EXPECT_TRUE(view.ShowXLabel());
    // The same place as when the Y labels are switched off by hand.
    EXPECT_EQ(view.CurvePage().DestRect.Left, -30);
}

TEST(FFTDrawLayout, AViewTooSmallForAnyCurvePagePlacesNothingAndReturns) {
    // The curve page starts 10 pixels down, so none of these heights leaves a row for it; 9 is the
    // largest such height.
    for (const int height : {9, 5, 0}) {
        TViewOnHiddenPage<> host;
        LMyFFTDraw& view = *host.Control;
        view.resize(500, height);
        view.ResizePaintPage();  // used to lay out again without end
        EXPECT_EQ(view.CurvePage().Width(), 0) << height;
        EXPECT_FALSE(view.ShowXLabel());
        view.grab();  // painting such a view draws nothing and ends
    }
}

TEST(FFTDrawLayout, SettingALabelOptionLaysOutAgain) {
    TViewOnHiddenPage<> host;
    host.ConfigureAsEditorView(1030, 231);
    LMyFFTDraw& view = *host.Control;
    view.ResizePaintPage();
    // The curve page's left edge is also the width of the Y-label column, so it tells how wide the
    // labels were estimated.
    const int left = view.CurvePage().DestRect.Left;
    view.SetYLabelDigits(1);  // the estimate takes the larger digit count of both axes
    EXPECT_EQ(view.CurvePage().DestRect.Left, left);
    view.SetXLabelDigits(1);  // now shorter exponents: a narrower Y-label column
    EXPECT_LT(view.CurvePage().DestRect.Left, left);
}

TEST(FFTDrawLabels, XLabelsTenOnWideViewsFourOnNarrowOnes) {
    TViewOnHiddenPage<View> host;
    host.ConfigureAsEditorView(800, 231);
    View& view = *host.Control;
    view.ResizePaintPage();
    view.Written.clear();
    view.DrawXAxisLabels();
    // The four labels that narrow views keep are written first and the other six after them, so
    // the list is not sorted by frequency.
    EXPECT_EQ(view.TextsOn(view.XLabelPage()), Strings({"20Hz", "100Hz", "1KHz", "10KHz", "20KHz", "50Hz", "200Hz",
                                                        "500Hz", "2KHz", "5KHz"}));
    // Centred under the frequency, one pixel below the page top.
    const auto* oneK = view.Find(QStringLiteral("1KHz"));
    const int width = view.XLabelPage().Canvas().TextWidth(QStringLiteral("1KHz"));
    // The fraction is cut only after half the width is taken off; cutting each part by itself
    // could land a pixel beside it.
    EXPECT_EQ(oneK->X, int(view.ScreenX(view.FFTPosition(1000)) - width * 0.5));
    EXPECT_EQ(oneK->Y, 1);

    // 800 still gave ten labels, so this is the first width on the narrow side.
    view.resize(799, 231);
    view.Written.clear();
    view.DrawXAxisLabels();
    EXPECT_EQ(view.TextsOn(view.XLabelPage()), Strings({"20Hz", "100Hz", "1KHz", "10KHz"}));
}

TEST(FFTDrawLabels, YLabelsEverySecondGridLine) {
    TViewOnHiddenPage<View> host;
    host.ConfigureAsEditorView(1030, 231);
    View& view = *host.Control;
    view.ResizePaintPage();
    view.Written.clear();
    view.DrawYAxisLabels();
    // The top label comes first, then the others from the bottom up in steps of 6 dB; +18 dB is
    // not written a second time at the end.
    EXPECT_EQ(view.TextsOn(view.YLabelPage()),
              Strings({"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}));
    TCanvas& canvas = view.YLabelPage().Canvas();
    const int textHeight = canvas.TextHeight(QStringLiteral("0dB"));
    const auto* top = view.Find(QStringLiteral("+18dB"));
    // The highest label hangs from the page's top, the lowest stands on its line and 0 dB is
    // centred on its line, so the end labels are not cut off.
    EXPECT_EQ(top->Y, 0);
    // Right-aligned, with a gap of 2 pixels to the curve page.
    EXPECT_EQ(top->X, view.YLabelPage().Width() - canvas.TextWidth(QStringLiteral("+18dB")) - 2);
    EXPECT_EQ(view.Find(QStringLiteral("-18dB"))->Y, int(view.ScreenY(-18) - textHeight));
    EXPECT_EQ(view.Find(QStringLiteral("0dB"))->Y, int(view.ScreenY(0) - textHeight / 2));

    view.SetNumHorzGrid(3);
    view.Written.clear();
    view.DrawYAxisLabels();
    // A grid count of 3 on the same range of 36 dB leaves labels 18 dB apart: both ends and the
    // middle.
    EXPECT_EQ(view.TextsOn(view.YLabelPage()), Strings({"+18dB", "-18dB", "0dB"}));
}

TEST(FFTDrawLabels, LogYLabelsAtTheDecadesInside) {
    TViewOnHiddenPage<View> host;
    View& view = *host.Control;
    view.SetYAutoScale(false);
    view.SetYAxisFormat(TMyAxisFormat::Log);
    // Neither limit is a power of ten, so the labels are 1, 10, 100 and 1000 and the ends stay
    // bare.
    view.SetXYMinMax(view.XMin(), view.XMax(), 0.5, 2000);
    view.ResizePaintPage();
    view.Written.clear();
    view.DrawYAxisLabels();
    EXPECT_EQ(view.TextsOn(view.YLabelPage()), Strings({"1dB", "10dB", "100dB", "1000dB"}));
}

TEST(FFTDrawLabels, TitlesAreWrittenWhereTheyAreShown) {
    TViewOnHiddenPage<View> host;
    View& view = *host.Control;
    view.SetShowPlotTitle(true);
    view.SetShowXTitle(true);
    view.ResizePaintPage();
    view.Written.clear();
    view.DrawTitles();
    const auto* title = view.Find(QStringLiteral("Frequency Response"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Page, &view.PlotTitlePage());
    const QSize extent = view.PlotTitlePage().Canvas().TextExtent(QStringLiteral("Frequency Response"));
    // Centred over the curve page and not over the title page, hence the added left edge. The text
    // begins one and a half text heights above the title page's bottom.
    EXPECT_EQ(title->X, (view.CurvePage().Width() - extent.width()) / 2 + view.CurvePage().DestRect.Left);
    EXPECT_EQ(title->Y, view.PlotTitlePage().Height() - (3 * extent.height()) / 2);
    // The trailing space belongs to the X title's text.
    ASSERT_NE(view.Find(QStringLiteral("Frequency ")), nullptr);
    EXPECT_EQ(view.Find(QStringLiteral("dB")), nullptr);  // the Y title is off
}

TEST(FFTDrawLabels, LabelsUseAPointUnderADecimalCommaLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library keeps a locale apart from Qt's, and number formatting may go through either.
    // Both hold for the whole process, so they are set back before the checks and later tests do
    // not inherit them.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    TViewOnHiddenPage<View> host;
    host.ConfigureAsEditorView(1030, 231);
    View& view = *host.Control;
    view.SetYLabelFormat(TStringFloatFormat::sffFixed);
    view.SetYLabelDigits(1);
    // Limits of 1.5 with one fixed digit force a fraction into the labels; whole numbers would
    // show no decimal sign at all.
    view.SetXYMinMax(966, 3840, -1.5, 1.5);
    view.ResizePaintPage();
    view.Written.clear();
    view.DrawXAxisLabels();
    view.DrawYAxisLabels();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    EXPECT_NE(view.Find(QStringLiteral("+1.5dB")), nullptr);
    EXPECT_NE(view.Find(QStringLiteral("-1.5dB")), nullptr);
    for (const auto& w : view.Written) EXPECT_FALSE(w.Text.contains(QLatin1Char(','))) << w.Text.toStdString();
}

}  // namespace
}  // namespace qv8
