#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/IniStorage.h"
#include "platform/UserFolders.h"

namespace qv8 {
namespace {

const QString kValuesFileName = QStringLiteral(".values.ini");
const QString kValuesSection = QStringLiteral("Values");
const QLatin1String kString("sz:");
const QLatin1String kExpandString("expand_sz:");
const QLatin1String kInteger("dword:");
const QLatin1String kBinary("hex:");

QString RootName(HKEY root) {
    switch (root) {
        case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
        case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
        case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
        case HKEY_USERS: return QStringLiteral("HKEY_USERS");
        case HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
        case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
        case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
        default: return QStringLiteral("HKEY_%1").arg(root, 8, 16, QLatin1Char('0'));
    }
}

// The name of the folder's subfolder that matches the name without regard to
// case, or a null string when there is none. The name as written is looked
// up first: listing the folder is only needed when its case differs.
QString SubFolderNamed(const QString& folder, const QString& name) {
    if (QFileInfo(folder + u'/' + name).isDir()) return name;
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const auto existing = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return existing != entries.end() ? *existing : QString();
}

bool IsValidKeyName(const QString& name) {
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(QChar(u'\0')) && name.compare(kValuesFileName, Qt::CaseInsensitive) != 0;
}

// Strings are kept on one line: backslash, line feed and carriage return are
// escaped.
QString EscapeText(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\') escaped += QLatin1String("\\\\");
        else if (c == u'\n') escaped += QLatin1String("\\n");
        else if (c == u'\r') escaped += QLatin1String("\\r");
        else escaped += c;
    }
    return escaped;
}

QString UnescapeText(QStringView text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QChar next = text[++i];
        plain += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return plain;
}

QString EncodeBinary(const QByteArray& data) { return kBinary + QString::fromLatin1(data.toHex(',')); }

std::optional<QByteArray> DecodeBinary(QStringView text) {
    if (text.isEmpty()) return QByteArray();
    QByteArray bytes;
    for (const QStringView pair : text.split(u',')) {
        bool ok = false;
        const uint value = pair.trimmed().toUInt(&ok, 16);
        if (!ok || pair.trimmed().size() != 2) return std::nullopt;
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

QByteArray DoubleBytes(double value) {
    QByteArray bytes(sizeof(double), '\0');
    std::memcpy(bytes.data(), &value, sizeof(double));
    return bytes;
}

double DoubleFromBytes(const QByteArray& bytes) {
    double value = 0;
    std::memcpy(&value, bytes.constData(), sizeof(double));
    return value;
}

// A values file parsed from bytes it keeps.
class TParsedValuesFile {
public:
    explicit TParsedValuesFile(QByteArray bytes) : FStorage(std::move(bytes)), FValues(FStorage) {}

    const QByteArray& Bytes() const { return *FStorage.Bytes(); }
    const TMemIniFile& Values() const { return FValues; }

private:
    TIniMemoryStorage FStorage;
    TMemIniFile FValues;
};

// The values files parsed last, shared by every TRegistry (the ini-file
// interface opens a new one per call). The file is still read from disk at
// every call, so a change made by another object or another process is
// always seen, whenever and however it was made; only the parsing of bytes
// parsed before is saved. Writes do not pass through here at all: they go to
// the file at once, and the next read finds new bytes.
class TRegistryValuesCache {
public:
    // Raises EIniFileException when the file exists but cannot be read; a
    // missing file reads as one without values.
    static std::shared_ptr<const TParsedValuesFile> Values(const QString& file);

private:
    struct TEntry {
        QString File;
        std::shared_ptr<const TParsedValuesFile> Parsed;
    };
    // Few keys are read in turn; the least recently read file goes first.
    static constexpr std::size_t kCapacity = 8;

    static std::mutex& Mutex();
    static std::vector<TEntry>& Entries();  // most recently read first
};

std::mutex& TRegistryValuesCache::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<TRegistryValuesCache::TEntry>& TRegistryValuesCache::Entries() {
    static std::vector<TEntry> entries;
    return entries;
}

std::shared_ptr<const TParsedValuesFile> TRegistryValuesCache::Values(const QString& file) {
    const QByteArray bytes = TIniFileStorage(file).Load().value_or(QByteArray());
    std::vector<TEntry>& entries = Entries();
    {
        const std::lock_guard lock(Mutex());
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const TEntry& entry) {
            return entry.File == file && entry.Parsed->Bytes() == bytes;
        });
        if (found != entries.end()) {
            std::rotate(entries.begin(), found, found + 1);
            return entries.front().Parsed;
        }
    }
    auto parsed = std::make_shared<const TParsedValuesFile>(bytes);
    const std::lock_guard lock(Mutex());
    std::erase_if(entries, [&](const TEntry& entry) { return entry.File == file; });
    entries.insert(entries.begin(), TEntry{file, parsed});
    if (entries.size() > kCapacity) entries.pop_back();
    return parsed;
}

}  // namespace

