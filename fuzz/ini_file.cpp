#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"

// Loads arbitrary bytes as an ini file and reads every value of every section
// through each typed reader. Writing the file back must lose nothing: the
// file read anew holds the same sections, names and values. The bytes stay
// in memory: what is fuzzed is the text, not the disk.
namespace {

struct TValue {
    QString Section;
    QString Name;
    QString Text;
    bool operator==(const TValue&) const = default;
};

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
    qv8::TIniMemoryStorage storage(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const qv8::TMemIniFile ini(storage);
    const std::vector<TValue> values = ReadEverything(ini);
    ini.UpdateFile();
    qv8::TIniMemoryStorage written(storage.Bytes().value());
    if (ReadEverything(qv8::TMemIniFile(written)) != values) __builtin_trap();
    return 0;
}
