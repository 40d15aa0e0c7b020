#include "qv8/widgets/plot/vPlotDataFileWriter.h"

#include <QIODevice>

#include <cstring>

namespace qv8::plot {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

TvDataRowWriter::TvDataRowWriter(QIODevice& out)
    : FOut(out), FBuffer(new char[kChunkBytes]), FAt(FBuffer.get()), FLimit(FBuffer.get() + kChunkBytes) {}

void TvDataRowWriter::Word(const char* word) {
    MakeRoom();
    const std::size_t length = std::strlen(word);
    std::memcpy(FAt, word, length);
    FAt += length;
}

void TvDataRowWriter::Flush() {
    // A failed write is remembered by the device and reported when the
    // file is completed.
    FOut.write(FBuffer.get(), FAt - FBuffer.get());
    FAt = FBuffer.get();
}

void TvDataRowWriter::Finish() { Flush(); }

}  // namespace qv8::plot