// --- TRegistry ---

TRegistry::TRegistry(std::uint32_t access) : FAccess(access) { CloseKey(); }

QString TRegistry::RootFolder(HKEY root) {
    return SpecialFolderPath(TSpecialFolder::UserAppDataRoaming) + QStringLiteral("/qv8-editor/registry/") +
           RootName(root);
}

void TRegistry::SetRootKey(HKEY value) {
    FRootKey = value;
    CloseKey();
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FCurrentFolder = RootFolder(FRootKey);
    FKeyAccess = FAccess;
}

QString TRegistry::ResolvePath(const QString& key) const {
    QStringList parts;
    if (!key.startsWith(u'\\') && !FCurrentPath.isEmpty()) parts = FCurrentPath.split(u'\\');
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts)) {
        if (!IsValidKeyName(part)) return QString();
        parts.append(part);
    }
    return parts.isEmpty() ? QStringLiteral("") : parts.join(u'\\');
}

QString TRegistry::FolderOf(const QString& path, bool create) const {
    if (path.isNull()) return QString();
    QString folder = RootFolder(FRootKey);
    if (!QFileInfo(folder).isDir() && !(create && QDir().mkpath(folder))) return QString();
    for (const QString& part : path.split(u'\\', Qt::SkipEmptyParts)) {
        if (const QString existing = SubFolderNamed(folder, part); !existing.isNull()) {
            folder += u'/' + existing;
        } else if (create && QDir(folder).mkdir(part)) {
            folder += u'/' + part;
        } else {
            return QString();
        }
    }
    return folder;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    const QString path = ResolvePath(key);
    const QString folder = FolderOf(path, canCreate && (FAccess & KEY_CREATE_SUB_KEY) != 0);
    if (folder.isNull()) return false;
    FCurrentPath = path;
    FCurrentFolder = folder;
    FKeyAccess = FAccess;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    const QString path = ResolvePath(key);
    const QString folder = FolderOf(path, false);
    if (folder.isNull()) return false;
    FCurrentPath = path;
    FCurrentFolder = folder;
    FKeyAccess = KEY_READ;
    return true;
}

bool TRegistry::CreateKey(const QString& key) {
    return (FAccess & KEY_CREATE_SUB_KEY) != 0 && !FolderOf(ResolvePath(key), true).isNull();
}

bool TRegistry::DeleteKey(const QString& key) {
    const QString path = ResolvePath(key);
    if (path.isEmpty()) return false;  // an invalid name or the root itself
    const QString folder = FolderOf(path, false);
    return !folder.isNull() && QDir(folder).removeRecursively();
}

bool TRegistry::KeyExists(const QString& key) const { return !FolderOf(ResolvePath(key), false).isNull(); }

QStringList TRegistry::GetKeyNames() const {
    return QDir(FCurrentFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name | QDir::IgnoreCase);
}

QString TRegistry::ValuesFile() const { return FCurrentFolder + u'/' + kValuesFileName; }

QStringList TRegistry::GetValueNames() const {
    try {
        return TRegistryValuesCache::Values(ValuesFile())->Values().ReadSection(kValuesSection);
    } catch (const EIniFileException& error) {
        throw ERegistryException(error.Message());
    }
}

bool TRegistry::ValueExists(const QString& name) const { return ReadValue(name).Exists; }

TRegDataType TRegistry::GetDataType(const QString& name) const { return ReadValue(name).Type; }

