#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"

// Loads a fill from arbitrary bytes taken as an ini file: only the
// conversion error of bad picture text may come out, and the values read
// stay within their ranges.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_fill_ini";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    qv8::TIniMemoryStorage storage(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    qv8::gdiplus::TGDIPFill fill;
    try {
        qv8::TMemIniFile ini(storage);
        fill.LoadFromFile(ini, QStringLiteral("Fill"));
    } catch (const qv8::gdiplus::EConvertError&) {
    } catch (const qv8::EIniFileException&) {
    }
    using namespace qv8::gdiplus;
    if (fill.Opacity() < 0 || fill.Opacity() > 255 || fill.GradientType() < gtSolid || fill.GradientType() > gtNone ||
        fill.Hatch() < 0 || fill.Hatch() >= HatchStyleTotal)
        __builtin_trap();
    return 0;
}
