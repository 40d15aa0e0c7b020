/*
 * Works out, in pixels, where a sheet of paper and a picture go inside a preview box. The
 * constructor does the arithmetic once and in a fixed order: oriented paper in inches, page size
 * in pixels, resolution, printable area, page rectangle. PictureRect then reads those stored
 * results. Two tables translate the paper size, one for measuring and one for the printer, and
 * both are indexed by the enum, so they must keep the order ppLetter to ppA5.
 */
#include "qv8/widgets/plot/editor/vPlotPreviewPage.h"


#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {
namespace {

constexpr int kPreviewBorder = 20;
constexpr int kPageOffset = 5;

}  // namespace

int PreviewPaperCode(int paperSize) {
    constexpr int kCodes[] = {1, 5, 8, 9, 11};
    return paperSize >= ppLetter && paperSize <= ppA5 ? kCodes[paperSize] : kCodes[ppLetter];
}

QPageSize PreviewPageSize(int paperSize) {
    constexpr QPageSize::PageSizeId kSizes[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A4,
                                                QPageSize::A5};
    return QPageSize(paperSize >= ppLetter && paperSize <= ppA5 ? kSizes[paperSize] : QPageSize::Letter);
}

bool LeavesPrintableArea(const TvPlotPreviewPageSettings& settings) {
    QPointF paper = GetPaperSizeInches(PreviewPaperCode(settings.PaperSize));
    if (settings.Landscape) paper = QPointF(paper.y(), paper.x());
    // The comparison is strict: on paper 8.5 inches wide, margins of 4 and 4 pass, while 4.25 and
    // 4.25 leave nothing and fail.
    const auto leavesSpan = [](double first, double second, double length) {
        return first >= 0 && second >= 0 && first + second < length;  // false for NaN too
    };
    return leavesSpan(settings.MarginLeft, settings.MarginRight, paper.x()) &&
           leavesSpan(settings.MarginTop, settings.MarginBottom, paper.y());
}

TvPlotPreviewPage::TvPlotPreviewPage(QSize box, const TvPlotPreviewPageSettings& settings)
    : FPaper(GetPaperSizeInches(PreviewPaperCode(settings.PaperSize))),
      FMarginLeft(settings.MarginLeft),
      FMarginTop(settings.MarginTop) {
    if (settings.Landscape) FPaper = QPointF(FPaper.y(), FPaper.x());
    const double pw = FPaper.x();
    const double ph = FPaper.y();
    const int aw = box.width() - kPreviewBorder;
    const int ah = box.height() - kPreviewBorder;
    // Stops before any division by the paper size and leaves the page empty, which PictureRect
    // checks through IsEmpty.
    if (aw <= 0 || ah <= 0 || pw <= 0 || ph <= 0) return;
    int pageWidth = aw;
    int pageHeight = ah;
    // The tighter side sets the scale. A 420 by 420 box leaves 400 by 400; for 8.5 by 11 inch
    // paper the height is tighter, so the page becomes 309 by 400 at 36 pixels per inch.
    if (ah / ph > aw / pw) pageHeight = Round(ph * aw / pw);
    else pageWidth = Round(ah / ph * pw);
    FPixelsPerInch = Round(pageWidth / pw);
    FPrintable = QSize(pageWidth - Round((settings.MarginLeft + settings.MarginRight) * FPixelsPerInch),
                       pageHeight - Round((settings.MarginTop + settings.MarginBottom) * FPixelsPerInch));
    const int centreX = Div(box.width(), 2);
    const int centreY = Div(box.height(), 2);
    FPage = Rect(centreX - Div(pageWidth, 2) - kPageOffset, centreY - Div(pageHeight, 2) - kPageOffset,
                 centreX + Div(pageWidth, 2) - kPageOffset, centreY + Div(pageHeight, 2) - kPageOffset);
}

QRect TvPlotPreviewPage::PictureRect(QSize picture) const {
    const double w = picture.width();
    const double h = picture.height();
    if (IsEmpty() || w <= 0 || h <= 0) return {};
    const double aw = FPrintable.width();
    const double ah = FPrintable.height();
    // The smaller ratio wins. A 474 by 200 picture in a 237 by 328 area is limited by its width
    // and becomes 237 by 100.
    const QSize fitted = aw / w >= ah / h ? QSize(Round(w * ah / h), FPrintable.height())
                                          : QSize(FPrintable.width(), Round(h * aw / w));
    return QRect(QPoint(FPage.Left + Round(FPixelsPerInch * FMarginLeft), FPage.Top + Round(FPixelsPerInch * FMarginTop)),
                 fitted);
}

}  // namespace qv8::plot
