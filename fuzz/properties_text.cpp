#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "widgets/plot/AllKindsComponent.h"

// Reads arbitrary bytes as a properties text file into an LED and into a
// component carrying every property kind. Whatever a file sets must save
// and read back unchanged.
namespace {

template <typename Component>
void Check(const QStringList& lines) {
    Component component;
    QStringList pending = lines;
    component.BeginUpdate();
    try {
        qv8::plot::LoadPropertiesFromStrings(&component, QString(), pending);
    } catch (const qv8::Exception&) {
        // A value of the wrong kind; the lines before it stay applied.
    }
    component.EndUpdate();
    QStringList saved = qv8::plot::ComponentPropertyLines(component);
    Component copy;
    QStringList again = saved;
    qv8::plot::LoadPropertiesFromStrings(&copy, QString(), again);
    if (qv8::plot::ComponentPropertyLines(copy) != saved) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines =
        qv8::TextLinesFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Check<qv8::plot::TvLedRectangle>(lines);
    Check<qv8::plot::testing::TAllKindsComponent>(lines);
    return 0;
}
