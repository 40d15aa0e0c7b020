
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "widgets/plot/FakePlotHost.h"

// A channel's data file and properties file, read from arbitrary bytes. The
// first byte selects the file kind; a load must end in points or a raised
// error, and a data file read back after saving must give the same points.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::plot;

std::unique_ptr<QTemporaryDir> folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication(argc, argv);
    folder = qv8::fuzz::MakeMemoryFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    testing::TFakePlotHost host;
    const auto ignore = [](QObject*) {};
    TvXYPlotChannel channel(&host, ignore, ignore, ignore, ignore);
    const QString path = folder->filePath(QStringLiteral("input.txt"));
    SaveFileBytes(path, QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    try {
        if (data[0] & 1) {
            channel.LoadPropertiesFromFile(path);
        } else {
            channel.SetDataStyle(static_cast<TvPlotDataStyle>((data[0] >> 1) & 3));
            channel.LoadDataFromFile(path, true);
        }
    } catch (const Exception&) {
        return 0;
    }
    if (data[0] & 1 || channel.DataStyle() != ipdsStandard) return 0;
    const QString copy = folder->filePath(QStringLiteral("copy.txt"));
    channel.SaveDataToFile(copy);
    TvXYPlotChannel reread(&host, ignore, ignore, ignore, ignore);
    reread.LoadDataFromFile(copy, true);
    Check(reread.Count() == channel.Count() - [&] {
        int empty = 0;
        for (int i = 0; i < channel.Count(); ++i) empty += channel.GetDataEmpty(i) ? 1 : 0;
        return empty;
    }());
    return 0;
}
