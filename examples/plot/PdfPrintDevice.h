#pragma once

#include <QPainter>
#include <QPdfWriter>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotPrint.h"

// Prints a plot into a PDF file instead of on the desktop's printer:
//   plot.SetPrintDevice(std::make_shared<PdfPrintDevice>("plot.pdf"));
//   plot.SetPrintShowDialog(false);
//   plot.PrintChart();
class PdfPrintDevice : public qv8::plot::TvPlotPrintDevice {
public:
    explicit PdfPrintDevice(const QString& fileName) : FWriter(fileName) { FWriter.setResolution(300); }

    // A print first ends a job still running: only an active painter has one.
    void Abort() override {
        if (FPainter.isActive()) FPainter.end();
    }
    void SetLandscape(bool landscape) override {
        FWriter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void SetDocumentName(const QString& name) override { FWriter.setTitle(name); }
    void SetPaper(const QPageSize& paper) override { FWriter.setPageSize(paper); }
    QPageSize Paper() const override { return FWriter.pageLayout().pageSize(); }
    bool ShowDialog(QWidget*) override { return true; }
    void SelectPrinter(const QString&) override {}
    QPointF PaperSizeInches() override {
        const QSizeF size = FWriter.pageLayout().fullRect(QPageLayout::Inch).size();
        return {size.width(), size.height()};
    }
    QPointF Resolution() override { return {double(FWriter.resolution()), double(FWriter.resolution())}; }
    // The writer's painter starts at the printable area's corner too.
    QPointF PhysicalOffset() override { return FWriter.pageLayout().paintRectPixels(FWriter.resolution()).topLeft(); }
    void BeginDoc() override {
        if (!FPainter.begin(&FWriter)) throw qv8::Exception("The PDF file cannot be written");
    }
    void NewPage() override { FWriter.newPage(); }
    void EndDoc() override { FPainter.end(); }
    QPainter& Canvas() override { return FPainter; }

private:
    QPdfWriter FWriter;
    QPainter FPainter;
};