TRegistry::TStoredValue TRegistry::ReadValue(const QString& name) const {
    QString encoded;
    try {
        const auto parsed = TRegistryValuesCache::Values(ValuesFile());
        const TMemIniFile& values = parsed->Values();
        if (!values.ValueExists(kValuesSection, name)) return {};
        encoded = values.ReadString(kValuesSection, name, QString());
    } catch (const EIniFileException& error) {
        throw ERegistryException(error.Message());
    }
    TStoredValue value;
    value.Exists = true;
    const QStringView view(encoded);
    if (view.startsWith(kString)) {
        value.Type = TRegDataType::rdString;
        value.Text = UnescapeText(view.mid(kString.size()));
    } else if (view.startsWith(kExpandString)) {
        value.Type = TRegDataType::rdExpandString;
        value.Text = UnescapeText(view.mid(kExpandString.size()));
    } else if (view.startsWith(kInteger)) {
        bool ok = false;
        const uint number = view.mid(kInteger.size()).toUInt(&ok, 16);
        if (ok) {
            value.Type = TRegDataType::rdInteger;
            value.Integer = static_cast<int>(number);
        }
    } else if (view.startsWith(kBinary)) {
        if (const auto bytes = DecodeBinary(view.mid(kBinary.size()))) {
            value.Type = TRegDataType::rdBinary;
            value.Bytes = *bytes;
        }
    }
    return value;
}

TRegistry::TStoredValue TRegistry::RequireValue(const QString& name, TRegDataType type) const {
    TStoredValue value = ReadValue(name);
    if (!value.Exists) throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (value.Type != type) throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}

void TRegistry::WriteValue(const QString& name, const QString& encoded) {
    const QString failure = QStringLiteral("Failed to set data for '%1'").arg(name);
    if ((FKeyAccess & KEY_SET_VALUE) == 0) throw ERegistryException(failure);
    try {
        TMemIniFile values(ValuesFile());
        values.WriteString(kValuesSection, name, encoded);
    } catch (const EIniFileException&) {
        throw ERegistryException(failure);
    }
}

bool TRegistry::DeleteValue(const QString& name) {
    if ((FKeyAccess & KEY_SET_VALUE) == 0 || !ValueExists(name)) return false;
    try {
        TMemIniFile values(ValuesFile());
        values.DeleteKey(kValuesSection, name);
        return true;
    } catch (const EIniFileException&) {
        return false;
    }
}

QString TRegistry::ReadString(const QString& name) const {
    const TStoredValue value = ReadValue(name);
    if (!value.Exists) return QString();
    if (value.Type != TRegDataType::rdString && value.Type != TRegDataType::rdExpandString)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.Text;
}

void TRegistry::WriteString(const QString& name, const QString& value) { WriteValue(name, kString + EscapeText(value)); }

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
    WriteValue(name, kExpandString + EscapeText(value));
}

int TRegistry::ReadInteger(const QString& name) const {
    return RequireValue(name, TRegDataType::rdInteger).Integer;
}

void TRegistry::WriteInteger(const QString& name, int value) {
    WriteValue(name, kInteger + QStringLiteral("%1").arg(static_cast<std::uint32_t>(value), 8, 16, QLatin1Char('0')));
}

double TRegistry::ReadFloat(const QString& name) const {
    const TStoredValue value = RequireValue(name, TRegDataType::rdBinary);
    if (value.Bytes.size() != sizeof(double))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return DoubleFromBytes(value.Bytes);
}

void TRegistry::WriteFloat(const QString& name, double value) { WriteBinaryData(name, DoubleBytes(value)); }

QByteArray TRegistry::ReadBinaryData(const QString& name) const {
    return RequireValue(name, TRegDataType::rdBinary).Bytes;
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& data) { WriteValue(name, EncodeBinary(data)); }

// --- TRegistryIniFile ---

TRegistryIniFile::TRegistryIniFile(HKEY root, const QString& key, std::uint32_t access)
    : TCustomIniFile(key), FRoot(root), FAccess(access) {
    TRegistry registry(FAccess);
    registry.SetRootKey(FRoot);
    registry.OpenKey(u'\\' + key, true);  // a key that cannot be made shows up at the first write
}

QString TRegistryIniFile::SectionKey(const QString& section) const {
    return u'\\' + FileName() + u'\\' + section;
}

bool TRegistryIniFile::OpenSection(TRegistry& registry, const QString& section) const {
    registry.SetRootKey(FRoot);
    return registry.OpenKeyReadOnly(SectionKey(section));
}

