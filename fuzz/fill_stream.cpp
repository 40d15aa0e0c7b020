#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"

// Reads arbitrary bytes as the fill's clipboard stream: a damaged stream
// may only raise the read error (or a picture's own refusal).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_fill_stream";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    qv8::gdiplus::TGDIPFill fill;
    try {
        fill.LoadFromStream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const qv8::EReadError&) {
    }
    return 0;
}
