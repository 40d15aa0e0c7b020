#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAnnotationFile.h"
#include "qv8/widgets/plot/vXYPlot.h"

// The plot's properties, data and annotations files, read from arbitrary
// bytes into an XY plot or a time plot, each load followed by a paint: the
// channels then draw with whatever trace, marker and axis settings the
// properties gave them, over the points the data gave them, and the
// annotations draw as the file placed them. A load must end in objects and
// points or a raised error, and leave the plot usable: its layout enabled,
// no update bracket open, and able to paint.
//
// The first byte chooses: bit 0 the plot (XY or time), bits 1 and 2 the
// files. The rest is one file, or two split at the first NUL byte (which no
// text file the library writes holds):
//   0: properties (then saved again); 1: data (text or binary);
//   2: properties, then data; 3: properties, then annotations.
//
// The final layout paints as ReCalcLayout does (a fresh canvas on a black
// page of the plot's size) onto a page kept from one input to the next: a
// new page per input is a fresh mapping under the sanitizer, which cost more
// than the paint.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

// A real saved file of a plot with a few of each object is about 30 KB.
constexpr std::size_t kMaxInput = 32 * 1024;

QImage& BlackPage(int width, int height) {
    static QImage page;
    const QSize size(std::max(1, width), std::max(1, height));
    if (page.size() != size) page = QImage(size, QImage::Format_RGB32);
    page.fill(Qt::black);
    return page;
}

void PaintWholePlot(TvPlotComponent& plot) {
    Check(plot.Master().LayoutManager()->Enabled());
    Check(!plot.UpdateActive());
    TCanvas canvas(BlackPage(plot.width(), plot.height()));
    plot.vPaintTo(canvas);
    canvas.Release();
}

template <typename Load>
void LoadAndPaint(TvPlotComponent& plot, Load load) {
    try {
        load();
    } catch (const Exception&) {
    }
    PaintWholePlot(plot);
}

void LoadProperties(TvPlotComponent& plot, const QByteArray& bytes) {
    LoadAndPaint(plot, [&] { plot.LoadPropertiesFromLines(TextLinesFromBytes(bytes)); });
}

void LoadData(TvPlotComponent& plot, const QByteArray& bytes) {
    LoadAndPaint(plot, [&] { plot.LoadDataFromBytes(bytes); });
}

void LoadAnnotations(TvPlotComponent& plot, const QByteArray& bytes) {
    LoadAndPaint(plot, [&] {
        plot.BeginUpdate();
        try {
            LoadAnnotationFileLines(TextLinesFromBytes(bytes), [&] { return plot.GetAnnotation(plot.AddAnnotation()); });
        } catch (...) {
            plot.EndUpdate();
            throw;
        }
        plot.EndUpdate();
    });
}

std::unique_ptr<TvPlotComponent> MakePlot(bool timePlot) {
    std::unique_ptr<TvPlotComponent> plot;
    if (timePlot) plot = std::make_unique<TvPlot>();
    else plot = std::make_unique<TvXYPlot>();
    plot->AddChannel();
    return plot;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    const std::unique_ptr<TvPlotComponent> plot = MakePlot(data[0] & 1);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray first = split < 0 ? bytes : bytes.first(split);
    const QByteArray second = split < 0 ? QByteArray() : bytes.sliced(split + 1);
    switch ((data[0] >> 1) & 3) {
    case 0:
        LoadProperties(*plot, bytes);
        // Saving what was loaded: its time grows with the objects the file made.
        Check(!plot->PropertiesFileLines().isEmpty());
        break;
    case 1: LoadData(*plot, bytes); break;
    case 2:
        LoadProperties(*plot, first);
        LoadData(*plot, second);
        break;
    case 3:
        LoadProperties(*plot, first);
        LoadAnnotations(*plot, second);
        break;
    }
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
