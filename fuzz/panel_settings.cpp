#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Registry.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbFrameController.h"
#include "qv8/widgets/panels/PbRegIniFile.h"

// The panel library's stored settings read from arbitrary bytes: the frame
// controller's section, kept in an ini file or (first byte odd) in a
// registry key's values file, and the desktop's colour scheme name in the
// registry. Loading must end in settings or a raised Exception, pick
// enumerations only from their ranges, and give the same settings when
// loaded again.
namespace {

using qv8::fuzz::Check;

using namespace qv8;

const QString kSection = QStringLiteral("Frame");
const QString kRegistryPath = QStringLiteral("\\Software\\Fuzz");

// The files an input is written to, in folders made once.
std::unique_ptr<QTemporaryDir> folder;
QString iniPath;
QString frameValuesFile;
QString schemeValuesFile;

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    return file.write(bytes) == bytes.size();
}

struct TLoaded {
    TColor Color = 0;
    TColor DisabledColor = 0;
    TColor FocusColor = 0;
    TFrameStyle FrameStyle = TFrameStyle::fsFlat;
    TFrameStyle FrameHotStyle = TFrameStyle::fsFlat;
    TFramingPreference Preference = TFramingPreference::fpXPThemes;
    int Sides = 0;
    bool operator==(const TLoaded&) const = default;
};

// Loads the section into a fresh controller; false when Load refused.
bool Load(bool registry, const QString& iniPath, TLoaded& loaded) {
    TPbRegIniFile storage;
    storage.SetPathType(registry ? TPbPathType::ptRegistry : TPbPathType::ptIniFile);
    storage.SetPath(registry ? kRegistryPath : iniPath);
    TPbFrameController controller;
    controller.SetRegIniFile(&storage);
    try {
        controller.Load(kSection);
    } catch (const Exception&) {
        return false;
    }
    loaded = {controller.Color(), controller.DisabledColor(), controller.FocusColor(), controller.FrameStyle(),
              controller.FrameHotStyle(), controller.FramingPreference(), controller.FrameSides().Bits()};
    Check(static_cast<int>(loaded.FrameStyle) <= static_cast<int>(TFrameStyle::fsFlatBold));
    Check(loaded.Preference == TFramingPreference::fpCustomFraming ||
          loaded.Preference == TFramingPreference::fpXPThemes);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The registry lives under the user's configuration folder: a fresh one,
    // set before the library reads the colour scheme at start-up.
    folder = qv8::fuzz::MakeMemoryFolder();
    qputenv("XDG_CONFIG_HOME", folder->path().toLocal8Bit());
    const QString root = TRegistry::RootFolder(HKEY_CURRENT_USER);
    iniPath = folder->filePath(QStringLiteral("settings.ini"));
    frameValuesFile = root + QStringLiteral("/Software/Fuzz/Frame/.values.ini");
    schemeValuesFile = root + QStringLiteral("/Software/Microsoft/Windows/CurrentVersion/ThemeManager/.values.ini");
    for (const QString& file : {frameValuesFile, schemeValuesFile})
        if (!QDir().mkpath(QFileInfo(file).path())) __builtin_trap();
    // Kept to the end of the process, as Qt's own statics need it.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    const bool registry = (data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (!WriteFile(registry ? frameValuesFile : iniPath, bytes)) return 0;

    TLoaded first;
    const bool loaded = Load(registry, iniPath, first);
    TLoaded second;
    Check(Load(registry, iniPath, second) == loaded);
    if (loaded) Check(first == second);

    if (registry && WriteFile(schemeValuesFile, bytes)) {
        const TXPColorScheme scheme = ReadXPColorScheme();
        Check(scheme == TXPColorScheme::xcsNormal || scheme == TXPColorScheme::xcsHomestead ||
              scheme == TXPColorScheme::xcsMetallic);
    }
    return 0;
}
