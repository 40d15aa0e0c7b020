#pragma once

#include <QPointF>

#include <optional>

namespace qv8::plot {

// What the printer's settings tell of its paper: the classic paper code
// (DMPAPER numbering) and the orientation.
struct TvPrinterDeviceMode {
    int PaperCode = 1;
    bool Landscape = false;
};

// Where the current printer's settings come from; tests put another source
// in place.
class TvPrinterSource {
public:
    virtual ~TvPrinterSource() = default;
    // The default printer's paper; none when there is no printer.
    virtual std::optional<TvPrinterDeviceMode> DeviceMode();
    // Selects the current printer again (the classic second attempt).
    virtual void ResetPrinterIndex() {}
};

TvPrinterSource& DefaultPrinterSource();

// Width and height in inches of the current printer's paper, exchanged in
// landscape; raises "Could not initialize printer DeviceMode Structure"
// when the printer gives no settings after a second attempt.
QPointF GetPrinterPaperSize(TvPrinterSource& source = DefaultPrinterSource());

}  // namespace qv8::plot
