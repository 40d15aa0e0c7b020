#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "platform/Exception.h"
#include "platform/sys/AnsiCodePage.h"
#include "widgets/plot/vPlotTranslation.h"

// Loads arbitrary bytes as a plot's translation table. A table that loads
// must save and load again to the same entries in the same order, each
// string as the code page holds it.
namespace {

QString TempPath(const char* name) {
    static const std::unique_ptr<QTemporaryDir> folder = qv8::fuzz::MakeMemoryFolder();
    return folder->filePath(QStringLiteral("translation-%1.txt").arg(QString::fromLatin1(name)));
}

// What a string reads back as from a saved file: characters the code page
// cannot hold are saved as '?', so two originals may read back alike.
QString ThroughCodePage(const QString& text) {
    return QString::fromStdString(qv8::FromAnsi(qv8::ToAnsi(text.toStdString())));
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
            if (reloaded->OriginalString() != ThroughCodePage(loaded->OriginalString()) ||
                reloaded->ReplacementString() != ThroughCodePage(loaded->ReplacementString()))
                __builtin_trap();
        }
    } catch (const qv8::Exception&) {
        // A line without a Tab, or a file that cannot be written.
    }
    QFile::remove(input);
    QFile::remove(saved);
    return 0;
}
