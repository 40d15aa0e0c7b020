// Printing the plot and saving its picture.
#include <QPainter>
#include <QPointer>

#include <cmath>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vDialogs.h"
#include "qv8/widgets/plot/editor/vPlotPreview.h"
#include "qv8/widgets/plot/vPlotComponent.h"

namespace qv8::plot {
namespace {

constexpr double kCentimetersPerInch = 2.54;
constexpr double kMillimetersPerInch = 25.4;
constexpr double kMinutesPerDay = 1440;

// The order of the pairs matters: Save turns the default format into a one-based position in this
// list, where Bitmap is 1 and PNG is 4.
const QString kSaveImageFilter = QStringLiteral(
    "Bitmap (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|JPEG File (*.jpg)|*.jpg|PNG (*.png)|*.png");

// Geometry rounds halves to the even neighbour.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The desktop device is fetched at the first need and kept. The result refers to the member
// itself, so a caller that must outlast a change of device takes a copy.
const std::shared_ptr<TvPlotPrintDevice>& TvPlotComponent::PrintDevice() {
    if (!FPrintDevice) FPrintDevice = DesktopPrintDevice();
    return FPrintDevice;
}

void TvPlotComponent::PrintChart() {
    // Held for the whole job, so a handler that swaps the device cannot
    // free the one in use.
    const std::shared_ptr<TvPlotPrintDevice> device = PrintDevice();
    try {
        device->Abort();
        device->SetLandscape(FPrintOrientation == poLandscape);
        device->SetDocumentName(FPrintDocumentName);
        // A refused dialog leaves before the update bracket opens, so there is nothing to close,
        // and OnAfterPrint is not called.
        if (FPrintShowDialog && !device->ShowDialog(this)) return;
        BeginUpdate();
        try {
            // The range to print starts as what X axis 0 shows now. PrintPages reads both fields
            // after OnBeforePrint has run, so a range set by that handler counts.
            if (XAxisCount() > 0) {
                FPrintXStart = GetXAxis(0)->Min();
                FPrintXStop = GetXAxis(0)->Max();
            }
            // The printer is chosen before paper size and resolution are read, since both depend
            // on it.
            if (!FPrinterName.trimmed().isEmpty()) device->SelectPrinter(FPrinterName.trimmed());
            const QPointF paper = device->PaperSizeInches();
            const QPointF resolution = device->Resolution();
            FPrinterPaperWidthInches = paper.x();
            FPrinterPaperHeightInches = paper.y();
            FPrinterPaperWidthCentimeters = paper.x() * kCentimetersPerInch;
            FPrinterPaperHeightCentimeters = paper.y() * kCentimetersPerInch;
            // Resolution is in dots per inch: paper 8.5 inches wide at 600 gives 5100 pixels.
            FPrinterPaperWidthPixels = RoundEven(resolution.x() * paper.x());
            FPrinterPaperHeightPixels = RoundEven(resolution.y() * paper.y());
            PrintPages(*device, resolution, device->PhysicalOffset());
        } catch (...) {
            // Closes the bracket on failure as well; without it the plot would stay in its update
            // state.
            EndUpdate();
            throw;
        }
        EndUpdate();
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Printing : ") + error.Message());
    }
    // Stands outside the try block, so an error raised by the handler is not reported as a
    // printing error.
    if (FEvents.OnAfterPrint) FEvents.OnAfterPrint(this);
}

// Pages step X axis 0 on by its span from the start until its Max reaches
// the stop; a plot without X axis prints one page.
void TvPlotComponent::PrintPages(TvPlotPrintDevice& device, const QPointF& resolution, const QPointF& offset) {
    // Begun before anything on the plot is changed: if this throws, there is no document to end
    // and nothing to restore.
    device.BeginDoc();
    TvPlotXAxis* axis = XAxisCount() > 0 ? GetXAxis(0) : nullptr;
    const bool toolBarVisible = ToolBarCount() > 0 && GetToolBar(0)->Visible();
    const double min = axis ? axis->Min() : 0;
    const double span = axis ? axis->Span() : 0;
    const QRect bounds = geometry();
    const int margins[] = {FOuterMarginLeft, FOuterMarginTop, FOuterMarginRight, FOuterMarginBottom};
    // Also puts back bounds and outer margins, which this method does not set itself, so a print
    // handler may change them for the job, for instance through PrintSizeToFillPage.
    const auto restore = [&] {
        FMaster->ShowToolBars(toolBarVisible);
        if (axis) axis->SetMinSpan(min, span);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        FOuterMarginLeft = margins[0];
        FOuterMarginTop = margins[1];
        FOuterMarginRight = margins[2];
        FOuterMarginBottom = margins[3];
    };
    try {
        FMaster->DeSelectAll();
        FMaster->ShowToolBars(false);
        if (FEvents.OnBeforePrint) FEvents.OnBeforePrint(this);
        if (!axis) {
            if (FEvents.OnBeforePrintPage) FEvents.OnBeforePrintPage(this, 1, true);
            PrintPage(device, resolution, offset);
        } else {
            axis->SetMin(FPrintXStart);
            // From 0 to 25 with a span of 10, the pages start at 0, 10 and 20; the third reaches
            // 30 and ends the loop. A start at or past the stop draws no page.
            for (int page = 1; axis->Min() < FPrintXStop; ++page) {
                if (FEvents.OnBeforePrintPage) FEvents.OnBeforePrintPage(this, page, axis->Max() >= FPrintXStop);
                PrintPage(device, resolution, offset);
                // The first test catches a span of zero, or one too small to change Min in
                // floating point, which would print the same page forever. Leaving before NewPage
                // avoids a blank last page.
                if (axis->Min() + axis->Span() <= axis->Min() || axis->Max() >= FPrintXStop) break;
                device.NewPage();
                axis->SetMin(axis->Min() + axis->Span());
            }
        }
    } catch (...) {
        device.EndDoc();
        restore();
        throw;
    }
    device.EndDoc();
    restore();
}

// The plot at its own size, scaled to fit inside the margins.
void TvPlotComponent::PrintPage(TvPlotPrintDevice& device, const QPointF& resolution, const QPointF& offset) {
    // At least 1, because both sizes are divisors below.
    const double plotWidth = std::max(1, width());
    const double plotHeight = std::max(1, height());
    // The smaller ratio keeps the proportions: a plot of 1000 by 500 in a free area of 5000 by
    // 4000 pixels gets min(5, 8) = 5 and prints 5000 by 2500.
    const double scale = std::min(
        (FPrinterPaperWidthPixels - (FPrintMarginLeft + FPrintMarginRight) * resolution.x()) / plotWidth,
        (FPrinterPaperHeightPixels - (FPrintMarginTop + FPrintMarginBottom) * resolution.y()) / plotHeight);
    // Margins count from the paper's edge but the canvas starts at the physical offset: a margin
    // of 1 inch at 600 dots with an offset of 100 puts the plot at 500.
    const double left = resolution.x() * FPrintMarginLeft - offset.x();
    const double top = resolution.y() * FPrintMarginTop - offset.y();
    const QRect target(QPoint(RoundEven(left), RoundEven(top)),
                       QPoint(RoundEven(left + plotWidth * scale), RoundEven(top + plotHeight * scale)));
    ReCalcLayout();
    QPainter& painter = device.Canvas();
    painter.save();
    // Moved before it is scaled, so the offset stays in device pixels.
    painter.translate(target.topLeft());
    painter.scale(target.width() / plotWidth, target.height() / plotHeight);
    vPaintToDC(0, 0, false, painter);
    painter.restore();
}

void TvPlotComponent::PrintSizeToFillPage() {
    if (FPrinterPaperWidthInches <= 0) return;
    const QRect bounds = geometry();
    // Keeps the width and gives the plot the paper's proportions: 800 pixels wide on 8.5 by 11
    // inch paper becomes 1035 high. The paper size is the one PrintChart stored.
    SetBounds(bounds.x(), bounds.y(), bounds.width(),
              RoundEven(bounds.width() * FPrinterPaperHeightInches / FPrinterPaperWidthInches));
    ReCalcLayout();
}

// The span in days that prints the given minutes per millimetre on the
// paper of the last print.
void TvPlotComponent::PrintAdjustXSpanToMinutesPerMillimeter(double minutesPerMillimeter) {
    ReCalcLayout();
    if (XAxisCount() == 0 || height() <= 0) return;
    TvPlotXAxis* axis = GetXAxis(0);
    const double printableInches = FPrinterPaperHeightInches - FPrintMarginTop - FPrintMarginBottom;
    // Takes the plot's height as filling the printable height. An axis of 400 pixels in a plot 800
    // high, on 10 printable inches, is 5 inches or 127 mm long; at 2 minutes per millimetre that
    // is 254 minutes, about 0.176 days.
    axis->SetSpan(std::abs(axis->MaxPixels() - axis->MinPixels()) * printableInches / height() *
                  kMillimetersPerInch * minutesPerMillimeter / kMinutesPerDay);
}

void TvPlotComponent::Save() {
    TvFileRequest request;
    request.InitialDir = FDefaultSaveImageDirectory;
    request.Filter = kSaveImageFilter;
    request.FileName = QStringLiteral("Untitled");
    request.FilterIndex = int(FDefaultSaveImageFormat) + 1;
    // The plot may be destroyed while the dialog is open, so this pointer is tested before any
    // member is used again.
    const QPointer<TvPlotComponent> alive(this);
    const std::optional<TvFileAnswer> answer = DialogRunner().RunSave(this, request);
    if (!alive || !answer) return;
    FMaster->DeSelectAll();
    const QString fileName = WithFilterExtension(answer->Buffer, kSaveImageFilter, answer->FilterIndex);
    // The last three characters choose the writer, so the extension must be settled first. An
    // ending outside the four known ones throws instead of saving in some other format.
    const QString ending = fileName.right(3);
    if (ending == QLatin1String("bmp")) SaveImageToBitmap(fileName);
    else if (ending == QLatin1String("emf")) SaveImageToMetaFile(fileName);
    else if (ending == QLatin1String("jpg")) SaveImageToJPEG(fileName, 100, true);
    else if (ending == QLatin1String("png")) SaveImageToPNG(fileName, 9);
    else throw Exception(QStringLiteral("Cannot save the picture as \"%1\": unknown picture type").arg(fileName));
}

void TvPlotComponent::SaveChart() {
    // Queued, so the caller returns before the dialog opens; Qt drops the call if the plot is
    // destroyed first.
    QMetaObject::invokeMethod(this, Guarded(this, [this] { Save(); }), Qt::QueuedConnection);
}

void TvPlotComponent::PreviewChart() {
    if (FPreviewOpener) FPreviewOpener(*this);
    else TvPlotPreviewForm::Open(*this);
}

const QPicture& TvPlotComponent::GetSnapShotPicture() {
    // Recorded anew at each call into the one member, so a reference from an earlier call shows
    // the new picture too.
    FSnapShotPicture = QPicture();
    FSnapShotPicture.setBoundingRect(QRect(0, 0, width(), height()));
    QPainter painter(&FSnapShotPicture);
    vPaintToDC(0, 0, false, painter);
    // Recording has to end before the picture is handed out, while the painter still exists in
    // this scope.
    painter.end();
    return FSnapShotPicture;
}

}  // namespace qv8::plot
