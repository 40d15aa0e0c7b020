/*
 * Tests the print preview in two layers: first the page geometry, computed from a box size and
 * page settings without a window, then the preview form opened on a plot. The plot prints to a
 * device that draws into an image and logs its calls, so the tests can follow the preview's paper
 * being set before a job and the printer's own being put back after it. Settings travel from the
 * plot to the preview on opening, and from the settings dialog to both on OK. Closed windows are
 * freed by deferred deletion, so tests flush those events before they look for null pointers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/widgets/plot/editor/vPlotPreview.h"
#include "qv8/widgets/plot/editor/vPlotPreviewSettings.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// ---- Page geometry ----

TEST(PlotPreviewPage, PaperSizesMapToTheirPrinterCodesAndUnknownOnesToLetter) {
    // The last two sizes, -1 and 5, name no paper and fall back to Letter's code.
    const std::pair<int, int> cases[] = {{ppLetter, 1}, {ppLegal, 5}, {ppA3, 8}, {ppA4, 9}, {ppA5, 11}, {-1, 1}, {5, 1}};
    for (const auto& [size, code] : cases) EXPECT_EQ(PreviewPaperCode(size), code) << size;
}

TEST(PlotPreviewPage, LetterPortraitFillsTheHeightAndFitsThePictureToTheWidth) {
    const TvPlotPreviewPage page(QSize(420, 320), TvPlotPreviewPageSettings{});
    // The height is 320 - 20 = 300 and the width 300 * 8.5 / 11 = 231.8, rounded to 232. Centred,
    // the sheet would start at 210 - 116 = 94 and 10; the shift by 5 gives 89 and 5.
    EXPECT_EQ(page.Page(), Rect(89, 5, 321, 305));  // 232 x 300, up and left by 5
    // The shadow is the page moved 7 pixels right and down.
    EXPECT_EQ(page.Shadow(), Rect(96, 12, 328, 312));
    // 232 pixels for 8.5 inches are 27.3 to the inch, cut to 27. The default margins of one inch
    // then leave 232 - 2 * 27 = 178 by 300 - 2 * 27 = 246.
    EXPECT_EQ(page.PixelsPerInch(), 27);
    EXPECT_EQ(page.PrintableSize(), QSize(178, 246));
    // 400 x 300 narrows to the printable width; 133.5 rounds to the even 134.
    EXPECT_EQ(page.PictureRect(QSize(400, 300)), QRect(116, 32, 178, 134));
    // A tall picture fills the printable height instead.
    EXPECT_EQ(page.PictureRect(QSize(100, 400)), QRect(116, 32, 62, 246));
}

TEST(PlotPreviewPage, AVeryWideBoxCentresAPageAsHighAsTheBoxLessTwenty) {
    const TvPlotPreviewPage page(QSize(2020, 420), TvPlotPreviewPageSettings{});
    EXPECT_EQ(page.Page().Height(), 400);
    // The exact width is 400 * 8.5 / 11 = 309.1. Half of 309 is cut to 154, and twice 154 makes
    // 308.
    EXPECT_EQ(page.Page().Width(), 308);  // 309 wide, drawn from both halves of the centre
    // The middle of the box is 1010, and the shift by 5 puts the page's middle at 1005, so both
    // edges add up to 2010.
    EXPECT_EQ(page.Page().Left + page.Page().Right, 2020 - 10);
}

TEST(PlotPreviewPage, LandscapeA4IsAsWideAsTheBoxAndKeepsThePaperProportions) {
    TvPlotPreviewPageSettings settings;
    settings.PaperSize = ppA4;
    settings.Landscape = true;
    const TvPlotPreviewPage page(QSize(620, 620), settings);
    EXPECT_NEAR(page.PaperInches().x(), 297 / 25.4, 1e-9);
    EXPECT_EQ(page.Page().Width(), 600);
    // 600 * 210 / 297 = 424.2, cut to whole pixels; the proportions can therefore be compared only
    // roughly below.
    EXPECT_EQ(page.Page().Height(), 424);
    EXPECT_NEAR(double(page.Page().Width()) / page.Page().Height(), 297.0 / 210.0, 0.01);
}

TEST(PlotPreviewPage, NothingIsPlacedInATinyBoxOrForAnEmptyPicture) {
    // A box 20 wide has nothing left once the 20 pixels around the page are taken off.
    const TvPlotPreviewPage tiny(QSize(20, 300), TvPlotPreviewPageSettings{});
    EXPECT_TRUE(tiny.IsEmpty());
    EXPECT_TRUE(tiny.PictureRect(QSize(100, 100)).isEmpty());
    const TvPlotPreviewPage page(QSize(420, 320), TvPlotPreviewPageSettings{});
    EXPECT_TRUE(page.PictureRect(QSize(0, 100)).isEmpty());
}

// ---- The preview window ----

// A printer whose pages are images, which holds a paper of its own and can
// be told to fail.
class PreviewPrintDevice : public TvPlotPrintDevice {
public:
    void Abort() override {}
    void SetLandscape(bool) override {}
    void SetDocumentName(const QString& name) override { calls << "doc " + name; }
    // Logs every change of paper, including the one that puts the old paper back, so the tests can
    // check the order around a job.
    void SetPaper(const QPageSize& paper) override {
        calls << "paper " + paper.key();
        FPaper = paper;
    }
    QPageSize Paper() const override { return FPaper; }
    // The user takes the dialog's paper, when one is set for it.
    bool ShowDialog(QWidget*) override {
        // An invalid dialogPaper stands for a user who confirms the dialog without touching the
        // paper.
        if (dialogPaper.isValid()) SetPaper(dialogPaper);
        return true;
    }
    void SelectPrinter(const QString&) override {}
    // The size is fixed whatever paper is set: 11 x 8.5 inches at 20 dots per inch is the 220 x
    // 170 image of BeginDoc.
    QPointF PaperSizeInches() override { return {11, 8.5}; }
    QPointF Resolution() override { return {20, 20}; }
    QPointF PhysicalOffset() override { return {}; }
    void BeginDoc() override {
        // The failure comes before anything is logged, so a failed job shows up neither in calls
        // nor in printedOn.
        if (fail) throw Exception("Printer is off line");
        calls << "begin";
        printedOn << FPaper.key();
        FPage = QImage(220, 170, QImage::Format_RGB32);
        FPainter.begin(&FPage);
    }
    void NewPage() override {}
    void EndDoc() override {
        // The painter is active only if BeginDoc got as far as the page, and it must be ended
        // before the image is painted on again.
        if (FPainter.isActive()) FPainter.end();
        calls << "end";
    }
    QPainter& Canvas() override { return FPainter; }

    QStringList calls;
    // The paper of each print job.
    QStringList printedOn;
    bool fail = false;
    QPageSize dialogPaper;

private:
    QPageSize FPaper{QPageSize::A4};
    QImage FPage;
    // Declared after the image it paints on, so that it is destroyed first.
    QPainter FPainter;
};

class PlotPreview : public ::testing::Test {
protected:
    PlotPreview() {
        plot.resize(400, 300);
        plot.SetPrintDevice(device);
        // With the print dialog off, a print runs straight through; the tests that need the dialog
        // turn it on again.
        plot.SetPrintShowDialog(false);
        plot.SetPrintDocumentName(QStringLiteral("Gate curve"));
        // The left margin differs from the other margins, which stay at their defaults, so a
        // mix-up of sides would be noticed.
        plot.SetPrintMarginLeft(0.5);
        plot.SetPrintOrientation(poPortrait);
        for (int i = 0; i <= 10; ++i) plot.GetChannel(0)->AddXY(i * 10, std::sin(i) * 50 + 50);
    }
    ~PlotPreview() override {
        // The form may have freed itself already; the QPointer is null then and the delete does
        // nothing.
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TvPlotPreviewForm* OpenPreview() {
        // Open() returns at once with the window up, and the QPointer follows the form should it
        // go by itself.
        form = TvPlotPreviewForm::Open(plot);
        return form;
    }

    TvXYPlot plot;
    std::shared_ptr<PreviewPrintDevice> device = std::make_shared<PreviewPrintDevice>();
    QPointer<TvPlotPreviewForm> form;
};

TEST_F(PlotPreview, OpensWithoutBlockingWithThePlotsPageSettingsAndLetterPaper) {
    OpenPreview();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isModal());
    EXPECT_EQ(form->windowTitle(), "Gate curve (Preview)");
    EXPECT_EQ(form->PrintMarginLeft, 0.5);
    EXPECT_EQ(form->PrintMarginTop, 1.0);
    EXPECT_EQ(form->PrintOrientation, poPortrait);
    EXPECT_EQ(form->PrintDocumentName, "Gate curve");
    EXPECT_EQ(form->PrintSize, ppLetter);
    EXPECT_EQ(form->size(), QSize(836, 563));
    EXPECT_EQ(form->minimumSize(), QSize(500, 300));
    EXPECT_TRUE(form->PrintButton->text().isEmpty());
    EXPECT_EQ(form->SettingsButton->text(), "Settings");
}

TEST_F(PlotPreview, TheCloseButtonEndsWithOkAndFreesTheWindow) {
    OpenPreview();
    // Starts at -1, which is neither Accepted nor Rejected, so a signal that did not come is
    // noticed too.
    int result = -1;
    QObject::connect(form, &QDialog::finished, [&](int code) { result = code; });
    form->CloseButton->click();
    // The test is not inside an event loop, so the deferred delete has to be sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(form.isNull());
}

TEST_F(PlotPreview, TheWindowGoesWithItsPlot) {
    auto* doomed = new TvXYPlot;
    QPointer<TvPlotPreviewForm> preview = TvPlotPreviewForm::Open(*doomed);
    delete doomed;
    // No events are flushed before this check: the preview must go within the plot's own
    // destruction.
    EXPECT_TRUE(preview.isNull());
}

TEST_F(PlotPreview, ThePlotsPreviewCommandOpensThePreviewOrTheOpenerPutInItsPlace) {
    plot.GetToolBar(0)->DoButtonClickPreview();
    form = plot.findChild<TvPlotPreviewForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The first preview has to be gone, or the findChild at the end would find it and not show
    // whether the opener replaced the built-in window.
    delete form;

    int opened = 0;
    plot.SetPreviewOpener([&](TvPlotComponent& sender) {
        EXPECT_EQ(&sender, &plot);
        ++opened;
    });
    plot.PreviewChart();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(plot.findChild<TvPlotPreviewForm*>(), nullptr);
}

TEST_F(PlotPreview, DrawsThePageWithItsShadowAndThePlotInsideTheMargins) {
    OpenPreview();
    const QSize size(420, 320);
    const QImage picture = form->PreviewPicture(size);
    TvPlotPreviewPageSettings settings;
    // Matches the one margin the fixture changes; the others are left at their defaults, as on the
    // plot. The geometry computed here is then the one the form draws.
    settings.MarginLeft = 0.5;
    const TvPlotPreviewPage page(size, settings);
    const TRect sheet = page.Page();
    EXPECT_EQ(picture.pixelColor(0, 0), ToQColor(clBtnFace));
    EXPECT_EQ(picture.pixelColor(sheet.Left, sheet.Top), QColor(Qt::black));                 // outline
    EXPECT_EQ(picture.pixelColor(sheet.Left + 2, sheet.Top + 2), QColor(Qt::white));         // margin
    // The shadow reaches 7 pixels beyond the page, so a point 3 pixels off the lower right corner
    // lies in it. Near the top right corner the shadow has not begun, and the background shows.
    EXPECT_EQ(picture.pixelColor(sheet.Right + 3, sheet.Bottom + 3), QColor(Qt::black));     // shadow
    EXPECT_EQ(picture.pixelColor(sheet.Right + 3, sheet.Top + 3), ToQColor(clBtnFace));      // above it
    const QRect target = page.PictureRect(plot.size());
    // At 27 pixels per inch the left margin of 0.5 is 13.5, rounded to 14, and the top margin of 1
    // inch is 27.
    EXPECT_EQ(target.topLeft(), QPoint(sheet.Left + 14, sheet.Top + 27));
    int drawn = 0;
    for (int y = target.top(); y <= target.bottom(); ++y)
        for (int x = target.left(); x <= target.right(); ++x) drawn += picture.pixelColor(x, y) != QColor(Qt::white);
    // More than a quarter of the target must differ from white, which rules out an empty picture
    // without fixing the plot's exact look.
    EXPECT_GT(drawn, target.width() * target.height() / 4);
}

TEST_F(PlotPreview, ShowsThePlotWithoutItsToolBarBetweenThePrintEvents) {
    // The tool bar must be visible beforehand, or the check that it is shown again afterwards
    // would prove nothing.
    plot.GetToolBar(0)->SetVisible(true);
    OpenPreview();
    QStringList events;
    plot.Events().OnBeforePrint = [&](QObject* sender) {
        // The two numbers tell whether the sender is the form and whether the tool bar is visible:
        // "before 1 0" means that it is hidden by the time the event fires.
        events << QStringLiteral("before %1 %2").arg(sender == form).arg(plot.GetToolBar(0)->Visible());
    };
    plot.Events().OnAfterPrint = [&](QObject* sender) {
        events << QStringLiteral("after %1").arg(sender == form);
    };
    form->PreviewPicture(QSize(420, 320));
    EXPECT_EQ(events, QStringList({"before 1 0", "after 1"}));
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
}

TEST_F(PlotPreview, ThePrintButtonPrintsThePlotAndAFailedPrintIsReported) {
    OpenPreview();
    form->PrintButton->click();
    // The preview's Letter is set ahead of the job and the device's starting paper, A4, is put
    // back after it.
    EXPECT_EQ(device->calls, QStringList({"paper Letter", "doc Gate curve", "begin", "end", "paper A4"}));
    EXPECT_EQ(form->findChild<QMessageBox*>(), nullptr);

    device->fail = true;
    form->PrintButton->click();
    // The message is a child of the form and does not block, as click() has returned while it is
    // still up.
    auto* message = form->findChild<QMessageBox*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Error Printing : Printer is off line");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PlotPreview, SettingsTakenWithOkGoToThePreviewAndAllButThePaperToThePlot) {
    OpenPreview();
    form->SettingsButton->click();
    TvPlotPreviewSettingsForm* settings = form->SettingsForm();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), "Settings");
    EXPECT_EQ(settings->PrintMarginLeftEdit->text(), "0.5");
    EXPECT_TRUE(settings->PortraitButton->isChecked());
    EXPECT_EQ(settings->PrintDocumentNameEdit->text(), "Gate curve");
    EXPECT_EQ(settings->PrintPaperSizeComboBox->currentText(), "Letter");

    settings->PrintMarginLeftEdit->setText("0.25");
    settings->PrintMarginTopEdit->setText("two");  // no number: 0
    settings->LandscapeButton->setChecked(true);
    settings->PrintDocumentNameEdit->setText("Compressor");
    settings->PrintPaperSizeComboBox->SetItemIndex(ppA4);
    // The dialog's buttons are found by object name, which stays the same when their captions are
    // translated.
    settings->findChild<QPushButton*>("OkButton")->click();

    EXPECT_EQ(form->PrintMarginLeft, 0.25);
    EXPECT_EQ(form->PrintMarginTop, 0.0);
    EXPECT_EQ(form->PrintOrientation, poLandscape);
    // The paper stays with the preview; the plot has no such setting, so nothing about it is
    // checked further down.
    EXPECT_EQ(form->PrintSize, ppA4);
    EXPECT_EQ(form->windowTitle(), "Compressor (Preview)");
    EXPECT_EQ(plot.PrintMarginLeft(), 0.25);
    EXPECT_EQ(plot.PrintMarginTop(), 0.0);
    EXPECT_EQ(plot.PrintOrientation(), poLandscape);
    EXPECT_EQ(plot.PrintDocumentName(), "Compressor");
    // After OK the dialog is freed by deferred deletion, and the form must then report no settings
    // dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->SettingsForm(), nullptr);
}

// The plot prints on the paper the preview shows, which the plot itself
// does not keep; the desktop's printer takes it.
TEST_F(PlotPreview, ThePrintButtonPrintsOnThePaperShown) {
    OpenPreview();
    form->SettingsButton->click();
    form->SettingsForm()->PrintPaperSizeComboBox->SetItemIndex(ppA5);
    form->SettingsForm()->findChild<QPushButton*>("OkButton")->click();
    form->PrintButton->click();
    // The paper has to be the first call of all, since a job already begun would be on the old
    // one.
    EXPECT_EQ(device->calls.first(), "paper A5");

    // The desktop's device is asked for its paper sizes but is given no job, so nothing is
    // printed.
    const std::shared_ptr<TvPlotPrintDevice> desktop = DesktopPrintDevice();
    desktop->SetLandscape(false);
    // A4 is 210 x 297 mm, that is 8.27 x 11.69 inches. The tolerance of 0.01 covers rounding.
    for (const auto& [paper, width, height] : {std::tuple{ppLetter, 8.5, 11.0}, {ppA4, 8.27, 11.69}}) {
        desktop->SetPaper(PreviewPageSize(paper));
        EXPECT_EQ(desktop->Paper().id(), PreviewPageSize(paper).id());
        EXPECT_NEAR(desktop->PaperSizeInches().x(), width, 0.01);
        EXPECT_NEAR(desktop->PaperSizeInches().y(), height, 0.01);
    }
}

// The paper shown is the preview's own: its print is made on it, and the
// printer has its own paper back for every other print, from the plot's
// toolbar or from code, also after a preview's print that failed.
TEST_F(PlotPreview, ThePrinterKeepsItsOwnPaperForEveryOtherPrint) {
    struct Case {
        const char* name;
        bool previewPrintFails;
        std::function<void()> print;
    };
    const Case cases[] = {
        {"PrintChart", false, [&] { plot.PrintChart(); }},
        {"the toolbar's Print",
         false,
         [&] {
             plot.GetToolBar(0)->DoButtonClickPrint();
             // No event loop runs here, so posted calls to the tool bar are delivered by hand; a
             // print queued that way would otherwise come after the check.
             QCoreApplication::sendPostedEvents(plot.GetToolBar(0), QEvent::MetaCall);
         }},
        {"PrintChart after a failed preview print", true, [&] { plot.PrintChart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one device, so its paper, failure flag and job list are set afresh for
        // each.
        device->SetPaper(QPageSize(QPageSize::A4));
        device->fail = c.previewPrintFails;
        device->printedOn.clear();
        OpenPreview();
        form->PrintButton->click();
        // The joined text shows the number of jobs as well as their paper: a second job would read
        // "Letter Letter", and a failed one leaves it empty.
        EXPECT_EQ(device->printedOn.join(' ').toStdString(), c.previewPrintFails ? "" : "Letter");
        form->CloseButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The preview must be gone before the other print, which then has to find the printer's
        // paper already restored.
        ASSERT_TRUE(form.isNull());

        device->fail = false;
        device->printedOn.clear();
        c.print();
        EXPECT_EQ(device->printedOn.join(' ').toStdString(), "A4");
    }
}

// A paper the user chooses in the print dialog is the printer's from then
// on, whether the print began in the preview or not; one who leaves the
// preview's paper there gets the printer's own back.
TEST_F(PlotPreview, APaperChosenInThePrintDialogStaysThePrintersAfterThePreviewsPrint) {
    struct Case {
        const char* name;
        QPageSize dialogPaper;
        std::function<void()> print;
        const char* printedOn;
        const char* paperAfter;
    };
    const Case cases[] = {
        {"PrintChart, Legal chosen", QPageSize(QPageSize::Legal), [&] { plot.PrintChart(); }, "Legal", "Legal"},
        {"the preview's Print, Legal chosen", QPageSize(QPageSize::Legal),
         [&] { form->PrintButton->click(); }, "Legal", "Legal"},
        {"the preview's Print, its Letter left", QPageSize(), [&] { form->PrintButton->click(); }, "Letter", "A4"},
    };
    plot.SetPrintShowDialog(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetPaper(QPageSize(QPageSize::A4));
        device->printedOn.clear();
        OpenPreview();
        device->dialogPaper = c.dialogPaper;
        c.print();
        EXPECT_EQ(device->printedOn.join(' ').toStdString(), c.printedOn);
        EXPECT_EQ(device->Paper().key().toStdString(), c.paperAfter);

        // A second print with the dialog's paper left alone shows which paper the printer really
        // kept, beyond what Paper() reports.
        device->dialogPaper = QPageSize();
        device->printedOn.clear();
        plot.PrintChart();
        EXPECT_EQ(device->printedOn.join(' ').toStdString(), c.paperAfter);
        delete form;
    }
}

// Margins that leave no printable area are refused with a message; the
// dialog stays open and the preview and the plot keep their old values.
TEST_F(PlotPreview, MarginsThatLeaveNoPrintableAreaAreRefused) {
    struct Case {
        const char* Left;
        const char* Top;
        const char* Right;
        bool Landscape;
        bool Taken;
    };
    const Case cases[] = {
        {"20", "-5", "0.5", false, false}, {"0.5", "-5", "0.5", false, false}, {"4.25", "1", "4.25", false, false},
        {"4.25", "1", "4.25", true, true}, {"0", "0", "0", false, true},
    };
    for (const Case& c : cases) {
        OpenPreview();
        form->SettingsButton->click();
        TvPlotPreviewSettingsForm* settings = form->SettingsForm();
        ASSERT_NE(settings, nullptr);
        settings->PrintMarginLeftEdit->setText(c.Left);
        settings->PrintMarginTopEdit->setText(c.Top);
        settings->PrintMarginRightEdit->setText(c.Right);
        (c.Landscape ? settings->LandscapeButton : settings->PortraitButton)->setChecked(true);
        settings->findChild<QPushButton*>("OkButton")->click();
        // A refusal shows its message as a child of the settings dialog, so finding none means
        // that the values were taken.
        auto* message = settings->findChild<QMessageBox*>();
        EXPECT_EQ(message != nullptr, !c.Taken) << c.Left << " " << c.Top;
        // An accepted dialog is hidden at once, although its deletion is still pending.
        EXPECT_EQ(settings->isVisible(), !c.Taken) << c.Left << " " << c.Top;
        if (message != nullptr) {
            EXPECT_EQ(message->text(), "The margins leave no printable area on the page.");
        }
        EXPECT_EQ(form->PrintMarginLeft, c.Taken ? std::stod(c.Left) : 0.5) << c.Left << " " << c.Top;
        EXPECT_EQ(plot.PrintMarginLeft(), c.Taken ? std::stod(c.Left) : 0.5) << c.Left << " " << c.Top;
        delete form;
        // The accepted cases wrote their margin to the plot; the next case expects to start from
        // 0.5 again.
        plot.SetPrintMarginLeft(0.5);
    }
}

TEST_F(PlotPreview, CancelledSettingsChangeNeitherThePreviewNorThePlot) {
    OpenPreview();
    form->SettingsButton->click();
    TvPlotPreviewSettingsForm* settings = form->SettingsForm();
    // Each value differs from the current one, so anything that slipped through on Cancel would
    // show below.
    settings->PrintMarginLeftEdit->setText("3");
    settings->PrintDocumentNameEdit->setText("Other");
    settings->PrintPaperSizeComboBox->SetItemIndex(ppA3);
    settings->findChild<QPushButton*>("CancelButton")->click();
    EXPECT_EQ(form->PrintMarginLeft, 0.5);
    EXPECT_EQ(form->PrintSize, ppLetter);
    EXPECT_EQ(form->windowTitle(), "Gate curve (Preview)");
    EXPECT_EQ(plot.PrintMarginLeft(), 0.5);
    EXPECT_EQ(plot.PrintDocumentName(), "Gate curve");
}

TEST_F(PlotPreview, TheWindowAndItsSettingsAreTranslatedThroughThePlotsTable) {
    // Adds one entry to the plot's own translation table, from the original text to its
    // replacement. The tests' entries are in place before the preview opens.
    const auto add = [this](const QString& original, const QString& replacement) {
        TvPlotTranslationObject* entry = plot.Master().TranslationManager()->CreateObject();
        entry->SetOriginalString(original);
        entry->SetReplacementString(replacement);
    };
    add("Settings", "Einstellungen");
    add("Close", QString::fromUtf8("Schließen"));
    add("Paper Size", "Papier");
    OpenPreview();
    EXPECT_EQ(form->SettingsButton->text(), "Einstellungen");
    EXPECT_EQ(form->CloseButton->text(), QString::fromUtf8("Schließen"));
    // The title has no entry in the table and stays as it is, even though other texts of the
    // window are replaced.
    EXPECT_EQ(form->windowTitle(), "Gate curve (Preview)");
    form->SettingsButton->click();
    EXPECT_EQ(form->SettingsForm()->windowTitle(), "Einstellungen");
    EXPECT_EQ(form->SettingsForm()->PrintDocumentNameEdit->text(), "Gate curve");
}

TEST_F(PlotPreview, Screenshot) {
    OpenPreview();
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(836, 563));
    // The output directory is joined to the file name at compile time, so the macro must be a
    // string literal. The save fails if the directory does not exist.
    ASSERT_TRUE(shot.save(QStringLiteral(QV8_PLOT_TEST_OUTPUT_DIR "/plot_preview.png")));
}

}  // namespace
}  // namespace qv8::plot
