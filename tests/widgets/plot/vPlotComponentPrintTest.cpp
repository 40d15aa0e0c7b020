#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "ErrorOf.h"
#include "platform/Metafile.h"
#include "support/ErrorBoxes.h"
#include "widgets/gdiplus/GdipImage.h"
#include "widgets/plot/base/vDialogs.h"
#include "widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// A printer of Letter paper at 50 pixels per inch whose pages are images.
class RecordingPrintDevice : public TvPlotPrintDevice {
public:
    void Abort() override { calls << "abort"; }
    void SetLandscape(bool landscape) override { calls << (landscape ? "landscape" : "portrait"); }
    void SetDocumentName(const QString& name) override { calls << "doc " + name; }
    bool ShowDialog(QWidget*) override {
        calls << "dialog";
        return dialogAnswer;
    }
    void SelectPrinter(const QString& name) override { calls << "printer " + name; }
    QPointF PaperSizeInches() override { return {11, 8.5}; }
    QPointF Resolution() override { return {50, 50}; }
    QPointF PhysicalOffset() override { return offset; }
    void BeginDoc() override {
        calls << "begin";
        StartPage();
    }
    void NewPage() override {
        FPainter.end();
        if (failOnNewPage) throw Exception("Out of paper");
        StartPage();
    }
    void EndDoc() override {
        if (FPainter.isActive()) FPainter.end();
        calls << "end";
    }
    QPainter& Canvas() override { return FPainter; }

    QStringList calls;
    std::vector<QImage> pages;
    bool dialogAnswer = true;
    bool failOnNewPage = false;
    QPointF offset;

private:
    void StartPage() {
        pages.emplace_back(550, 425, QImage::Format_RGB32);
        pages.back().fill(Qt::white);
        FPainter.begin(&pages.back());
    }
    QPainter FPainter;
};

struct PageRecord {
    int page;
    bool last;
    double min;
    double max;
};

class PlotPrint : public ::testing::Test {
protected:
    PlotPrint() {
        plot.SetPrintDevice(device);
        plot.GetXAxis(0)->SetMinSpan(0, 10);
        plot.SetPrintShowDialog(false);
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
    EXPECT_EQ(device->calls, QStringList({"abort", "landscape", "doc Gate", "begin", "end"}));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_TRUE(pages[0].last);
    EXPECT_EQ(plot.PrintXStart(), 0);
    EXPECT_EQ(plot.PrintXStop(), 10);
    EXPECT_EQ(plot.PrinterPaperWidthInches(), 11);
    EXPECT_EQ(plot.PrinterPaperHeightInches(), 8.5);
    EXPECT_DOUBLE_EQ(plot.PrinterPaperWidthCentimeters(), 27.94);
    EXPECT_EQ(plot.PrinterPaperWidthPixels(), 550);
    EXPECT_EQ(plot.PrinterPaperHeightPixels(), 425);
}

TEST_F(PlotPrint, ASmallerSpanPrintsOnePagePerSpanAndIsRestored) {
    plot.Events().OnBeforePrint = [this](QObject*) { plot.GetXAxis(0)->SetSpan(4); };
    int after = 0;
    plot.Events().OnAfterPrint = [&](QObject*) { ++after; };
    plot.PrintChart();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(device->pages.size(), 3U);
    const double ranges[3][2] = {{0, 4}, {4, 8}, {8, 12}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].page, i + 1);
        EXPECT_EQ(pages[i].min, ranges[i][0]);
        EXPECT_EQ(pages[i].max, ranges[i][1]);
        EXPECT_EQ(pages[i].last, i == 2);
    }
    EXPECT_EQ(plot.GetXAxis(0)->Min(), 0);
    EXPECT_EQ(plot.GetXAxis(0)->Span(), 10);
    EXPECT_EQ(after, 1);
}

TEST_F(PlotPrint, ThePlotIsScaledIntoTheMarginsWithoutItsToolbar) {
    plot.SetPrintMarginLeft(1);
    plot.SetPrintMarginTop(1);
    plot.SetPrintMarginRight(1);
    plot.SetPrintMarginBottom(1);
    bool toolbarShownWhilePrinting = true;
    plot.Events().OnBeforePrint = [&](QObject*) { toolbarShownWhilePrinting = plot.GetToolBar(0)->Visible(); };
    plot.PrintChart();
    EXPECT_FALSE(toolbarShownWhilePrinting);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    // 500 x 200 into (550 - 100) x (425 - 100): f = 0.9, the picture fills
    // 50..500 across and 50..230 down.
    const QImage& page = device->pages.at(0);
    EXPECT_EQ(page.pixel(48, 100), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 48), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(502, 100), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(100, 232), qRgb(255, 255, 255));
    EXPECT_NE(page.pixel(60, 60), qRgb(255, 255, 255));
    EXPECT_NE(page.pixel(490, 220), qRgb(255, 255, 255));
}

