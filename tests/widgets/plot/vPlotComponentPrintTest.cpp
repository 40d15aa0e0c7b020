/*
 * Checks what a plot produces outside the screen: printed pages, saved files, the clipboard
 * picture and the snapshot. Printing goes through a replaceable device, here either one that logs
 * its calls and keeps pages as images or one that writes a PDF. Saving goes through a replaceable
 * dialog runner that gives a prepared answer. The tests then read pixels, bytes or call lists back
 * and compare them with the plot or with numbers worked out from paper size and resolution. Print
 * and Save from the toolbar are queued, so their posted events must be delivered before results
 * are checked.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "ErrorOf.h"
#include "qv8/platform/Metafile.h"
#include "qv8/widgets/gdiplus/GdipImage.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/vXYPlot.h"
#include "support/ErrorBoxes.h"
#include "qv8/widgets/gdiplus/GdipImage.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/base/vImageExport.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// A printer of Letter paper, 50 pixels per inch unless set, whose pages are
// images.
class RecordingPrintDevice : public TvPlotPrintDevice {
public:
    // The setters only note their call, so a test can compare the whole sequence with one string
    // list.
    void Abort() override { calls << "abort"; }
    void SetLandscape(bool landscape) override { calls << (landscape ? "landscape" : "portrait"); }
    void SetDocumentName(const QString& name) override { calls << "doc " + name; }
    void SetPaper(const QPageSize& paper) override { calls << "paper " + paper.key(); }
    // The answer decides whether printing goes on: false stands for a cancelled dialog.
    bool ShowDialog(QWidget*) override {
        calls << "dialog";
        return dialogAnswer;
    }
    void SelectPrinter(const QString& name) override { calls << "printer " + name; }
    // Fixed at the landscape size; the orientation asked for is logged but does not turn the
    // paper.
    QPointF PaperSizeInches() override { return {11, 8.5}; }
    QPointF Resolution() override { return {dpi, dpi}; }
    QPointF PhysicalOffset() override { return offset; }
    void BeginDoc() override {
        calls << "begin";
        StartPage();
    }
    // The painter is ended before the next page is added, because growing the vector can move the
    // image it paints on. It is also ended before the failure is raised.
    void NewPage() override {
        FPainter.end();
        if (failOnNewPage) throw Exception("Out of paper");
        StartPage();
    }
    void EndDoc() override {
        // After a failed NewPage the painter is already inactive, so it is ended only if a page is
        // still open.
        if (FPainter.isActive()) FPainter.end();
        calls << "end";
    }
    QPainter& Canvas() override { return FPainter; }

    QStringList calls;
    std::vector<QImage> pages;
    bool dialogAnswer = true;
    bool failOnNewPage = false;
    QPointF offset;
    double dpi = 50;

private:
    void StartPage() {
        // At 50 pixels per inch a page is 550 x 425, at 200 it is 2200 x 1700. The resolution must
        // therefore be set before printing starts.
        pages.emplace_back(int(11 * dpi), int(8.5 * dpi), QImage::Format_RGB32);
        // A new QImage has undefined contents, and the tests take white to mean that nothing was
        // drawn.
        pages.back().fill(Qt::white);
        FPainter.begin(&pages.back());
    }
    // Declared after the pages, so it is destroyed before the images it may still be painting on.
    QPainter FPainter;
};

// The page number, whether it is the last one, and the X axis range at the moment the page is
// announced.
struct PageRecord {
    int page;
    bool last;
    double min;
    double max;
};

class PlotPrint : public ::testing::Test {
protected:
    // Gives every test an X axis from 0 to 10 and no dialog. A test that wants the dialog turns it
    // on again.
    PlotPrint() {
        plot.SetPrintDevice(device);
        plot.GetXAxis(0)->SetMinSpan(0, 10);
        plot.SetPrintShowDialog(false);
        // The axis is read inside the event, because printing puts the range back afterwards and
        // nothing of the pages' ranges would remain.
        plot.Events().OnBeforePrintPage = [this](QObject*, int page, bool last) {
            pages.push_back({page, last, plot.GetXAxis(0)->Min(), plot.GetXAxis(0)->Max()});
        };
    }

    TvXYPlot plot;
    std::shared_ptr<RecordingPrintDevice> device = std::make_shared<RecordingPrintDevice>();
    std::vector<PageRecord> pages;
};

TEST_F(PlotPrint, OnePageWhenTheAxisShowsTheWholeRange) {
    plot.SetPrintDocumentName("Gate");
    plot.PrintChart();
    // The exact list also shows what is left out: no dialog, no printer selection and no paper
    // change.
    EXPECT_EQ(device->calls, QStringList({"abort", "landscape", "doc Gate", "begin", "end"}));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_TRUE(pages[0].last);
    EXPECT_EQ(plot.PrintXStart(), 0);
    EXPECT_EQ(plot.PrintXStop(), 10);
    EXPECT_EQ(plot.PrinterPaperWidthInches(), 11);
    EXPECT_EQ(plot.PrinterPaperHeightInches(), 8.5);
    // Paper size in three units: 11 inches x 2.54 = 27.94 centimetres, and 11 x 50 = 550 pixels.
    EXPECT_DOUBLE_EQ(plot.PrinterPaperWidthCentimeters(), 27.94);
    EXPECT_EQ(plot.PrinterPaperWidthPixels(), 550);
    EXPECT_EQ(plot.PrinterPaperHeightPixels(), 425);
}

TEST_F(PlotPrint, ASmallerSpanPrintsOnePagePerSpanAndIsRestored) {
    // The span is changed in the event before printing, so it holds for this print only.
    plot.Events().OnBeforePrint = [this](QObject*) { plot.GetXAxis(0)->SetSpan(4); };
    int after = 0;
    plot.Events().OnAfterPrint = [&](QObject*) { ++after; };
    plot.PrintChart();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(device->pages.size(), 3U);
    // A range of 10 in spans of 4 needs 2.5 pages, so three are printed. The last keeps the full
    // span and runs past the data, from 8 to 12.
    const double ranges[3][2] = {{0, 4}, {4, 8}, {8, 12}};
    for (int i = 0; i < 3; ++i) {
        // Page numbers start at 1, and only the third page is flagged as last.
        EXPECT_EQ(pages[i].page, i + 1);
        EXPECT_EQ(pages[i].min, ranges[i][0]);
        EXPECT_EQ(pages[i].max, ranges[i][1]);
        EXPECT_EQ(pages[i].last, i == 2);
    }
    // The axis is back at its own range, although the handler changed it and the pages moved it
    // along.
    EXPECT_EQ(plot.GetXAxis(0)->Min(), 0);
    EXPECT_EQ(plot.GetXAxis(0)->Span(), 10);
    EXPECT_EQ(after, 1);
}

TEST_F(PlotPrint, ThePlotIsScaledIntoTheMarginsWithoutItsToolbar) {
    // One inch on each side is 50 pixels at this resolution.
    plot.SetPrintMarginLeft(1);
    plot.SetPrintMarginTop(1);
    plot.SetPrintMarginRight(1);
    plot.SetPrintMarginBottom(1);
    // Starts as true, so the test also fails if the event never comes.
    bool toolbarShownWhilePrinting = true;
    plot.Events().OnBeforePrint = [&](QObject*) { toolbarShownWhilePrinting = plot.GetToolBar(0)->Visible(); };
    plot.PrintChart();
    EXPECT_FALSE(toolbarShownWhilePrinting);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    // 500 x 200 into (550 - 100) x (425 - 100): f = 0.9, the picture fills
    // 50..500 across and 50..230 down.
    const QImage& page = device->pages.at(0);
    // The scale is the smaller of 450 / 500 = 0.9 and 325 / 200 = 1.625. These four points lie two
    // pixels outside the resulting picture, one per side.
    EXPECT_EQ(page.pixel(48, 100), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 48), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(502, 100), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 232), qRgb(255, 255, 255));
    // Two points well inside opposite corners show that the picture reaches across the whole area.
    EXPECT_NE(page.pixel(60, 60), qRgb(255, 255, 255));
    EXPECT_NE(page.pixel(490, 220), qRgb(255, 255, 255));
}

TEST_F(PlotPrint, ThePhysicalOffsetMovesThePicture) {
    // With this offset the picture's left edge must fall between columns 28 and 32, which the two
    // pixels in row 100 pin down.
    device->offset = QPointF(20, 10);
    plot.PrintChart();
    const QImage& page = device->pages.at(0);
    EXPECT_EQ(page.pixel(28, 100), qRgb(255, 255, 255));
    EXPECT_NE(page.pixel(32, 100), qRgb(255, 255, 255));
}

TEST_F(PlotPrint, CancellingTheDialogPrintsNothing) {
    plot.SetPrintShowDialog(true);
    plot.SetPrintOrientation(poPortrait);
    device->dialogAnswer = false;
    plot.PrintChart();
    // The dialog comes after orientation and name are set. With a refusal the list ends there,
    // without a begin. A plot with no document name prints as "Untitled".
    EXPECT_EQ(device->calls, QStringList({"abort", "portrait", "doc Untitled", "dialog"}));
    EXPECT_TRUE(pages.empty());
}

TEST_F(PlotPrint, ANamedPrinterIsSelected) {
    // The blanks around the name must be removed before it reaches the device.
    plot.SetPrinterName("  Office  ");
    plot.PrintChart();
    EXPECT_TRUE(device->calls.contains("printer Office"));
}

TEST_F(PlotPrint, AFailureEndsTheJobAndRestoresThePlot) {
    // A span of 4 forces a second page, without which NewPage would not be called and nothing
    // would fail. The changed bounds check that the size is restored as well.
    plot.Events().OnBeforePrint = [this](QObject*) {
        plot.GetXAxis(0)->SetSpan(4);
        plot.SetBounds(0, 0, 300, 100);
    };
    device->failOnNewPage = true;
    // The device's message is passed on behind a prefix that says printing failed.
    EXPECT_EQ(ErrorOf([&] { plot.PrintChart(); }), "Error Printing : Out of paper");
    // The document is closed although an exception was raised part way through.
    EXPECT_EQ(device->calls.last(), "end");
    EXPECT_EQ(plot.GetXAxis(0)->Span(), 10);
    EXPECT_EQ(plot.width(), 500);
    EXPECT_EQ(plot.height(), 200);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    // The span, size, toolbar and update state must all be back, or the plot would stay unusable
    // on screen after a failed print.
    EXPECT_FALSE(plot.UpdateActive());
}

// The width stays and the height follows the paper's proportions: 500 x 8.5 / 11 = 386.4, taken as
// 386.
TEST_F(PlotPrint, SizeToFillPageTakesThePaperOfTheLastPrint) {
    plot.PrintSizeToFillPage();
    EXPECT_EQ(plot.height(), 200);  // no paper known yet
    plot.PrintChart();
    plot.PrintSizeToFillPage();
    EXPECT_EQ(plot.height(), 386);  // 500 x 8.5 / 11
}

// The toolbar's Print, like its Save, runs once the click is over.
TEST_F(PlotPrint, TheToolbarButtonsSaveAndPrint) {
    plot.GetToolBar(0)->DoButtonClickPrint();
    // Nothing is printed yet, as the click has only posted a call.
    EXPECT_TRUE(pages.empty());
    // Delivers just the queued calls addressed to the toolbar, in place of a running event loop.
    QCoreApplication::sendPostedEvents(plot.GetToolBar(0), QEvent::MetaCall);
    EXPECT_EQ(pages.size(), 1U);
    plot.GetToolBar(0)->DoButtonClickPreview();
    EXPECT_EQ(pages.size(), 1U);
}

// ---- Lines on paper ----

// The desktop's printer writing a PDF file of Letter paper, as a program's
// own print device may.
class PdfPrintDevice : public TvPlotPrintDevice {
public:
    explicit PdfPrintDevice(const QString& fileName) {
        FPrinter.setOutputFormat(QPrinter::PdfFormat);
        FPrinter.setOutputFileName(fileName);
        FPrinter.setPageSize(QPageSize(QPageSize::Letter));
    }
    void Abort() override {}
    // Changes the page layout, so a paper size asked for afterwards has width and height in the
    // chosen orientation.
    void SetLandscape(bool landscape) override {
        FPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void SetDocumentName(const QString& name) override { FPrinter.setDocName(name); }
    void SetPaper(const QPageSize& paper) override { FPrinter.setPageSize(paper); }
    bool ShowDialog(QWidget*) override { return true; }
    void SelectPrinter(const QString&) override {}
    // Asks the printer each time instead of holding a constant, since paper and orientation may
    // have been set in between.
    QPointF PaperSizeInches() override {
        const QSizeF size = FPrinter.paperRect(QPrinter::Inch).size();
        return {size.width(), size.height()};
    }
    QPointF Resolution() override { return {double(FPrinter.resolution()), double(FPrinter.resolution())}; }
    QPointF PhysicalOffset() override { return {}; }
    // A failed assertion returns from this method only and marks the test as failed; the caller
    // still goes on printing.
    void BeginDoc() override { ASSERT_TRUE(FPainter.begin(&FPrinter)); }
    // The painter stays active across pages here, unlike in the recording device, because QPrinter
    // starts the new page under it.
    void NewPage() override { FPrinter.newPage(); }
    void EndDoc() override { FPainter.end(); }
    QPainter& Canvas() override { return FPainter; }

private:
    // Declared before the painter, so it still exists when the painter is destroyed.
    QPrinter FPrinter{QPrinter::HighResolution};
    QPainter FPainter;
};

// The move-to and line-to operators of every compressed stream of a PDF
// file (page descriptions; a font's stream holds no such lines).
int PathOperatorsIn(const QByteArray& pdf) {
    // Matches a whole line of two numbers and an operator, such as "12.5 -3 l". Multiline mode
    // lets the anchors work on every line of the stream.
    static const QRegularExpression pathOperator(QStringLiteral("^-?[0-9.]+ -?[0-9.]+ [ml]$"),
                                                 QRegularExpression::MultilineOption);
    int count = 0;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // "endstream" contains the searched word too, so a hit with "end" right before it is the
        // close of a stream and is skipped.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
        const qsizetype dictionary = pdf.lastIndexOf("obj", at);
        // Only the text between the last "obj" and the stream is searched, so the filter entry has
        // to belong to this very stream.
        if (!pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) continue;
        // Seven is the length of the word "stream" with its line break; the data starts behind it.
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        const QByteArray packed = pdf.mid(start, end - start);
        // qUncompress wants the size up front; it grows past a short guess.
        QByteArray sized(4, '\0');
        // The size goes in front as four big-endian bytes. A stream of 1000 bytes gets a guess of
        // 16000.
        qToBigEndian<quint32>(quint32(packed.size() * 16), sized.data());
        const QByteArray text = qUncompress(sized + packed);
        // Data that cannot be unpacked gives an empty result and adds nothing to the count.
        if (!text.isEmpty()) count += int(QString::fromLatin1(text).count(pathOperator));
    }
    return count;
}

// One straight trace from corner to corner of the data view, on a plot
// without legend, so that the trace is the only red on the page.
void DrawDiagonal(TvXYPlot& plot) {
    plot.GetLegend(0)->SetVisible(false);
    // Together with the fixture's X axis from 0 to 10, this puts the two points below in opposite
    // corners of the data view.
    plot.GetYAxis(0)->SetMinSpan(0, 10);
    plot.GetChannel(0)->AddXY(0, 0);
    plot.GetChannel(0)->AddXY(10, 10);
}

// A line is written to the page as lines: a handful of operators, not one
// dot per pixel (over 20,000 for this page when it was).
TEST_F(PlotPrint, APdfPageHoldsLinesNotDots) {
    // Kept with the tests' pictures, to be looked at.
    const QString fileName = QDir(qEnvironmentVariable("QV8_SCREENSHOT_DIR", QStringLiteral(QV8_PLOT_TEST_OUTPUT_DIR)))
                                 .filePath(QStringLiteral("plot-printed-page.pdf"));
    // Replaces the recording device that the fixture installed.
    plot.SetPrintDevice(std::make_shared<PdfPrintDevice>(fileName));
    DrawDiagonal(plot);
    plot.PrintChart();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const int operators = PathOperatorsIn(pdf);
    // The lower bound shows that streams were found and unpacked; a count of zero would otherwise
    // pass as few lines.
    EXPECT_GT(operators, 2);
    EXPECT_LT(operators, 1000);
    EXPECT_LT(pdf.size(), 60 * 1024);
}

// A thin trace prints one point of the plot wide, with no gaps: on a page
// of 3.6 printer pixels per point every column it crosses holds its ink.
TEST_F(PlotPrint, AThinTracePrintsSolidAndOnePointWide) {
    // Set before printing, as the device sizes its page image when the document begins.
    device->dpi = 200;
    DrawDiagonal(plot);
    plot.PrintChart();
    const QImage& page = device->pages.at(0);
    const QRgb red = qRgb(255, 0, 0);
    // Counts the pure red pixels in each column. Blended shades at the trace's edge do not count.
    std::vector<int> inkPerColumn(page.width());
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) inkPerColumn[x] += page.pixel(x, y) == red;
    const auto first = std::find_if(inkPerColumn.begin(), inkPerColumn.end(), [](int ink) { return ink > 0; });
    const auto last = std::find_if(inkPerColumn.rbegin(), inkPerColumn.rend(), [](int ink) { return ink > 0; });
    // If there is any ink, the search from the right finds some too, so this one check covers both
    // ends before they are dereferenced.
    ASSERT_NE(first, inkPerColumn.end());
    // Runs from the first inked column to the last, including any empty ones between, so a gap
    // appears as a zero and fails below.
    const auto crossed = std::span<const int>(&*first, &*last + 1);
    // Ensures that the trace is long enough for the loop below to test something.
    EXPECT_GT(crossed.size(), 1000U);
    // The trace falls about 0.4 pixels a column: 3.6 wide, it covers 3 to
    // 5 pixels of a column.
    for (std::size_t i = 2; i + 2 < crossed.size(); ++i) {
        // The first and last two columns are left out, where the ends of the trace may cover fewer
        // pixels.
        EXPECT_GE(crossed[i], 3) << "column " << i;
        EXPECT_LE(crossed[i], 6) << "column " << i;
        // Stops at the first bad column, or a broken trace would report a failure for every one of
        // them.
        if (crossed[i] < 3 || crossed[i] > 6) break;
    }
}

// ---- Picture export ----

class ScriptedSave : public TvDialogRunner {
public:
    // Keeps the request first, so a test can look at what was asked even when the answer is a
    // cancel. An empty answer means cancelled.
    std::optional<TvFileAnswer> RunSave(QWidget*, const TvFileRequest& request) override {
        asked = request;
        if (answer.isEmpty()) return std::nullopt;
        return TvFileAnswer{answer, answerFilter > 0 ? answerFilter : request.FilterIndex};
    }
    TvFileRequest asked;
    QString answer;
    int answerFilter = 0;  // the filter the user leaves chosen; 0 keeps the asked one
};

// The toolbar's Save runs once the click is over.
void ClickSave(TvXYPlot& plot) {
    // The queued call goes to the plot here, while the toolbar's Print is queued on the toolbar.
    plot.GetToolBar(0)->DoButtonClickSave();
    QCoreApplication::sendPostedEvents(&plot, QEvent::MetaCall);
}

// A name that does not carry the chosen type's extension gets it, so the
// name "Untitled" the dialog offers saves too.
TEST(PlotSave, TheChosenTypeNamesTheFileAndItsFormat) {
    QTemporaryDir dir;
    struct Case {
        QString answer;
        int filter;
        QString saved;
        const char* format;
    };
    // The extension has to match the chosen filter, otherwise it is appended and not replaced:
    // "plot.png" saved as a bitmap becomes "plot.png.bmp".
    const Case cases[] = {
        {"plot.bmp", 1, "plot.bmp", "BMP"},     {"plot.jpg", 3, "plot.jpg", "JPG"},
        {"plot.png", 4, "plot.png", "PNG"},     {"Untitled", 1, "Untitled.bmp", "BMP"},
        {"pic1", 4, "pic1.png", "PNG"},         {"plot.BMP", 4, "plot.BMP.png", "PNG"},
        {"plot.gif", 3, "plot.gif.jpg", "JPG"}, {"plot.png", 1, "plot.png.bmp", "BMP"},
    };
    for (const Case& c : cases) {
        TvXYPlot plot;
        plot.SetDefaultSaveImageFormat(ipifPNG);
        plot.SetDefaultSaveImageDirectory(dir.path());
        ScriptedSave runner;
        runner.answer = dir.filePath(c.answer);
        runner.answerFilter = c.filter;
        // Puts the scripted answer in force for this pass only; the runner is declared before it
        // and so outlives it.
        TvDialogRunnerOverride scope(runner);
        ClickSave(plot);
        // The default format PNG is the fourth entry of the filter list. The dialog starts there,
        // whatever the user chooses later.
        EXPECT_EQ(runner.asked.FilterIndex, 4);
        EXPECT_EQ(runner.asked.InitialDir, dir.path());
        EXPECT_EQ(runner.asked.FileName, "Untitled");
        EXPECT_EQ(runner.asked.Filter, "Bitmap (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|JPEG File "
                                       "(*.jpg)|*.jpg|PNG (*.png)|*.png");
        const QImage image(dir.filePath(c.saved), c.format);
        // A file that is absent or unreadable gives a null image of size 0 x 0, so this also
        // proves that the file exists under the expected name.
        EXPECT_EQ(image.size(), QSize(500, 200)) << c.saved.toStdString();
        QFile::remove(dir.filePath(c.saved));
    }
}

// A file that cannot be written says so: raised by Save, shown when the
// toolbar's Save runs it.
TEST(PlotSave, AFileThatCannotBeWrittenSaysSo) {
    QTemporaryDir dir;
    TvXYPlot plot;
    ScriptedSave runner;
    // The folder does not exist and saving must not create it, so writing fails.
    runner.answer = dir.filePath("missing folder/plot.png");
    runner.answerFilter = 4;
    TvDialogRunnerOverride scope(runner);
    // Called directly, Save lets the exception out to its caller.
    EXPECT_FALSE(ErrorOf([&] { plot.Save(); }).isEmpty());
    ClickSave(plot);
    // The same failure from the toolbar has no caller to catch it, so it must end in exactly one
    // error box.
    EXPECT_EQ(OpenErrorBoxTexts().size(), 1);
    CloseErrorBoxes();
    EXPECT_FALSE(QFileInfo::exists(runner.answer));
}

// What the system's file type guesser says of a file; empty when the
// machine has none.
QString FileTypeOf(const QString& path) {
    const QString guesser = QStandardPaths::findExecutable(QStringLiteral("file"));
    if (guesser.isEmpty()) return {};
    QProcess process;
    // With -b the answer holds the type alone, without the path.
    process.start(guesser, {QStringLiteral("-b"), path});
    // Waits at most 30 seconds; a tool that does not finish counts as having no answer.
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The picker's "Enhanced Metafile (*.emf)" writes a file every EMF reader
// opens: the header with the plot's bounds, the plot as a bitmap record, the
// end record.
TEST(PlotSave, AnEnhancedMetafileIsOneForEveryReader) {
    QTemporaryDir dir;
    TvXYPlot plot;
    plot.resize(300, 200);
    plot.SetBackGroundColor(clBlue);
    ScriptedSave runner;
    runner.answer = dir.filePath(QStringLiteral("plot.emf"));
    runner.answerFilter = 2;
    TvDialogRunnerOverride scope(runner);
    plot.Save();
    QFile file(runner.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The signature of an enhanced metafile header stands at byte 40. The right and bottom bounds
    // at bytes 16 and 20 include the last pixel, hence 299 and 199 for 300 x 200.
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 16), 299);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 20), 199);
    // Three bytes per pixel make 180000, and 1024 are allowed for the records around the bitmap.
    EXPECT_LT(bytes.size(), 300 * 200 * 3 + 1024);
    EXPECT_EQ(gdiplus::TGPImage::FormatOf(bytes), gdiplus::ifEMF);

    TMetafile read;
    read.LoadFromFile(runner.answer);
    QImage played(300, 200, QImage::Format_RGB32);
    QPainter painter(&played);
    read.Draw(painter, {0, 0, 300, 200});
    painter.end();
    const QRect view = plot.DataViewRect().ToQRect();
    // A quarter of the view's size right of and below its centre, a point where the file played
    // back is compared with the plot's own paint.
    const QPoint inside = view.center() + QPoint(view.width() / 4, view.height() / 4);
    EXPECT_EQ(played.pixel(inside), plot.PaintedImage().convertToFormat(QImage::Format_RGB32).pixel(inside));

    const QString type = FileTypeOf(runner.answer);
    // Only the last check needs the outside tool, so the test skips here, after all the others
    // have run.
    if (type.isEmpty()) GTEST_SKIP() << "no file type guesser on this machine";
    EXPECT_TRUE(type.contains(QStringLiteral("Enhanced Metafile"), Qt::CaseInsensitive)) << type.toStdString();
}

TEST(PlotSave, CancellingTheDialogSavesNothing) {
    TvXYPlot plot;
    ScriptedSave runner;
    // The runner's answer is left empty, which means cancel. With no default format set, the
    // dialog is asked to start at the first filter.
    TvDialogRunnerOverride scope(runner);
    plot.Save();
    EXPECT_EQ(runner.asked.FilterIndex, 1);
}

TEST(PlotSnapShot, ThePictureDrawsThePlotAtItsSize) {
    TvXYPlot plot;
    plot.SetBackGroundColor(clBlue);
    const QPicture& picture = plot.GetSnapShotPicture();
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 500, 200));
    QImage played(500, 200, QImage::Format_RGB32);
    // Filled with white so that a picture which draws nothing differs from the blue plot.
    played.fill(Qt::white);
    QPainter painter(&played);
    painter.drawPicture(0, 0, picture);
    painter.end();
    const QImage painted = plot.PaintedImage().convertToFormat(QImage::Format_RGB32);
    // Inside the data view, away from any text.
    const QRect view = plot.DataViewRect().ToQRect();
    const QPoint inside = view.center() + QPoint(view.width() / 4, view.height() / 4);
    EXPECT_EQ(played.pixel(inside), painted.pixel(inside));
    // A second point near the left edge covers the area outside the data view.
    EXPECT_EQ(played.pixel(2, 100), painted.pixel(2, 100));
}

// ---- Every export draws the picture the screen shows ----

struct PlotKind {
    const char* Name;
    std::function<std::unique_ptr<TvPlotComponent>()> Make;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const PlotKind& kind, std::ostream* out) { *out << kind.Name; }

class PlotExportPictures : public ::testing::TestWithParam<PlotKind> {
protected:
    // A plot as a program sets one up: a title, two named channels (their
    // names in the legend) and their points.
    void SetUp() override {
        FPlot = GetParam().Make();
        FPlot->resize(500, 300);
        FPlot->GetLabel(0)->SetCaption(QStringLiteral("My XY plot"));
        // Both kinds of plot come with one channel, so this one gets index 1.
        FPlot->AddChannel();
        FPlot->GetChannel(0)->SetTitleText(QStringLiteral("Sine"));
        FPlot->GetChannel(1)->SetTitleText(QStringLiteral("Cosine"));
        for (int i = 0; i <= 20; ++i) {
            // Repeating ramps, 0 to 4 and 0 to 2 over 21 points, give the two channels clearly
            // different traces.
            FPlot->GetChannel(0)->AddXY(i, i % 5);
            FPlot->GetChannel(1)->AddXY(i, i % 3);
        }
    }

    // The reference for the other exports: PNG loses nothing. It is read back from the file, so
    // writing is covered too, and converted to RGB32 like the rest so that pixel values compare
    // directly.
    QImage PngPicture() {
        FPlot->SaveImageToPNG(FDir.filePath(QStringLiteral("plot.png")), 9);
        return QImage(FDir.filePath(QStringLiteral("plot.png"))).convertToFormat(QImage::Format_RGB32);
    }

    QString FilePath(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FDir;
    std::unique_ptr<TvPlotComponent> FPlot;
};

// A difference in size gives -1, which fails a comparison with zero just as differing pixels do.
int PixelsThatDiffer(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// Plays a recorded picture onto white at 500 x 300, the size the fixture gives its plots.
QImage Played(const std::function<void(QPainter&)>& play) {
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    play(painter);
    return picture;
}

// The metafile (loaded back and drawn), the bitmap and the print preview's
// snapshot are the PNG's picture to the pixel, title and legend names
// included: all are drawn by one paint with the same fonts, so no pixel may
// differ. The JPEG is the PNG's picture compressed.
TEST_P(PlotExportPictures, EveryExportIsThePngPicture) {
    const QImage png = PngPicture();
    const QRect title = FPlot->GetLabel(0)->DrawRect().ToQRect();
    // Counts pixels that differ from the title's corner. Without this check, exports that all lost
    // the title would still agree with each other.
    int titlePixels = 0;
    for (int y = title.top(); y < title.bottom(); ++y)
        for (int x = title.left(); x < title.right(); ++x) titlePixels += png.pixel(x, y) != png.pixel(title.topLeft());
    EXPECT_GT(titlePixels, 0) << "no title in the PNG";

    // The exports are held as functions, so each one runs in the loop below and is reported under
    // its own name.
    const struct {
        const char* Name;
        std::function<QImage()> Picture;
    } exports[] = {
        {"metafile",
         [&] {
             FPlot->SaveImageToMetaFile(FilePath("plot.emf"));
             TMetafile metafile;
             metafile.LoadFromFile(FilePath("plot.emf"));
             return Played([&](QPainter& painter) { metafile.Draw(painter, {0, 0, 500, 300}); });
         }},
        {"bitmap",
         [&] {
             FPlot->SaveImageToBitmap(FilePath("plot.bmp"));
             return QImage(FilePath("plot.bmp")).convertToFormat(QImage::Format_RGB32);
         }},
        {"snapshot",
         [&] { return Played([&](QPainter& painter) { painter.drawPicture(0, 0, FPlot->GetSnapShotPicture()); }); }},
    };
    for (const auto& e : exports) EXPECT_EQ(PixelsThatDiffer(e.Picture(), png), 0) << e.Name;

    FPlot->SaveImageToJPEG(FilePath("plot.jpg"), 100, true);
    QFile jpeg(FilePath("plot.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // JPEG changes pixels, so the file's bytes are compared instead with the PNG picture encoded
    // with the same settings.
    EXPECT_EQ(jpeg.readAll(), EncodeJPEG(png, 100, true));
}

// The clipboard's picture is the plot without its toolbar.
TEST_P(PlotExportPictures, TheClipboardHoldsThePngPictureWithoutToolbar) {
    FPlot->SetCopyToClipBoardFormat(ipefBitmap);
    FPlot->CopyToClipBoard();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // Hidden only after the copy, so the copy itself has to leave the toolbar out. The PNG made
    // next then shows the same plot.
    FPlot->GetToolBar(0)->SetVisible(false);
    EXPECT_EQ(PixelsThatDiffer(copied, PngPicture()), 0);
}

// Runs each test above once per plot class. The last function puts the class's short name into the
// test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Plots, PlotExportPictures,
    ::testing::Values(PlotKind{"XYPlot", [] { return std::unique_ptr<TvPlotComponent>(new TvXYPlot); }},
                      PlotKind{"TimePlot", [] { return std::unique_ptr<TvPlotComponent>(new TvPlot); }}),
    [](const ::testing::TestParamInfo<PlotKind>& kind) { return std::string(kind.param.Name); });

}  // namespace
}  // namespace qv8::plot
