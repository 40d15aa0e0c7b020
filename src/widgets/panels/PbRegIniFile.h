#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "qv8/platform/DateTime.h"
#include "qv8/platform/IniFile.h"
#include "qv8/platform/Registry.h"
#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {

// The enumerations of the settings storage, published as property types.
namespace PbRegIniFileEnums {
Q_NAMESPACE

enum class TPbPathType : std::uint8_t { ptIniFile, ptRegistry };
Q_ENUM_NS(TPbPathType)

// The registry roots 0x80000000 to 0x80000006, in this order.
enum class TPbRegKey : std::uint8_t {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyPerformanceData,
    hkeyCurrentConfig,
    hkeyDynData,
};
Q_ENUM_NS(TPbRegKey)

// The elements of a 16-bit set: bit n is the element of ordinal n.
enum class TPbRegAccessKey : std::uint16_t {
    keyQueryValue = 1 << 0,
    keySetValue = 1 << 1,
    keyCreateSubKey = 1 << 2,
    keyEnumerateSubKeys = 1 << 3,
    keyNotify = 1 << 4,
    keyCreateLink = 1 << 5,
    keyRead = 1 << 6,
    keyWrite = 1 << 7,
    keyExecute = 1 << 8,
    keyAllAccess = 1 << 9,
};
Q_DECLARE_FLAGS(TPbRegAccess, TPbRegAccessKey)
Q_FLAG_NS(TPbRegAccess)

enum class TPbSpecialFolder : std::uint8_t {
    sfNone,
    sfUserAppDataRoaming,
    sfUserAppDataLocal,
    sfUserDocuments,
    sfProgramData,
};
Q_ENUM_NS(TPbSpecialFolder)

enum class TPbIniFileEncoding : std::uint8_t { feDefault, feUTF8, feUnicode };
Q_ENUM_NS(TPbIniFileEncoding)

}  // namespace PbRegIniFileEnums

using namespace PbRegIniFileEnums;

Q_DECLARE_OPERATORS_FOR_FLAGS(TPbRegAccess)

// The registry root of a TPbRegKey and the access rights of a TPbRegAccess.
HKEY RegKeyRoot(TPbRegKey key);
std::uint32_t RegAccessMask(TPbRegAccess access);

// Named values in sections, kept in an ini file (optionally under a special
// folder) or in the registry, behind one interface. The storage behind it is
// rebuilt lazily: every property change marks it stale, and the next
// operation opens it anew and shows the resolved location in Path. Every
// write reaches the disk at once and raises when it cannot be stored.
class TPbRegIniFile : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(QString Path READ Path WRITE SetPath)
    Q_PROPERTY(qv8::PbRegIniFileEnums::TPbPathType PathType READ PathType WRITE SetPathType)
    Q_PROPERTY(qv8::PbRegIniFileEnums::TPbRegKey RegKey READ RegKey WRITE SetRegKey)
    Q_PROPERTY(qv8::PbRegIniFileEnums::TPbRegAccess RegAccess READ RegAccess WRITE SetRegAccess)
    Q_PROPERTY(qv8::PbRegIniFileEnums::TPbSpecialFolder SpecialFolder READ SpecialFolder WRITE SetSpecialFolder)
    Q_PROPERTY(qv8::PbRegIniFileEnums::TPbIniFileEncoding FileEncoding READ FileEncoding WRITE SetFileEncoding)
    Q_CLASSINFO("default PathType", "ptIniFile")
    Q_CLASSINFO("default RegKey", "hkeyCurrentUser")
    Q_CLASSINFO("default RegAccess", "keyAllAccess")
    Q_CLASSINFO("default SpecialFolder", "sfNone")
    Q_CLASSINFO("default FileEncoding", "feDefault")

public:
    explicit TPbRegIniFile(QObject* owner = nullptr);
    ~TPbRegIniFile() override;

    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}
    const QString& Path() const { return FPath; }
    virtual void SetPath(const QString& value);
    TPbPathType PathType() const { return FPathType; }
    virtual void SetPathType(TPbPathType value);
    TPbRegKey RegKey() const { return FRegKey; }
    virtual void SetRegKey(TPbRegKey value);
    TPbRegAccess RegAccess() const { return FRegAccess; }
    virtual void SetRegAccess(TPbRegAccess value);
    TPbSpecialFolder SpecialFolder() const { return FSpecialFolder; }
    virtual void SetSpecialFolder(TPbSpecialFolder value);
    TPbIniFileEncoding FileEncoding() const { return FFileEncoding; }
    virtual void SetFileEncoding(TPbIniFileEncoding value);

    bool SectionExists(const QString& section);
    bool ValueExists(const QString& section, const QString& name);

    bool ReadBool(const QString& section, const QString& name, bool defaultValue);
    void WriteBool(const QString& section, const QString& name, bool value);
    int ReadInteger(const QString& section, const QString& name, int defaultValue);
    void WriteInteger(const QString& section, const QString& name, int value);
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue);
    void WriteString(const QString& section, const QString& name, const QString& value);
    double ReadFloat(const QString& section, const QString& name, double defaultValue);
    void WriteFloat(const QString& section, const QString& name, double value);
    TDateTime ReadDate(const QString& section, const QString& name, TDateTime defaultValue);
    void WriteDate(const QString& section, const QString& name, TDateTime value);
    TDateTime ReadTime(const QString& section, const QString& name, TDateTime defaultValue);
    void WriteTime(const QString& section, const QString& name, TDateTime value);
    TDateTime ReadDateTime(const QString& section, const QString& name, TDateTime defaultValue);
    void WriteDateTime(const QString& section, const QString& name, TDateTime value);
    QByteArray ReadBinaryStream(const QString& section, const QString& name);
    void WriteBinaryStream(const QString& section, const QString& name, const QByteArray& data);

    // The value names of a section.
    QStringList ReadSection(const QString& section);
    QStringList ReadSections();
    // One "name=value" line per value of the section.
    QStringList ReadSectionValues(const QString& section);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& name);

private:
    // The storage for the current properties, rebuilt when they changed.
    TCustomIniFile& Storage();
    void OpenIniFile();
    void OpenRegistryIniFile();
    QString SpecialFolderDirectory() const;
    QStringList RegistrySectionValues(const QString& section) const;
    // Runs a change on the storage; an ini file is written in FileEncoding.
    template <typename Change>
    void Write(Change&& change);
    void MarkStale() { FStorageStale = true; }

    QString FPath;
    TPbPathType FPathType = TPbPathType::ptIniFile;
    TPbRegKey FRegKey = TPbRegKey::hkeyCurrentUser;
    TPbRegAccess FRegAccess = TPbRegAccessKey::keyAllAccess;
    TPbSpecialFolder FSpecialFolder = TPbSpecialFolder::sfNone;
    TPbIniFileEncoding FFileEncoding = TPbIniFileEncoding::feDefault;
    bool FStorageStale = true;
    // At most one of the two exists.
    std::unique_ptr<TMemIniFile> FIniFile;
    std::unique_ptr<TRegistryIniFile> FRegIniFile;
};

}  // namespace qv8