TEST_F(PlotPrint, ThePhysicalOffsetMovesThePicture) {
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
    EXPECT_EQ(device->calls, QStringList({"abort", "portrait", "doc Untitled", "dialog"}));
    EXPECT_TRUE(pages.empty());
}

TEST_F(PlotPrint, ANamedPrinterIsSelected) {
    plot.SetPrinterName("  Office  ");
    plot.PrintChart();
    EXPECT_TRUE(device->calls.contains("printer Office"));
}

TEST_F(PlotPrint, AFailureEndsTheJobAndRestoresThePlot) {
    plot.Events().OnBeforePrint = [this](QObject*) {
        plot.GetXAxis(0)->SetSpan(4);
        plot.SetBounds(0, 0, 300, 100);
    };
    device->failOnNewPage = true;
    EXPECT_EQ(ErrorOf([&] { plot.PrintChart(); }), "Error Printing : Out of paper");
    EXPECT_EQ(device->calls.last(), "end");
    EXPECT_EQ(plot.GetXAxis(0)->Span(), 10);
    EXPECT_EQ(plot.width(), 500);
    EXPECT_EQ(plot.height(), 200);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    EXPECT_FALSE(plot.UpdateActive());
}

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
    EXPECT_TRUE(pages.empty());
    QCoreApplication::sendPostedEvents(plot.GetToolBar(0), QEvent::MetaCall);
    EXPECT_EQ(pages.size(), 1U);
    plot.GetToolBar(0)->DoButtonClickPreview();
    EXPECT_EQ(pages.size(), 1U);
}

// ---- Picture export ----

class ScriptedSave : public TvDialogRunner {
public:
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
        TvDialogRunnerOverride scope(runner);
        ClickSave(plot);
        EXPECT_EQ(runner.asked.FilterIndex, 4);
        EXPECT_EQ(runner.asked.InitialDir, dir.path());
        EXPECT_EQ(runner.asked.FileName, "Untitled");
        EXPECT_EQ(runner.asked.Filter, "Bitmap (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|JPEG File "
                                       "(*.jpg)|*.jpg|PNG (*.png)|*.png");
        const QImage image(dir.filePath(c.saved), c.format);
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
    runner.answer = dir.filePath("missing folder/plot.png");
    runner.answerFilter = 4;
    TvDialogRunnerOverride scope(runner);
    EXPECT_FALSE(ErrorOf([&] { plot.Save(); }).isEmpty());
    ClickSave(plot);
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
    process.start(guesser, {QStringLiteral("-b"), path});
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
    EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 16), 299);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 20), 199);
    EXPECT_LT(bytes.size(), 300 * 200 * 3 + 1024);
    EXPECT_EQ(gdiplus::TGPImage::FormatOf(bytes), gdiplus::ifEMF);

    TMetafile read;
    read.LoadFromFile(runner.answer);
    QImage played(300, 200, QImage::Format_RGB32);
    QPainter painter(&played);
    read.Draw(painter, {0, 0, 300, 200});
    painter.end();
    const QRect view = plot.DataViewRect().ToQRect();
    const QPoint inside = view.center() + QPoint(view.width() / 4, view.height() / 4);
    EXPECT_EQ(played.pixel(inside), plot.PaintedImage().convertToFormat(QImage::Format_RGB32).pixel(inside));

    const QString type = FileTypeOf(runner.answer);
    if (type.isEmpty()) GTEST_SKIP() << "no file type guesser on this machine";
    EXPECT_TRUE(type.contains(QStringLiteral("Enhanced Metafile"), Qt::CaseInsensitive)) << type.toStdString();
}

TEST(PlotSave, CancellingTheDialogSavesNothing) {
    TvXYPlot plot;
    ScriptedSave runner;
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
    played.fill(Qt::white);
    QPainter painter(&played);
    painter.drawPicture(0, 0, picture);
    painter.end();
    const QImage painted = plot.PaintedImage().convertToFormat(QImage::Format_RGB32);
    // Inside the data view, away from any text.
    const QRect view = plot.DataViewRect().ToQRect();
    const QPoint inside = view.center() + QPoint(view.width() / 4, view.height() / 4);
    EXPECT_EQ(played.pixel(inside), painted.pixel(inside));
    EXPECT_EQ(played.pixel(2, 100), painted.pixel(2, 100));
}

}  // namespace
}  // namespace qv8::plot
