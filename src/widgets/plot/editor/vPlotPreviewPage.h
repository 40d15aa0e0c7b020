#pragma once

#include <QPageSize>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "qv8/platform/Rect.h"

namespace qv8::plot {

// The paper sizes the preview offers, in the order of its list.
enum TvPlotPreviewPaper { ppLetter, ppLegal, ppA3, ppA4, ppA5 };

// The page settings a preview draws with: margins in inches.
struct TvPlotPreviewPageSettings {
    int PaperSize = ppLetter;
    bool Landscape = false;
    double MarginLeft = 1;
    double MarginTop = 1;
    double MarginRight = 1;
    double MarginBottom = 1;
};

// Where a preview of the given size draws its sheet of paper and the plot's
// picture: the page as large as fits 20 pixels inside the box, centred a
// little up and left so that its shadow, 7 pixels to the lower right, stays
// centred too.
class TvPlotPreviewPage {
public:
    TvPlotPreviewPage(QSize box, const TvPlotPreviewPageSettings& settings);

    // Width and height of the paper in inches, as oriented.
    QPointF PaperInches() const { return FPaper; }
    // Nothing fits into a box of 20 pixels or less.
    bool IsEmpty() const { return FPage.IsEmpty(); }
    const TRect& Page() const { return FPage; }
    TRect Shadow() const { return FPage.Offset(7, 7); }
    // Pixels per inch of the drawn page.
    int PixelsPerInch() const { return FPixelsPerInch; }
    // The printable area's size inside the margins.
    QSize PrintableSize() const { return FPrintable; }
    // The picture of the given size fitted into the printable area with its
    // proportions, at the margins' corner; empty for an empty picture.
    QRect PictureRect(QSize picture) const;

private:
    QPointF FPaper;
    TRect FPage;
    int FPixelsPerInch = 0;
    QSize FPrintable;
    double FMarginLeft = 0;
    double FMarginTop = 0;
};

// The classic paper code of a preview paper size (Letter for an unknown
// size).
int PreviewPaperCode(int paperSize);
// The printer's page size of a preview paper size (Letter for an unknown
// size).
QPageSize PreviewPageSize(int paperSize);

// Whether the margins leave a printable area on the paper as oriented:
// none is negative and each pair leaves part of the paper between them.
bool LeavesPrintableArea(const TvPlotPreviewPageSettings& settings);

}  // namespace qv8::plot
