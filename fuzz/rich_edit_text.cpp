#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

#include "GuiFuzzSupport.h"
#include "qv8/platform/RichEdit.h"

// Loads arbitrary bytes as plain text (the system's code page) into the
// rich-edit stand-in, saves the document as rich text and reads that back:
// the text must come back unchanged. The text is also laid out and drawn
// into a small rectangle, wrapped or not as the first byte says.
namespace {

using qv8::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    qv8::TRichEdit edit;
    edit.SetPlainText(true);
    edit.SetWordWrap((data[0] & 1) != 0);
    edit.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    const QString text = edit.Document().toPlainText();

    qv8::TRichEdit again;
    again.LoadFromBytes(edit.SaveToBytes());
    Check(again.Document().toPlainText() == text);

    // Made once: a new image would set up its paint engine again per input.
    static QImage surface(48, 32, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    edit.FormatRange(painter, 96, 96, qv8::Rect(0, 0, 720, 480));
    return 0;
}

// The font library keeps its configuration for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
