/*
 * Finds the paper size of the current printer in inches. The source reports a paper code and an
 * orientation, the code is looked up with GetPaperSizeInches, and landscape exchanges width and
 * height. A source with no settings is reset and asked once more before an error is raised.
 */
#include "qv8/widgets/plot/base/vPrinterPaper.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {
namespace {

// The classic paper codes of the page sizes a desktop printer offers;
// anything else counts as Letter, as unknown codes do.
int PaperCodeOf(QPageSize::PageSizeId id) {
    switch (id) {
        case QPageSize::Letter: return 1;
        case QPageSize::Tabloid: return 3;
        case QPageSize::Ledger: return 4;
        case QPageSize::Legal: return 5;
        case QPageSize::Executive: return 7;
        case QPageSize::A3: return 8;
        case QPageSize::A4: return 9;
        case QPageSize::A5: return 11;
        case QPageSize::B4: return 12;
        case QPageSize::B5: return 13;
        case QPageSize::Comm10E: return 20;
        case QPageSize::DLE: return 27;
        case QPageSize::C5E: return 28;
        case QPageSize::A2: return 66;
        default: return 1;
    }
}

}  // namespace

std::optional<TvPrinterDeviceMode> TvPrinterSource::DeviceMode() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) return std::nullopt;
    // This source reports portrait for any printer, so the exchange for landscape happens only
    // with a source that overrides DeviceMode.
    return TvPrinterDeviceMode{PaperCodeOf(printer.defaultPageSize().id()), false};
}

TvPrinterSource& DefaultPrinterSource() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between calls.
    static TvPrinterSource source;
    return source;
}

QPointF GetPrinterPaperSize(TvPrinterSource& source) {
    std::optional<TvPrinterDeviceMode> mode = source.DeviceMode();
    if (!mode) {
        source.ResetPrinterIndex();
        mode = source.DeviceMode();
    }
    if (!mode) throw Exception(QStringLiteral("Could not initialize printer DeviceMode Structure"));
    const QPointF size = GetPaperSizeInches(mode->PaperCode);
    return mode->Landscape ? QPointF(size.y(), size.x()) : size;
}

}  // namespace qv8::plot
