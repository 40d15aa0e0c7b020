#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"
#include "widgets/plot/vXYPlot.h"

// The plot's properties file and data file (text or binary), read from
// arbitrary bytes. The first byte selects the file kind; a load must end in
// objects and points or a raised error, and leave the plot usable: its
// layout enabled, no update bracket open, and able to paint.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

std::unique_ptr<QTemporaryDir> folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication<QApplication>(argc, argv);
    folder = qv8::fuzz::MakeMemoryFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    TvXYPlot plot;
    plot.AddChannel();
    const QString path = folder->filePath(QStringLiteral("input.txt"));
    SaveFileBytes(path, QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    try {
        if (data[0] & 1) plot.LoadPropertiesFromFile(path);
        else plot.LoadDataFromFile(path);
    } catch (const Exception&) {
    }
    Check(plot.Master().LayoutManager()->Enabled());
    Check(!plot.UpdateActive());
    plot.ReCalcLayout();
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report after the first text is measured.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
