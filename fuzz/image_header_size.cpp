#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "qv8/widgets/gdiplus/ImageHeaderSize.h"

// Runs every header-only size reader over arbitrary bytes: none may read
// past the data, and no size is negative.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using namespace qv8::gdiplus;
    for (const TImageHeaderSize found :
         {JpegHeaderSize(bytes), PngHeaderSize(bytes), BmpHeaderSize(bytes), TiffHeaderSize(bytes), GifHeaderSize(bytes)}) {
        if (found.Width < 0 || found.Height < 0) __builtin_trap();
    }
    return 0;
}
