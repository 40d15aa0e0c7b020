/*
 * Keeps named settings, grouped in sections, in either an ini file or the registry behind one set
 * of read and write calls. The setters only record what is wanted; the first call that needs the
 * store goes through Storage(), which opens the chosen kind and writes the resolved location back
 * into FPath. Reads go straight to that store, while changes pass through Write(), which also
 * keeps an ini file in the chosen encoding. Section values are the one read that differs by kind:
 * for the registry they are collected here through a separate read-only key.
 */
#include "qv8/widgets/panels/PbRegIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

#include "qv8/platform/SystemServices.h"
#include "qv8/platform/UserFolders.h"

namespace qv8 {
namespace {

// Path pieces in the classic sense: the directory part keeps its trailing
// separator, the file name is what follows it.
QString ExtractFilePath(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

// Without a separator lastIndexOf gives -1, so mid(0) returns the whole path; a path ending in a
// separator gives an empty name.
QString ExtractFileName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString ChangeFileExt(const QString& path, const QString& extension) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only after the last separator: "/a.b/c" has its dot at 2 and its last separator
    // at 4, so the extension is appended, giving "/a.b/c.ini", and the directory name stays whole.
    // With neither present both are -1 and the extension is appended too.
    const bool hasExtension = dot > path.lastIndexOf(u'/');
    return (hasExtension ? path.left(dot) : path) + extension;
}

QString IncludeTrailingPathDelimiter(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

TIniFileEncoding ToIniEncoding(TPbIniFileEncoding encoding) {
    switch (encoding) {
        case TPbIniFileEncoding::feUTF8: return TIniFileEncoding::ieUTF8;
        case TPbIniFileEncoding::feUnicode: return TIniFileEncoding::ieUnicode;
        case TPbIniFileEncoding::feDefault: break;
    }
    return TIniFileEncoding::ieDefault;
}

// The system's special folders exist on NT-family systems from version 5 on.
bool HasSpecialFolders() {
    const TOSVersion version = SystemServices().OSVersion();
    // When this is false, SpecialFolderDirectory() returns an empty string and OpenIniFile()
    // places the file as if no special folder had been chosen.
    return version.Platform == TPlatformId::VER_PLATFORM_WIN32_NT && version.Major >= 5;
}

QString SpecialFolderLocation(TPbSpecialFolder folder) {
    switch (folder) {
        case TPbSpecialFolder::sfUserAppDataRoaming: return SpecialFolderPath(TSpecialFolder::UserAppDataRoaming);
        case TPbSpecialFolder::sfUserAppDataLocal: return SpecialFolderPath(TSpecialFolder::UserAppDataLocal);
        case TPbSpecialFolder::sfUserDocuments: return SpecialFolderPath(TSpecialFolder::UserDocuments);
        case TPbSpecialFolder::sfProgramData: return SpecialFolderPath(TSpecialFolder::CommonAppData);
        case TPbSpecialFolder::sfNone: break;
    }
    // Empty means that there is no folder to use; SpecialFolderDirectory() tests for it before
    // building a path.
    return QString();
}

QString ApplicationTitle() {
    const QString title = QCoreApplication::applicationName();
    // completeBaseName() drops only the last extension, so "demo.1.exe" gives "demo.1".
    return title.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() : title;
}

// Two upper-case digits and a space for each byte, the last one included: the bytes 10 and 255
// give "0A FF ". The cast to unsigned char keeps bytes from 0x80 up from being formatted as
// negative numbers where char is signed.
QString HexBytes(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral("%1 ").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

}  // namespace

// The root is found by adding the enumerator's ordinal to the first predefined handle, so the
// order of TPbRegKey must match the numeric order of the root handles. Inserting or reordering
// values there would silently select another root.
HKEY RegKeyRoot(TPbRegKey key) { return HKEY_CLASSES_ROOT + static_cast<HKEY>(key); }

std::uint32_t RegAccessMask(TPbRegAccess access) {
    // The position in this table is the bit number in TPbRegAccess, so both must keep the same
    // order. A set with bits 0 and 1 (value 3) gives KEY_QUERY_VALUE | KEY_SET_VALUE; an empty set
    // gives 0.
    static constexpr std::array<std::uint32_t, 10> kRights = {
        KEY_QUERY_VALUE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_ENUMERATE_SUB_KEYS, KEY_NOTIFY,
        KEY_CREATE_LINK, KEY_READ,      KEY_WRITE,          KEY_EXECUTE,            KEY_ALL_ACCESS,
    };
    std::uint32_t mask = 0;
    for (std::size_t bit = 0; bit < kRights.size(); ++bit)
        if ((access.toInt() & (1 << bit)) != 0) mask |= kRights[bit];
    return mask;
}

TPbRegIniFile::TPbRegIniFile(QObject* owner) : QObject(owner) {}

TPbRegIniFile::~TPbRegIniFile() = default;

void TPbRegIniFile::SetPath(const QString& value) {
    // An unchanged value returns early so that an open store is kept; a real change only calls
    // MarkStale(), and the reopening waits for the next Storage() call. The other setters follow
    // the same pattern, so several settings can be changed in a row at the cost of one reopening.
    if (FPath == value) return;
    FPath = value;
    MarkStale();
}

void TPbRegIniFile::SetPathType(TPbPathType value) {
    if (FPathType == value) return;
    FPathType = value;
    MarkStale();
}

void TPbRegIniFile::SetRegKey(TPbRegKey value) {
    if (FRegKey == value) return;
    FRegKey = value;
    MarkStale();
}

// The rights are handed over when the registry store is constructed, so a change takes effect only
// through a new store.
void TPbRegIniFile::SetRegAccess(TPbRegAccess value) {
    if (FRegAccess == value) return;
    FRegAccess = value;
    MarkStale();
}

void TPbRegIniFile::SetSpecialFolder(TPbSpecialFolder value) {
    if (FSpecialFolder == value) return;
    FSpecialFolder = value;
    MarkStale();
}

void TPbRegIniFile::SetFileEncoding(TPbIniFileEncoding value) {
    if (FFileEncoding == value) return;
    FFileEncoding = value;
    MarkStale();
}

// Both pointers are cleared before opening, so just one is set afterwards; other methods test
// FIniFile to learn which kind is in use. The stale flag is cleared last, so if opening throws,
// the next call tries again.
TCustomIniFile& TPbRegIniFile::Storage() {
    if (FStorageStale) {
        FIniFile.reset();
        FRegIniFile.reset();
        if (FPathType == TPbPathType::ptIniFile) OpenIniFile();
        else OpenRegistryIniFile();
        FStorageStale = false;
    }
    if (FIniFile) return *FIniFile;
    return *FRegIniFile;
}

// The special folder with the directory part of Path below it, created when
// missing; empty when there is no such folder.
QString TPbRegIniFile::SpecialFolderDirectory() const {
    if (FSpecialFolder == TPbSpecialFolder::sfNone || !HasSpecialFolders()) return QString();
    const QString root = SpecialFolderLocation(FSpecialFolder);
    if (root.isEmpty()) return QString();
    // ExtractFilePath() returns either nothing or text ending in a separator, so the result ends
    // in one in both cases: root "/data" with Path "app/x.cfg" gives "/data/app/", and with
    // "x.cfg" gives "/data/".
    const QString folder = IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(root) + ExtractFilePath(FPath));
    // A folder that cannot be made shows up as a failure of the first write.
    QDir().mkpath(folder);
    return folder;
}

// With the program at "/opt/demo" and special folder "/data", Path "app/x.cfg" becomes
// "/data/app/x.ini" and an empty Path "/data/demo.ini". Without a special folder, an empty Path
// becomes "/opt/demo.ini" and "x.cfg" becomes "/opt/x.ini", but "sub/x.cfg" has a directory part
// and is used unchanged, extension included.
void TPbRegIniFile::OpenIniFile() {
    const QString executable = QCoreApplication::applicationFilePath();
    QString path = FPath;
    const QString folder = SpecialFolderDirectory();
    if (!folder.isEmpty())
        path = folder + ChangeFileExt(ExtractFileName(path.isEmpty() ? executable : path), QStringLiteral(".ini"));
    if (path.isEmpty())
        path = ChangeFileExt(executable, QStringLiteral(".ini"));
    else if (ExtractFilePath(path).isEmpty())
        path = ExtractFilePath(executable) + ChangeFileExt(path, QStringLiteral(".ini"));
    FIniFile = std::make_unique<TMemIniFile>(path, ToIniEncoding(FFileEncoding));
    // Assigned directly, not through SetPath(), which would mark the store just opened as stale.
    FPath = path;
}

void TPbRegIniFile::OpenRegistryIniFile() {
    const QString path = FPath.isEmpty() ? QStringLiteral("\\Software\\Temp\\") + ApplicationTitle() : FPath;
    FRegIniFile = std::make_unique<TRegistryIniFile>(RegKeyRoot(FRegKey), path, RegAccessMask(FRegAccess));
    // RegistrySectionValues() builds its key from FPath, so the default chosen for an empty Path
    // has to be stored here.
    FPath = path;
}

template <typename Change>
void TPbRegIniFile::Write(Change&& change) {
    // Storage() must run before FIniFile is tested, since it may replace one kind of store with
    // the other. The change runs before Write() returns, which is why the callers' lambdas can
    // capture their arguments by reference.
    TCustomIniFile& storage = Storage();
    if (!FIniFile) {
        change(storage);
        return;
    }
    // The file is always left in FileEncoding, also when the change itself
    // leaves the contents as they were.
    const TIniFileEncoding encoding = ToIniEncoding(FFileEncoding);
    // Compared before SetEncoding(), after which the difference could no longer be seen.
    // UpdateFile() comes after the change so that the rewritten file includes it.
    const bool recode = FIniFile->Encoding() != encoding;
    FIniFile->SetEncoding(encoding);
    change(storage);
    if (recode) FIniFile->UpdateFile();
}

// Even a plain query can open the store, and with it create the special folder's directories and
// fill in FPath.
bool TPbRegIniFile::SectionExists(const QString& section) { return Storage().SectionExists(section); }

bool TPbRegIniFile::ValueExists(const QString& section, const QString& name) {
    return Storage().ValueExists(section, name);
}

bool TPbRegIniFile::ReadBool(const QString& section, const QString& name, bool defaultValue) {
    return Storage().ReadBool(section, name, defaultValue);
}

void TPbRegIniFile::WriteBool(const QString& section, const QString& name, bool value) {
    Write([&](TCustomIniFile& storage) { storage.WriteBool(section, name, value); });
}

int TPbRegIniFile::ReadInteger(const QString& section, const QString& name, int defaultValue) {
    return Storage().ReadInteger(section, name, defaultValue);
}

void TPbRegIniFile::WriteInteger(const QString& section, const QString& name, int value) {
    Write([&](TCustomIniFile& storage) { storage.WriteInteger(section, name, value); });
}

QString TPbRegIniFile::ReadString(const QString& section, const QString& name, const QString& defaultValue) {
    return Storage().ReadString(section, name, defaultValue);
}

void TPbRegIniFile::WriteString(const QString& section, const QString& name, const QString& value) {
    Write([&](TCustomIniFile& storage) { storage.WriteString(section, name, value); });
}

double TPbRegIniFile::ReadFloat(const QString& section, const QString& name, double defaultValue) {
    return Storage().ReadFloat(section, name, defaultValue);
}

void TPbRegIniFile::WriteFloat(const QString& section, const QString& name, double value) {
    Write([&](TCustomIniFile& storage) { storage.WriteFloat(section, name, value); });
}

TDateTime TPbRegIniFile::ReadDate(const QString& section, const QString& name, TDateTime defaultValue) {
    return Storage().ReadDate(section, name, defaultValue);
}

void TPbRegIniFile::WriteDate(const QString& section, const QString& name, TDateTime value) {
    Write([&](TCustomIniFile& storage) { storage.WriteDate(section, name, value); });
}

TDateTime TPbRegIniFile::ReadTime(const QString& section, const QString& name, TDateTime defaultValue) {
    return Storage().ReadTime(section, name, defaultValue);
}

void TPbRegIniFile::WriteTime(const QString& section, const QString& name, TDateTime value) {
    Write([&](TCustomIniFile& storage) { storage.WriteTime(section, name, value); });
}

TDateTime TPbRegIniFile::ReadDateTime(const QString& section, const QString& name, TDateTime defaultValue) {
    return Storage().ReadDateTime(section, name, defaultValue);
}

void TPbRegIniFile::WriteDateTime(const QString& section, const QString& name, TDateTime value) {
    Write([&](TCustomIniFile& storage) { storage.WriteDateTime(section, name, value); });
}

QByteArray TPbRegIniFile::ReadBinaryStream(const QString& section, const QString& name) {
    return Storage().ReadBinaryStream(section, name);
}

void TPbRegIniFile::WriteBinaryStream(const QString& section, const QString& name, const QByteArray& data) {
    Write([&](TCustomIniFile& storage) { storage.WriteBinaryStream(section, name, data); });
}

QStringList TPbRegIniFile::ReadSection(const QString& section) { return Storage().ReadSection(section); }

QStringList TPbRegIniFile::ReadSections() { return Storage().ReadSections(); }

QStringList TPbRegIniFile::ReadSectionValues(const QString& section) {
    // Called first even though the registry branch does not use the reference: it settles which
    // kind is open and resolves FPath, on which RegistrySectionValues() relies.
    TCustomIniFile& storage = Storage();
    return FIniFile ? storage.ReadSectionValues(section) : RegistrySectionValues(section);
}

// Every value of the section's key in name order, each in the text of its
// type.
QStringList TPbRegIniFile::RegistrySectionValues(const QString& section) const {
    // A registry object of its own, opened for reading whatever RegAccess says, so listing does
    // not depend on the rights chosen for the store.
    TRegistry registry(KEY_READ);
    registry.SetRootKey(RegKeyRoot(FRegKey));
    // Adds a separator only where FPath lacks one: "\Software\Temp\demo" and section "Main" give
    // "\Software\Temp\demo\Main".
    const QString key = FPath.endsWith(u'\\') ? FPath + section : FPath + u'\\' + section;
    if (!registry.OpenKeyReadOnly(key)) return {};
    QStringList names = registry.GetValueNames();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList lines;
    for (const QString& name : names) {
        // The key's default value has an empty name; only the label is replaced, and the reads
        // below still use the real name. Being empty, it sorts first.
        const QString shown = name.isEmpty() ? QStringLiteral("Default") : name;
        switch (registry.GetDataType(name)) {
            case TRegDataType::rdString:
            case TRegDataType::rdExpandString: lines.append(shown + u'=' + registry.ReadString(name)); break;
            case TRegDataType::rdInteger:
                lines.append(shown + u'=' + QString::number(registry.ReadInteger(name)));
                break;
            case TRegDataType::rdBinary: lines.append(shown + u'=' + HexBytes(registry.ReadBinaryData(name))); break;
            case TRegDataType::rdUnknown: lines.append(shown + QStringLiteral("=Unknown Data Type")); break;
        }
    }
    return lines;
}

// Deletions also go through Write(), so removing a section or a single entry brings an ini file to
// the chosen encoding just as storing a value does.
void TPbRegIniFile::EraseSection(const QString& section) {
    Write([&](TCustomIniFile& storage) { storage.EraseSection(section); });
}

void TPbRegIniFile::DeleteKey(const QString& section, const QString& name) {
    Write([&](TCustomIniFile& storage) { storage.DeleteKey(section, name); });
}

}  // namespace qv8
