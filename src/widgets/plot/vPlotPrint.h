#pragma once

#include <QPageSize>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;
class QWidget;

namespace qv8::plot {

// The printer a plot prints on. The desktop's printer stands behind the
// default device; tests put a recording device in its place so that no
// printer or print dialog is ever opened.
class TvPlotPrintDevice {
public:
    virtual ~TvPlotPrintDevice() = default;
    // Ends a print job still running.
    virtual void Abort() = 0;
    virtual void SetLandscape(bool landscape) = 0;
    virtual void SetDocumentName(const QString& name) = 0;
    // Puts that paper in the printer for the prints that follow. A device
    // of a program's own that keeps its own paper may leave it as it is.
    virtual void SetPaper(const QPageSize&) {}
    // The paper in the printer, so that a print made on another paper can
    // put it back; no valid size from a device that keeps its own paper.
    virtual QPageSize Paper() const { return {}; }
    // The print dialog; false when the user cancels it.
    virtual bool ShowDialog(QWidget* parent) = 0;
    // Selects the printer of that name when the desktop has one.
    virtual void SelectPrinter(const QString& name) = 0;
    // The paper in inches, width and height as the page is oriented.
    virtual QPointF PaperSizeInches() = 0;
    // Pixels per inch, across and down.
    virtual QPointF Resolution() = 0;
    // Where the printable area starts on the paper, in printer pixels.
    virtual QPointF PhysicalOffset() = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // The page's painter between BeginDoc and EndDoc, its origin at the
    // printable area's corner.
    virtual QPainter& Canvas() = 0;
};

// The desktop's printer and print dialog, shared by every plot.
std::shared_ptr<TvPlotPrintDevice> DesktopPrintDevice();

}  // namespace qv8::plot
