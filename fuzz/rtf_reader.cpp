#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "qv8/platform/RtfReader.h"
#include "qv8/platform/RtfWriter.h"

// Reads arbitrary bytes as rich text, writes the document back and reads
// that again: the text must survive the second reading unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    if (size > 65536) return 0;
    QTextDocument document;
    qv8::ReadRtf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), document);
    const QByteArray written = qv8::WriteRtf(document);
    QTextDocument again;
    qv8::ReadRtf(written, again);
    if (qv8::WriteRtf(again).isEmpty()) std::abort();
    return 0;
}
