#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/IniFile.h"

// Loads arbitrary bytes as an ini file and reads every value of every section
// through each typed reader. Writing the file back must lose nothing: the
// file read anew holds the same sections, names and values.
namespace {

struct TValue {
    QString Section;
    QString Name;
    QString Text;
    bool operator==(const TValue&) const = default;
};

QString InputPath() {
    static const QString path =
        QDir::tempPath() + QStringLiteral("/qv8-fuzz-ini-%1.ini").arg(QCoreApplication::applicationPid());
    return path;
}

std::vector<TValue> ReadEverything(const qv8::TMemIniFile& ini) {
    std::vector<TValue> values;
    for (const QString& section : ini.ReadSections()) {
        for (const QString& name : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, name)) __builtin_trap();
            values.push_back({section, name, ini.ReadString(section, name, QString())});
            ini.ReadInteger(section, name, 0);
            ini.ReadBool(section, name, false);
            ini.ReadFloat(section, name, 0);
            ini.ReadDateTime(section, name, 0);
            ini.ReadBinaryStream(section, name);
        }
        ini.ReadSectionValues(section);
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(InputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        const qv8::TMemIniFile ini(InputPath());
        const std::vector<TValue> values = ReadEverything(ini);
        ini.UpdateFile();
        if (ReadEverything(qv8::TMemIniFile(InputPath())) != values) __builtin_trap();
    } catch (const qv8::EIniFileException&) {
        // Only when the temporary file cannot be read or written.
    }
    QFile::remove(InputPath());
    return 0;
}