void TRegistryIniFile::OpenSectionForWriting(TRegistry& registry, const QString& section) const {
    registry.SetRootKey(FRoot);
    if (!registry.OpenKey(SectionKey(section), true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(SectionKey(section)));
}

bool TRegistryIniFile::SectionExists(const QString& section) const {
    TRegistry registry(FAccess);
    return OpenSection(registry, section);
}

bool TRegistryIniFile::ValueExists(const QString& section, const QString& ident) const {
    TRegistry registry(FAccess);
    return OpenSection(registry, section) && registry.ValueExists(ident);
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident,
                                     const QString& defaultValue) const {
    TRegistry registry(FAccess);
    if (!OpenSection(registry, section)) return defaultValue;
    const TRegistry::TStoredValue value = registry.ReadValue(ident);
    switch (value.Type) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString: return value.Text;
        case TRegDataType::rdInteger: return QString::number(value.Integer);
        default: return defaultValue;
    }
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    TRegistry registry(FAccess);
    OpenSectionForWriting(registry, section);
    registry.WriteString(ident, value);
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    TRegistry registry(FAccess);
    OpenSectionForWriting(registry, section);
    registry.WriteInteger(ident, value);
}

double TRegistryIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
    TRegistry registry(FAccess);
    if (!OpenSection(registry, section)) return defaultValue;
    const bool isDouble = registry.GetDataType(ident) == TRegDataType::rdBinary &&
                          registry.ReadBinaryData(ident).size() == sizeof(double);
    return isDouble ? registry.ReadFloat(ident) : TCustomIniFile::ReadFloat(section, ident, defaultValue);
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    TRegistry registry(FAccess);
    OpenSectionForWriting(registry, section);
    registry.WriteFloat(ident, value);
}

TDateTime TRegistryIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const {
    return ReadDateTime(section, ident, defaultValue);
}

void TRegistryIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, EncodeDateTime(DateOf(value), QTime(0, 0)));
}

TDateTime TRegistryIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const {
    return ReadDateTime(section, ident, defaultValue);
}

void TRegistryIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, EncodeDateTime(QDate(1899, 12, 30), TimeOf(value)));
}

TDateTime TRegistryIniFile::ReadDateTime(const QString& section, const QString& ident,
                                         TDateTime defaultValue) const {
    TRegistry registry(FAccess);
    if (!OpenSection(registry, section)) return defaultValue;
    if (registry.GetDataType(ident) == TRegDataType::rdBinary) return ReadFloat(section, ident, defaultValue);
    return TCustomIniFile::ReadDateTime(section, ident, defaultValue);
}

void TRegistryIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, value);
}

QByteArray TRegistryIniFile::ReadBinaryStream(const QString& section, const QString& ident) const {
    TRegistry registry(FAccess);
    if (!OpenSection(registry, section) || registry.GetDataType(ident) != TRegDataType::rdBinary) return {};
    return registry.ReadBinaryData(ident);
}

void TRegistryIniFile::WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& data) {
    TRegistry registry(FAccess);
    OpenSectionForWriting(registry, section);
    registry.WriteBinaryData(ident, data);
}

QStringList TRegistryIniFile::ReadSection(const QString& section) const {
    TRegistry registry(FAccess);
    return OpenSection(registry, section) ? registry.GetValueNames() : QStringList();
}

QStringList TRegistryIniFile::ReadSections() const {
    TRegistry registry(FAccess);
    registry.SetRootKey(FRoot);
    return registry.OpenKeyReadOnly(u'\\' + FileName()) ? registry.GetKeyNames() : QStringList();
}

void TRegistryIniFile::EraseSection(const QString& section) {
    TRegistry registry(FAccess);
    registry.SetRootKey(FRoot);
    if (registry.KeyExists(SectionKey(section)) && !registry.DeleteKey(SectionKey(section)))
        throw ERegistryException(QStringLiteral("Failed to delete key %1").arg(SectionKey(section)));
}

void TRegistryIniFile::DeleteKey(const QString& section, const QString& ident) {
    TRegistry registry(FAccess);
    if (!OpenSection(registry, section) || !registry.ValueExists(ident)) return;
    OpenSectionForWriting(registry, section);
    if (!registry.DeleteValue(ident))
        throw ERegistryException(QStringLiteral("Failed to delete value '%1'").arg(ident));
}

}  // namespace qv8
