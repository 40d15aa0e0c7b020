
/*
 * Puts each input through two loads: the first turns the bytes into annotations and saves these as
 * lines, the second does the same with the saved lines. Only the two saved results are compared,
 * so the input itself may differ from them.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAnnotationFile.h"
#include "widgets/plot/FakePlotHost.h"

// A plot's annotations file read from arbitrary bytes. A load ends in
// annotations or a raised error; what it read must save and read back to the
// same lines.
namespace {

using namespace qv8;
using namespace qv8::plot;

using TAnnotations = std::vector<std::unique_ptr<TvPlotAnnotation>>;

QStringList Load(testing::TFakePlotHost& host, const QStringList& lines, TAnnotations& annotations) {
    LoadAnnotationFileLines(lines, [&] {
        // The vector owns the annotation and the loader gets a raw pointer, which stays good as
        // the vector grows: only the unique_ptrs move.
        annotations.push_back(std::make_unique<TvPlotAnnotation>(&host, nullptr, nullptr, nullptr, nullptr));
        return annotations.back().get();
    });
    std::vector<TvPlotAnnotation*> all;
    for (const auto& annotation : annotations) all.push_back(annotation.get());
    return AnnotationFileLines(all, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const QStringList lines =
        TextLinesFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Declared before the annotations, which are given its address, so it is destroyed after them.
    testing::TFakePlotHost host;
    TAnnotations annotations;
    QStringList saved;
    try {
        saved = Load(host, lines, annotations);
    } catch (const Exception&) {
        return 0;
    }
    TAnnotations copies;
    // Outside the try: an exception on reading back saved lines ends the run too.
    if (Load(host, saved, copies) != saved) __builtin_trap();
    return 0;
}
