#include "qv8/widgets/plot/editor/vPlotPreview.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/editor/vPlotFormTranslation.h"
#include "qv8/widgets/plot/editor/vPlotPreviewSettings.h"
#include "qv8/widgets/plot/vPlotPrint.h"

namespace qv8::plot {
namespace {

constexpr QSize kPreviewClientSize(836, 563);
constexpr QSize kPreviewMinimumSize(500, 300);
const QString kPreviewSuffix = QStringLiteral(" (Preview)");

// The box the page is painted in; it paints through the preview's handler.
class TvPlotPreviewBox : public TGuardedEvents<QWidget> {
public:
    TvPlotPreviewBox(QWidget* parent, std::function<void()> onPaint)
        : TGuardedEvents(parent), FOnPaint(std::move(onPaint)) {
        setObjectName(QStringLiteral("Preview"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A failing paint leaves the box as it was rather than ending the
        // program from inside the event loop.
        try {
            FOnPaint();
        } catch (const std::exception&) {
        }
    }

private:
    std::function<void()> FOnPaint;
};

// The preview's paper in a print device for one print. The paper shown is
// the preview's own: afterwards, however the print ended, the device has its
// own paper back while it still holds the preview's, so every other print of
// the program is made on the printer's paper. A paper the user chose in the
// print dialog during this print stays, as after any other print. Papers of
// one size count as one: a printer may name the preview's paper its own way.
class TvPaperForOnePrint {
public:
    TvPaperForOnePrint(std::shared_ptr<TvPlotPrintDevice> device, const QPageSize& paper)
        : FDevice(std::move(device)), FOwnPaper(FDevice->Paper()), FPreviewPaper(paper) {
        FDevice->SetPaper(paper);
    }
    ~TvPaperForOnePrint() {
        if (FOwnPaper.isValid() && FDevice->Paper().isEquivalentTo(FPreviewPaper)) FDevice->SetPaper(FOwnPaper);
    }
    TvPaperForOnePrint(const TvPaperForOnePrint&) = delete;
    TvPaperForOnePrint& operator=(const TvPaperForOnePrint&) = delete;

private:
    std::shared_ptr<TvPlotPrintDevice> FDevice;
    QPageSize FOwnPaper;
    QPageSize FPreviewPaper;
};

}  // namespace

TvPlotPreviewForm* TvPlotPreviewForm::Open(TvPlotComponent& plot) {
    auto* form = new TvPlotPreviewForm(plot);
    form->open();
    return form;
}

TvPlotPreviewForm::TvPlotPreviewForm(TvPlotComponent& plot)
    : TGuardedEvents(&plot,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint),
      vComponent(&plot),
      PrintMarginLeft(plot.PrintMarginLeft()),
      PrintMarginTop(plot.PrintMarginTop()),
      PrintMarginRight(plot.PrintMarginRight()),
      PrintMarginBottom(plot.PrintMarginBottom()),
      PrintOrientation(plot.PrintOrientation()),
      PrintDocumentName(plot.PrintDocumentName()) {
    setObjectName(QStringLiteral("vPlotPreviewForm"));
    setWindowTitle(QStringLiteral("Varnex Plot Preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeButtonPanel());
    Preview = new TvPlotPreviewBox(this, [this] { PreviewPaint(); });
    layout->addWidget(Preview, 1);
    setMinimumSize(kPreviewMinimumSize);
    resize(kPreviewClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    ShowCaption();
    DoTranslation();
}

QWidget* TvPlotPreviewForm::MakeButtonPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("TopPanel"));
    auto* layout = new QHBoxLayout(panel);
    PrintButton = new QToolButton(panel);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setAutoRaise(true);
    PrintButton->setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/plot/toolbar/PRINTER.bmp")))));
    SettingsButton = new QPushButton(QStringLiteral("Settings"), panel);
    SettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    CloseButton = new QPushButton(QStringLiteral("Close"), panel);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    layout->addWidget(PrintButton);
    layout->addWidget(SettingsButton);
    layout->addWidget(CloseButton);
    layout->addStretch();
    connect(PrintButton, &QToolButton::clicked, this, Guarded(this, [this] { PrintButtonClick(); }));
    connect(SettingsButton, &QPushButton::clicked, this, Guarded(this, [this] { SettingsButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, Guarded(this, [this] { CloseButtonClick(); }));
    return panel;
}

void TvPlotPreviewForm::ShowCaption() { setWindowTitle(PrintDocumentName + kPreviewSuffix); }

void TvPlotPreviewForm::DoTranslation() {
    if (vComponent) vComponent->Master().TranslateForm(this);
}

void TvPlotPreviewForm::CloseButtonClick() { done(QDialog::Accepted); }

// The plot prints on the paper the preview shows. A print that fails says
// why in a message of its own; the preview stays.
void TvPlotPreviewForm::PrintButtonClick() {
    if (!vComponent) return;
    try {
        const TvPaperForOnePrint paper(vComponent->PrintDevice(), PreviewPageSize(PrintSize));
        vComponent->PrintChart();
    } catch (const Exception& error) {
        auto* message = new QMessageBox(QMessageBox::Critical, windowTitle(), error.Message(), QMessageBox::Ok, this);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->open();
    }
    Preview->update();
}

void TvPlotPreviewForm::SettingsButtonClick() {
    if (FSettingsForm) return;
    auto* form = new TvPlotPreviewSettingsForm(this);
    FSettingsForm = form;
    form->SetPage(PageSettings(), PrintDocumentName);
    if (vComponent) vComponent->Master().TranslateForm(form);
    connect(form, &QDialog::finished, this, Guarded(this, [this, form](int result) {
        form->deleteLater();
        if (result == QDialog::Accepted) TakeSettings(*form);
    }));
    form->open();
}

void TvPlotPreviewForm::TakeSettings(const TvPlotPreviewSettingsForm& form) {
    const TvPlotPreviewPageSettings page = form.Page();
    PrintMarginLeft = page.MarginLeft;
    PrintMarginTop = page.MarginTop;
    PrintMarginRight = page.MarginRight;
    PrintMarginBottom = page.MarginBottom;
    PrintOrientation = page.Landscape ? poLandscape : poPortrait;
    PrintDocumentName = form.DocumentName();
    PrintSize = page.PaperSize;
    if (vComponent) {
        vComponent->SetPrintMarginLeft(PrintMarginLeft);
        vComponent->SetPrintMarginTop(PrintMarginTop);
        vComponent->SetPrintMarginRight(PrintMarginRight);
        vComponent->SetPrintMarginBottom(PrintMarginBottom);
        vComponent->SetPrintOrientation(PrintOrientation);
        vComponent->SetPrintDocumentName(PrintDocumentName);
    }
    ShowCaption();
    Preview->update();
}

TvPlotPreviewPageSettings TvPlotPreviewForm::PageSettings() const {
    TvPlotPreviewPageSettings page;
    page.PaperSize = PrintSize;
    page.Landscape = PrintOrientation == poLandscape;
    page.MarginLeft = PrintMarginLeft;
    page.MarginTop = PrintMarginTop;
    page.MarginRight = PrintMarginRight;
    page.MarginBottom = PrintMarginBottom;
    return page;
}

void TvPlotPreviewForm::PreviewPaint() {
    const QImage picture = PreviewPicture(Preview->size());
    QPainter painter(Preview);
    painter.drawImage(0, 0, picture);
}

// The plot is shown as it prints: without its first tool bar, which is
// visible again afterwards, also when drawing fails.
QImage TvPlotPreviewForm::PreviewPicture(QSize size) {
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(ToQColor(clBtnFace));
    if (!vComponent) return bitmap;
    TvPlotComponent& plot = *vComponent;
    TvPlotToolBar* toolBar = plot.ToolBarCount() > 0 ? plot.GetToolBar(0) : nullptr;
    const bool toolBarVisible = toolBar && toolBar->Visible();
    if (toolBar) toolBar->SetVisible(false);
    const auto restore = [&] {
        if (toolBar) toolBar->SetVisible(toolBarVisible);
        if (plot.Events().OnAfterPrint) plot.Events().OnAfterPrint(this);
    };
    try {
        if (plot.Events().OnBeforePrint) plot.Events().OnBeforePrint(this);
        DrawPage(bitmap);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return bitmap;
}

void TvPlotPreviewForm::DrawPage(QImage& bitmap) {
    const TvPlotPreviewPage page(bitmap.size(), PageSettings());
    TCanvas canvas(bitmap);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, bitmap.width(), bitmap.height()));
    if (page.IsEmpty()) return;
    canvas.Brush().SetColor(clBlack);
    canvas.Rectangle(page.Shadow());
    canvas.Brush().SetColor(clWhite);
    canvas.Rectangle(page.Page());

    vComponent->ReCalcLayout();
    const QPicture& picture = vComponent->GetSnapShotPicture();
    const QSize pictureSize = picture.boundingRect().size();
    const QRect target = page.PictureRect(pictureSize);
    if (target.isEmpty()) return;
    // The picture is played at its own size and the result scaled: text of
    // a recorded picture played through a scaling painter comes out as
    // solid blocks.
    QImage snapshot(pictureSize, QImage::Format_RGB32);
    snapshot.fill(Qt::white);
    QPainter player(&snapshot);
    player.drawPicture(0, 0, picture);
    player.end();
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, snapshot);
    painter.restore();
}

}  // namespace qv8::plot
