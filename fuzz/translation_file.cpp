#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

// Loads arbitrary bytes as a plot's translation table. A table that loads
// must save and load again to the same entries in the same order, each
// string as it was (a text the code page cannot hold is saved as UTF-8).
namespace {

QString TempPath(const char* name) {
    static const std::unique_ptr<QTemporaryDir> folder = qv8::fuzz::MakeMemoryFolder();
    return folder->filePath(QStringLiteral("translation-%1.txt").arg(QString::fromLatin1(name)));
}

// A string as any 8-bit encoding holds it: a lone surrogate (from a
// UTF-16 file) is no character and cannot be written.
QString AsWritten(const QString& text) {
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(text.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qv8::plot::TvPlotTranslationManager;
    const QString input = TempPath("in");
    const QString saved = TempPath("out");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TvPlotTranslationManager first([](QObject*) {}, [](QObject*) {});
    TvPlotTranslationManager second([](QObject*) {}, [](QObject*) {});
    try {
        first.LoadFromFile(input);
        first.SaveToFile(saved);
        second.LoadFromFile(saved);
        if (second.Count() != first.Count()) __builtin_trap();
        for (int i = 0; i < first.Count(); ++i) {
            const qv8::plot::TvPlotTranslationObject* loaded = first.GetTranslation(i);
            const qv8::plot::TvPlotTranslationObject* reloaded = second.GetTranslation(i);
            if (reloaded->OriginalString() != AsWritten(loaded->OriginalString()) ||
                reloaded->ReplacementString() != AsWritten(loaded->ReplacementString()))
                __builtin_trap();
        }
    } catch (const qv8::Exception&) {
        // A line without a Tab, or a file that cannot be written.
    }
    QFile::remove(input);
    QFile::remove(saved);
    return 0;
}
