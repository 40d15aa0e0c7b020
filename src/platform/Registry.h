#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "qv8/platform/DateTime.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/IniFile.h"

namespace qv8 {

using HKEY = std::uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
constexpr HKEY HKEY_DYN_DATA = 0x80000006;

// Access rights of an opened key. Of these the store honours KEY_SET_VALUE
// (writing and deleting values) and KEY_CREATE_SUB_KEY (creating keys).
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_NOTIFY = 0x0010;
constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_EXECUTE = 0x20019;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The registry of the classic desktop, kept in files: each root key is a
// folder under the program's folder in the user's configuration folder
// ($XDG_CONFIG_HOME/<program>/registry/HKEY_CURRENT_USER, ...), each key a
// folder below its parent, and the values of a key the file ".values.ini" in
// its folder, one typed value per line. Key and value names compare without
// regard to case, as on the desktop. A key name may not be ".", "..",
// ".values.ini" or contain "/"; opening such a key fails.
// Every write goes to disk at once and raises ERegistryException when it
// cannot be stored; every read sees the files as they are, so several
// objects (or programs) on the same keys see each other's writes. A values
// file read before is not read again while the file system shows it
// unchanged (one stat per read), nor parsed again while its bytes are those
// parsed last (the last few files read stay open for that); the
// configuration folder is derived anew only when the environment it comes
// from changed.
class TRegistry {
public:
    explicit TRegistry(std::uint32_t access = KEY_ALL_ACCESS);

    HKEY RootKey() const { return FRootKey; }
    // Closes the current key.
    void SetRootKey(HKEY value);
    std::uint32_t Access() const { return FAccess; }
    void SetAccess(std::uint32_t value) { FAccess = value; }
    // The open key, "\"-separated from the root, empty when none is open.
    const QString& CurrentPath() const { return FCurrentPath; }

    // A key beginning with "\" is taken from the root, any other from the
    // open key. False when the key does not exist (and may not or cannot be
    // created); the open key stays as it was then.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool CreateKey(const QString& key);
    // Deletes the key with everything below it; false when it does not exist.
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key) const;

    QStringList GetKeyNames() const;
    bool HasSubKeys() const { return !GetKeyNames().isEmpty(); }
    // The value names of the open key in stored order; the unnamed default
    // value has the empty name.
    QStringList GetValueNames() const;
    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    TRegDataType GetDataType(const QString& name) const;

    // Readers raise ERegistryException for a value of another type, and the
    // typed ones for a missing value too; ReadString answers "" for it.
    QString ReadString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    QString ReadExpandString(const QString& name) const { return ReadString(name); }
    void WriteExpandString(const QString& name, const QString& value);
    int ReadInteger(const QString& name) const;
    void WriteInteger(const QString& name, int value);
    bool ReadBool(const QString& name) const { return ReadInteger(name) != 0; }
    void WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    // Floats and date-times are stored as the 8 bytes of a double.
    double ReadFloat(const QString& name) const;
    void WriteFloat(const QString& name, double value);
    TDateTime ReadDateTime(const QString& name) const { return ReadFloat(name); }
    void WriteDateTime(const QString& name, TDateTime value) { WriteFloat(name, value); }
    QByteArray ReadBinaryData(const QString& name) const;
    void WriteBinaryData(const QString& name, const QByteArray& data);

    // The folder that holds the keys of a root (for tests and tools).
    static QString RootFolder(HKEY root);
    // The program's folder in the configuration folder: the one named here
    // (the editor names "qv8-editor"), else "<organisation>/<application>"
    // of the application's names (the application name alone when it has
    // no organisation), as Qt's own settings are kept. An empty name goes
    // back to the application's names.
    static void SetProgramFolder(const QString& folder);

private:
    // Reads a value once for its type and content together.
    friend class TRegistryIniFile;

    struct TStoredValue {
        TRegDataType Type = TRegDataType::rdUnknown;
        QString Text;
        int Integer = 0;
        QByteArray Bytes;
        bool Exists = false;
    };

    QString ResolvePath(const QString& key) const;
    QString FolderOf(const QString& path, bool create) const;
    QString CurrentFolder() const;
    void SetCurrentKey(const QString& path, const QString& folder, std::uint32_t access);
    QString ValuesFile() const;
    TStoredValue ReadValue(const QString& name) const;
    // A value of the subkey of a key, both taken from the root, without
    // opening it first (one look-up in all when its names are as stored);
    // nothing when it does not exist. The subkey is left open only when it
    // had to be looked for.
    std::optional<TStoredValue> ReadKeyValue(QStringView key, QStringView subKey, const QString& name);
    static TStoredValue StoredValue(const TMemIniFile& values, const QString& name);
    TStoredValue RequireValue(const QString& name, TRegDataType type) const;
    void WriteValue(const QString& name, const QString& encoded);
    template <typename Change>
    void RewriteValues(Change&& change);

    HKEY FRootKey = HKEY_CURRENT_USER;
    std::uint32_t FAccess;
    std::uint32_t FKeyAccess = 0;
    QString FCurrentPath;
    QString FCurrentFolder;  // null for the root, which follows the environment
    QString FValuesFile;     // null with FCurrentFolder
};

// The ini-file interface on a registry key: sections are its subkeys, value
// names their values. Integers and Booleans are stored as integer values,
// strings as strings, floats, date-times and streams as binary data; readers
// take a number stored as a string as well.
class TRegistryIniFile : public TCustomIniFile {
public:
    TRegistryIniFile(HKEY root, const QString& key, std::uint32_t access = KEY_ALL_ACCESS);

    HKEY RootKey() const { return FRoot; }
    std::uint32_t Access() const { return FAccess; }

    bool SectionExists(const QString& section) const override;
    bool ValueExists(const QString& section, const QString& ident) const override;
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    void WriteInteger(const QString& section, const QString& ident, int value) override;
    void WriteBool(const QString& section, const QString& ident, bool value) override {
        WriteInteger(section, ident, value ? 1 : 0);
    }
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const override;
    void WriteFloat(const QString& section, const QString& ident, double value) override;
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const override;
    void WriteDate(const QString& section, const QString& ident, TDateTime value) override;
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const override;
    void WriteTime(const QString& section, const QString& ident, TDateTime value) override;
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const override;
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value) override;
    QByteArray ReadBinaryStream(const QString& section, const QString& ident) const override;
    void WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& data) override;
    QStringList ReadSection(const QString& section) const override;
    QStringList ReadSections() const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;

private:
    QString SectionKey(const QString& section) const;
    // The value in the section's key; nothing when the key does not exist.
    std::optional<TRegistry::TStoredValue> SectionValue(const QString& section, const QString& ident) const;
    // The registry opened on the section's key, or false when it is missing.
    bool OpenSection(TRegistry& registry, const QString& section) const;
    // The registry opened on the section's key, created when missing; raises
    // when that is not possible.
    void OpenSectionForWriting(TRegistry& registry, const QString& section) const;

    HKEY FRoot;
    std::uint32_t FAccess;
};

}  // namespace qv8
