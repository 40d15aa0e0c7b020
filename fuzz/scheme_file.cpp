#include <QApplication>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vClasses.h"
#include "qv8/widgets/plot/base/vThemes.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "widgets/plot/AllKindsComponent.h"

// Reads arbitrary bytes as a scheme file, then applies every scheme read to
// an LED and to a component carrying every property kind. Failures must be
// the library's exceptions, never a crash or a hang.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv8::plot::TvThemes themes;
    qv8::plot::TvXMLMemoryStream stream(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        themes.LoadSchemeFile(stream, (size & 1) != 0);
    } catch (const qv8::Exception&) {
        // Malformed: what was read before stays.
    }
    qv8::plot::TvLedRectangle led;
    qv8::plot::testing::TAllKindsComponent component;
    for (int category = 0; category < themes.CategoryCount(); ++category) {
        for (int scheme = 0; scheme < themes.SchemeCount(category); ++scheme) {
            for (QObject* target : {static_cast<QObject*>(&led), static_cast<QObject*>(&component)}) {
                try {
                    themes.ApplyScheme(target, category, scheme);
                } catch (const qv8::Exception&) {
                    // A value that does not convert.
                }
            }
        }
    }
    return 0;
}
