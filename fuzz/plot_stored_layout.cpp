#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vXYPlot.h"

// The plot's stored window layout read from arbitrary bytes: published
// properties, z-orders, image lists, every kind's objects, the translation
// table and the OPC items. A read ends in a plot or a raised error, and
// leaves the plot usable: its layout enabled, no update bracket open, and
// able to paint and write itself again.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

// A stream of a plot with a few of each object and pictures is a few KB.
constexpr std::size_t kMaxInput = 64 * 1024;

void PaintWholePlot(TvPlotComponent& plot) {
    static QImage page;
    const QSize size(std::max(1, plot.width()), std::max(1, plot.height()));
    if (page.size() != size) page = QImage(size, QImage::Format_RGB32);
    page.fill(Qt::black);
    TCanvas canvas(page);
    plot.vPaintTo(canvas);
    canvas.Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    TvXYPlot plot;
    try {
        ReadComponentStream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), plot);
    } catch (const Exception&) {
    }
    Check(plot.Master().LayoutManager()->Enabled());
    Check(!plot.UpdateActive());
    PaintWholePlot(plot);
    Check(!WriteComponentStream(plot, QStringLiteral("TvXYPlot")).isEmpty());
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
