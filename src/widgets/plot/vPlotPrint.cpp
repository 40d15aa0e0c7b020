/*
 * Prints plots through Qt: one printer holds the settings and one painter draws the pages.
 * Settings and the dialog act on the printer, the measurements are read back from it, and BeginDoc
 * opens the painter that Canvas hands out until EndDoc or Abort closes it.
 */
#include "qv8/widgets/plot/vPlotPrint.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vDialogs.h"

namespace qv8::plot {
namespace {

class TvDesktopPrintDevice : public TvPlotPrintDevice {
public:
    void Abort() override {
        // The check makes this do nothing when no job is running.
        if (FPainter.isActive()) FPainter.end();
    }
    void SetLandscape(bool landscape) override {
        FPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void SetDocumentName(const QString& name) override { FPrinter.setDocName(name); }
    void SetPaper(const QPageSize& paper) override { FPrinter.setPageSize(paper); }
    QPageSize Paper() const override { return FPrinter.pageLayout().pageSize(); }
    // False too when the program freed the parent while the dialog ran.
    bool ShowDialog(QWidget* parent) override {
        // The dialog works on FPrinter itself, so choices the user accepts show in later
        // measurements.
        TvParentedDialog dialog(new QPrintDialog(&FPrinter, parent));
        return dialog.Accepted();
    }
    void SelectPrinter(const QString& name) override {
        // An unlisted name leaves the current printer selected.
        if (QPrinterInfo::availablePrinterNames().contains(name)) FPrinter.setPrinterName(name);
    }
    QPointF PaperSizeInches() override {
        const QSizeF size = FPrinter.paperRect(QPrinter::Inch).size();
        return {size.width(), size.height()};
    }
    QPointF Resolution() override { return {double(FPrinter.resolution()), double(FPrinter.resolution())}; }
    QPointF PhysicalOffset() override {
        // With the paper at (0, 0) and the printable area at (100, 80), this gives (100, 80).
        return FPrinter.pageRect(QPrinter::DevicePixel).topLeft() - FPrinter.paperRect(QPrinter::DevicePixel).topLeft();
    }
    void BeginDoc() override {
        if (!FPainter.begin(&FPrinter)) throw Exception(QStringLiteral("Printer is not ready"));
    }
    void NewPage() override {
        if (!FPrinter.newPage()) throw Exception(QStringLiteral("Printer is not ready"));
    }
    void EndDoc() override { FPainter.end(); }
    QPainter& Canvas() override { return FPainter; }

private:
    QPrinter FPrinter{QPrinter::HighResolution};
    // Declared after FPrinter so that it is destroyed first, while its paint device still exists.
    QPainter FPainter;
};

}  // namespace

std::shared_ptr<TvPlotPrintDevice> DesktopPrintDevice() {
    // Created on the first call and then shared, so printer settings carry over between prints.
    static const std::shared_ptr<TvPlotPrintDevice> device = std::make_shared<TvDesktopPrintDevice>();
    return device;
}

}  // namespace qv8::plot
