#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "GuiFuzzSupport.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "widgets/plot/vXYPlot.h"

// The plot's properties file and data file (text or binary), read from
// arbitrary bytes. The first byte selects the file kind; a load must end in
// objects and points or a raised error, and leave the plot usable: its
// layout enabled, no update bracket open, and able to paint.
//
// The bytes are read from memory through the readers the file loads end in,
// and the final layout paints as ReCalcLayout does (a fresh canvas on a
// black page of the plot's size) onto a page kept from one input to the
// next: a new page per input is a fresh mapping under the sanitizer, which
// cost more than the paint.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

QImage& BlackPage(int width, int height) {
    static QImage page;
    const QSize size(std::max(1, width), std::max(1, height));
    if (page.size() != size) page = QImage(size, QImage::Format_RGB32);
    page.fill(Qt::black);
    return page;
}

void PaintWholePlot(TvXYPlot& plot) {
    TCanvas canvas(BlackPage(plot.width(), plot.height()));
    plot.vPaintTo(canvas);
    canvas.Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    TvXYPlot plot;
    plot.AddChannel();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        if (data[0] & 1) plot.LoadPropertiesFromLines(TextLinesFromBytes(bytes));
        else plot.LoadDataFromBytes(bytes);
    } catch (const Exception&) {
    }
    Check(plot.Master().LayoutManager()->Enabled());
    Check(!plot.UpdateActive());
    PaintWholePlot(plot);
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
