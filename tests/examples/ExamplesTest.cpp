/*
 * Drives the example programs' windows the way a user would: each window test builds a window,
 * shows it, sends mouse or key events to its native window and reads the outcome back through the
 * window's accessors. The print tests need no shown window; they swap in a PDF print device and
 * look at the file it leaves in a temporary folder. The last test saves pictures, and is skipped
 * unless an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "GdiplusWindow.h"
#include "PanelsWindow.h"
#include "PdfPrintDevice.h"
#include "PlotWindow.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace {

// Returns void because ASSERT_TRUE needs it; a failed wait leaves this helper only, not the test
// that called it.
template <class Window>
void Show(Window& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(Examples, ThePlotWindowShowsTwoChannelsAndItsToolBarOpensTheEditor) {
    PlotWindow window;
    Show(window);
    qv8::plot::TvXYPlot& plot = window.Plot();
    EXPECT_EQ(plot.ChannelCount(), 2);
    EXPECT_EQ(plot.GetChannel(1)->Count(), 101);
    plot.PaintedImage();
    const qv8::TRect button = plot.GetToolBar(0)->Button(qv8::plot::iptbbtEdit).DrawRect();
    // The rectangle is in the plot's coordinates, but the click goes to the top-level window, so
    // the button's centre is mapped there. Left 10 and Right 30 give x = 20 before mapping.
    const QPoint at = plot.mapTo(&window, QPoint((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    qv8::plot::TvPlotEditorForm* editor = plot.Master().EditorForm();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->close();
    // No event loop runs here, so a deletion posted by the close is delivered by hand, before the
    // window goes out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The toolbar's Resume turns tracking on again and goes back to the ranges
// the example set before it turned tracking off.
TEST(Examples, ThePlotWindowsResumeGoesBackToItsOwnRanges) {
    PlotWindow window;
    Show(window);
    qv8::plot::TvXYPlot& plot = window.Plot();
    plot.PaintedImage();
    const qv8::TRect button = plot.GetToolBar(0)->Button(qv8::plot::iptbbtResume).DrawRect();
    const QPoint at = plot.mapTo(&window, QPoint((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(plot.GetXAxis(0)->TrackingEnabled());
    EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->Min(), 0);
    EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->Span(), 10);
    // Minimum -1.2 with span 2.4 is the range from -1.2 to 1.2.
    EXPECT_DOUBLE_EQ(plot.GetYAxis(0)->Min(), -1.2);
    EXPECT_DOUBLE_EQ(plot.GetYAxis(0)->Span(), 2.4);
}

TEST(Examples, ThePlotPrintsIntoAPdfFileThroughThePdfPrintDevice) {
    PlotWindow window;
    QTemporaryDir folder;
    const QString fileName = folder.filePath("plot.pdf");
    window.Plot().SetPrintDevice(std::make_shared<PdfPrintDevice>(fileName));
    window.Plot().SetPrintShowDialog(false);
    window.Plot().PrintChart();
    QFile pdf(fileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The line end after "/Page" keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1) << "one page a span of the X axis";
}

// Each print first ends a job still running; the device ends its painter
// only when one is active, so no print says a word on the console.
TEST(Examples, PrintsThroughThePdfPrintDeviceRaiseNoQtMessage) {
    PlotWindow window;
    QTemporaryDir folder;
    window.Plot().SetPrintDevice(std::make_shared<PdfPrintDevice>(folder.filePath("plot.pdf")));
    window.Plot().SetPrintShowDialog(false);
    // Static because a message handler is a plain function pointer, so its lambda can capture
    // nothing. It outlives the test, hence the clear.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
    window.Plot().PrintChart();
    // The second print meets a device that has already been through a job.
    window.Plot().PrintChart();
    qInstallMessageHandler(previous);
    EXPECT_EQ(messages.join(u'\n').toStdString(), "");
    EXPECT_TRUE(QFile(folder.filePath("plot.pdf")).size() > 0);
}

TEST(Examples, ThePanelsWindowsButtonCountsClicks) {
    PanelsWindow window;
    Show(window);
    const QPoint at = window.Button().mapTo(&window, window.Button().rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window.Label().Caption(), "Clicks: 2");
}

TEST(Examples, TheGdiplusWindowsTrackBarDrivesTheProgressBar) {
    GdiplusWindow window;
    Show(window);
    EXPECT_EQ(window.ProgressBar().Position(), window.TrackBar().Position());
    // Key events sent to the window go to the widget with focus, so End reaches the track bar.
    window.TrackBar().setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_End);
    EXPECT_EQ(window.TrackBar().Position(), 100);
    EXPECT_EQ(window.ProgressBar().Position(), 100);
}

// Saves the three example windows for a person to look at.
TEST(Examples, Screenshots) {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set QV8_SCREENSHOT_DIR to save the pictures";
    PlotWindow plot;
    PanelsWindow panels;
    GdiplusWindow gdiplus;
    gdiplus.TrackBar().SetPosition(60);
    const std::pair<QWidget*, const char*> windows[] = {
        {&plot, "example_plot.png"}, {&panels, "example_panels.png"}, {&gdiplus, "example_gdiplus.png"}};
    for (const auto& [window, name] : windows) {
        Show(*window);
        // Saving creates no folder: a path that does not exist fails here, with the picture's
        // name.
        EXPECT_TRUE(window->grab().save(QDir(dir).filePath(QString::fromLatin1(name)))) << name;
    }
}

}  // namespace
