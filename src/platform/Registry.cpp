#include "qv8/platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <compare>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "qv8/platform/IniStorage.h"
#include "qv8/platform/TextFile.h"
#include "qv8/platform/UserFolders.h"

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

bool IsFolder(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The name of the folder's subfolder that matches the name without regard to
// case, or a null string when there is none. The name as written is looked
// up first: listing the folder is only needed when its case differs.
QString SubFolderNamed(const QString& folder, const QString& name) {
    if (IsFolder(folder + u'/' + name)) return name;
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const auto existing = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return existing != entries.end() ? *existing : QString();
}

bool IsValidKeyName(QStringView name) {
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

// A moment on the wall clock, to the nanosecond.
struct TInstant {
    std::int64_t Seconds = 0;
    std::int64_t Nanoseconds = 0;
    auto operator<=>(const TInstant&) const = default;
};

TInstant InstantOf(const timespec& time) { return {time.tv_sec, time.tv_nsec}; }

// The clock file systems stamp changes with: its value moves in ticks, and a
// change made during a tick is stamped with no earlier time than it shows.
TInstant CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return InstantOf(now);
}

// What the file system tells about a file's content without reading it.
struct TFileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    mode_t Mode = 0;
    uid_t Owner = 0;
    gid_t Group = 0;
    off_t Size = 0;
    TInstant Modified;
    TInstant Changed;
    bool operator==(const TFileStamp&) const = default;

    // The same file, which may be read as it was opened: an open file is
    // read whatever its permissions became since, opening it anew is not.
    bool SameFileAndAccess(const TFileStamp& other) const {
        return Device == other.Device && Inode == other.Inode && Mode == other.Mode && Owner == other.Owner &&
               Group == other.Group;
    }
};

TFileStamp StampOf(const struct stat& status) {
    return {status.st_dev,  status.st_ino,  status.st_mode,
            status.st_uid,  status.st_gid,  status.st_size,
            InstantOf(status.st_mtim), InstantOf(status.st_ctim)};
}

// The stamp a values file had when it was read. Settled: the file's last
// change was stamped in an earlier clock tick than the read began in, so any
// later change gets another stamp. A file changed in the very tick it was
// read in may change again in that tick, at the same size and with the same
// stamp; only its bytes can tell then.
struct TFileRead {
    TFileStamp Stamp;
    bool Settled = false;
};

EIniFileException Unreadable(const QString& file) {
    return EIniFileException(QStringLiteral("Unable to read %1").arg(file));
}

// An open file, closed with the last owner.
class TOpenFile {
public:
    explicit TOpenFile(int descriptor) : FDescriptor(descriptor) {}
    ~TOpenFile() { ::close(FDescriptor); }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Descriptor() const { return FDescriptor; }

private:
    int FDescriptor;
};

// Reads the file from its start into the buffer, which keeps its room from
// one read to the next. Stops at the size its stamp gave: had the file grown
// since, its next stamp shows that.
void ReadAll(const TOpenFile& open, off_t stampedSize, QByteArray& bytes, const QString& file) {
    const auto expected = static_cast<qsizetype>(stampedSize);
    bytes.resize(expected + 1);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::pread(open.Descriptor(), bytes.data() + length,
                                    static_cast<std::size_t>(bytes.size() - length), static_cast<off_t>(length));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Unreadable(file);
        }
        length += got;
        if (got == 0 || length == expected) break;
    }
    bytes.resize(length);
}

// Null when the file does not exist; raises EIniFileException when it
// exists but cannot be opened for reading.
std::shared_ptr<const TOpenFile> OpenValuesFile(const QByteArray& name, const QString& file) {
    // Not waiting in open() for a writer, should the file be a pipe.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) return std::make_shared<const TOpenFile>(descriptor);
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    throw Unreadable(file);
}

// Reads a file just opened; raises EIniFileException for anything but a
// regular file (a pipe would hold the reader until something writes to it).
TFileRead ReadOpened(const TOpenFile& open, TInstant began, QByteArray& bytes, const QString& file) {
    struct stat status {};
    if (::fstat(open.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxTextFileBytes)
        throw Unreadable(file);
    ReadAll(open, status.st_size, bytes, file);
    const TFileStamp stamp = StampOf(status);
    return TFileRead{stamp, stamp.Changed < began};
}

// The stamp of the file now, or nothing when it cannot be had.
std::optional<TFileStamp> CurrentStamp(const QByteArray& name) {
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) return std::nullopt;
    return StampOf(status);
}

// The values files read last, parsed, shared by every TRegistry (the
// ini-file interface opens a new one per call).
//
// A read trusts the bytes kept for a file only while the file's stamp
// (device, inode, size, modification and status-change times to the
// nanosecond) is the one they were read with, and only when they were read
// in a later clock tick than the file's last change: then any change since,
// by this process or another, has changed the stamp, and one stat is all a
// read costs. A file changed in the tick it was read in is read again at
// every use until it has settled, as a change within the same tick may
// leave the stamp as it was; bytes equal to those kept keep their parse.
// The kept files stay open, so reading one again while it is the same file
// costs a stat and a read.
// Writes of this process need no notice: they replace the file (a new
// inode) or, where only writing in place is allowed, change its stamp.
// Like any stamp-based check this trusts the file system's clock; a file
// system that does not keep status-change times, or a clock set back, can
// hide a change.
class TRegistryValuesCache {
public:
    // Raises EIniFileException when the file exists but cannot be read; a
    // missing file reads as one without values.
    static std::shared_ptr<const TParsedValuesFile> Values(const QString& file);
    // The same, but null when the file does not exist.
    static std::shared_ptr<const TParsedValuesFile> ExistingValues(const QString& file);

private:
    struct TEntry {
        QString File;
        QByteArray Name;  // the file's name for the system
        std::shared_ptr<const TOpenFile> Open;  // the file the stamp is of
        TFileStamp Stamp;
        bool Settled = false;
        std::shared_ptr<const TParsedValuesFile> Parsed;
    };
    // Few keys are read in turn; the least recently read file goes first.
    static constexpr std::size_t kCapacity = 8;

    static std::optional<TEntry> Kept(const QString& file);
    static void Keep(TEntry entry);
    static void Forget(const QString& file);
    static std::vector<TEntry>::iterator Find(const QString& file);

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

std::vector<TRegistryValuesCache::TEntry>::iterator TRegistryValuesCache::Find(const QString& file) {
    std::vector<TEntry>& entries = Entries();
    return std::find_if(entries.begin(), entries.end(), [&](const TEntry& entry) { return entry.File == file; });
}

std::shared_ptr<const TParsedValuesFile> TRegistryValuesCache::Values(const QString& file) {
    static const auto noValues = std::make_shared<const TParsedValuesFile>(QByteArray());
    auto parsed = ExistingValues(file);
    return parsed ? parsed : noValues;
}

std::shared_ptr<const TParsedValuesFile> TRegistryValuesCache::ExistingValues(const QString& file) {
    const std::optional<TEntry> kept = Kept(file);
    const QByteArray name = kept ? kept->Name : QFile::encodeName(file);
    // Bytes that turn out to be those kept (a file read again before it has
    // settled) need no room of their own.
    thread_local QByteArray bytes;
    std::shared_ptr<const TOpenFile> open;
    std::optional<TFileRead> read;
    if (kept) {
        const TInstant began = CoarseNow();
        const std::optional<TFileStamp> stamp = CurrentStamp(name);
        if (stamp && kept->Settled && *stamp == kept->Stamp) return kept->Parsed;
        if (stamp && stamp->SameFileAndAccess(kept->Stamp)) {
            open = kept->Open;
            ReadAll(*open, stamp->Size, bytes, file);
            read = TFileRead{*stamp, stamp->Changed < began};
        }
    }
    if (!read) {
        const TInstant began = CoarseNow();
        open = OpenValuesFile(name, file);
        if (!open) {
            Forget(file);
            return nullptr;
        }
        read = ReadOpened(*open, began, bytes, file);
    }
    const bool same = kept && kept->Parsed->Bytes() == bytes;
    auto parsed = same ? kept->Parsed : std::make_shared<const TParsedValuesFile>(QByteArray(bytes.constData(), bytes.size()));
    Keep(TEntry{file, name, open, read->Stamp, read->Settled, parsed});
    return parsed;
}

// A copy of the entry, taken while no other thread changes the list; the
// entry becomes the most recently read one.
std::optional<TRegistryValuesCache::TEntry> TRegistryValuesCache::Kept(const QString& file) {
    const std::lock_guard lock(Mutex());
    const auto found = Find(file);
    if (found == Entries().end()) return std::nullopt;
    std::rotate(Entries().begin(), found, found + 1);
    return Entries().front();
}

void TRegistryValuesCache::Keep(TEntry entry) {
    const std::lock_guard lock(Mutex());
    std::vector<TEntry>& entries = Entries();
    if (const auto found = Find(entry.File); found != entries.end()) entries.erase(found);
    entries.insert(entries.begin(), std::move(entry));
    if (entries.size() > kCapacity) entries.pop_back();
}

void TRegistryValuesCache::Forget(const QString& file) {
    const std::lock_guard lock(Mutex());
    if (const auto found = Find(file); found != Entries().end()) Entries().erase(found);
}

// The folder of a key whose every name is as stored on disk, with room for
// the name of its values file.
QString KeyFolderAsWritten(const QString& root, const QString& path) {
    if (path.isEmpty()) return root;
    QString folder;
    folder.reserve(root.size() + path.size() + kValuesFileName.size() + 2);
    folder.append(root).append(u'/');
    for (const QChar c : path) folder.append(c == u'\\' ? QChar(u'/') : c);
    return folder;
}

// A name as one folder: no separator, never "." or "..".
QString AsOneFolder(const QString& name) {
    QString folder = name;
    folder.replace(u'/', u'_');
    return folder == u"." || folder == u".." ? QString(folder).replace(u'.', u'_') : folder;
}

// The program's folder below the configuration folder, from the names it
// was derived from.
QString ProgramFolder(const QString& named, const QString& organisation, const QString& application) {
    if (!named.isEmpty()) return AsOneFolder(named);
    // Without an application object nor a name set, the executable's name.
    const QString app =
        AsOneFolder(application.isEmpty() ? QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName()
                                          : application);
    return organisation.isEmpty() ? app : AsOneFolder(organisation) + u'/' + app;
}

// The folders of the roots lie in the program's folder in the
// configuration folder, which follow HOME and XDG_CONFIG_HOME (and Qt's
// test mode) and the program's names, and a program or test may change
// those at any time. Deriving a root's folder costs more than a whole
// value read otherwise does, so the folders are kept with the values they
// were derived from and derived anew when any of them differs.
class TRootFolders {
public:
    static QString Of(HKEY root);
    static void SetProgramFolder(const QString& folder);

private:
    struct TEnvironment {
        QByteArray Home;
        QByteArray ConfigHome;
        bool TestMode = false;
        QString Organisation;
        QString Application;
        QString NamedFolder;
        bool operator==(const TEnvironment&) const = default;
    };
    static std::mutex FMutex;
    static QString FNamedFolder;
    struct TFolder {
        HKEY Root;
        QString Path;
    };
};

std::mutex TRootFolders::FMutex;
QString TRootFolders::FNamedFolder;

void TRootFolders::SetProgramFolder(const QString& folder) {
    const std::lock_guard lock(FMutex);
    FNamedFolder = folder;
}

QString TRootFolders::Of(HKEY root) {
    static TEnvironment derivedFrom;
    static std::vector<TFolder> folders;
    TEnvironment current{qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), QStandardPaths::isTestModeEnabled(),
                         QCoreApplication::organizationName(), QCoreApplication::applicationName(), {}};
    const std::lock_guard lock(FMutex);
    current.NamedFolder = FNamedFolder;
    if (current != derivedFrom) {
        folders.clear();
        derivedFrom = std::move(current);
    }
    const auto found = std::find_if(folders.begin(), folders.end(), [&](const TFolder& folder) { return folder.Root == root; });
    if (found != folders.end()) return found->Path;
    const QString path = SpecialFolderPath(TSpecialFolder::UserAppDataRoaming) + u'/' +
                         ProgramFolder(derivedFrom.NamedFolder, derivedFrom.Organisation, derivedFrom.Application) +
                         QStringLiteral("/registry/") + RootName(root);
    folders.push_back(TFolder{root, path});
    return path;
}

}  // namespace

// --- TRegistry ---

TRegistry::TRegistry(std::uint32_t access) : FAccess(access) { CloseKey(); }

QString TRegistry::RootFolder(HKEY root) { return TRootFolders::Of(root); }

void TRegistry::SetProgramFolder(const QString& folder) { TRootFolders::SetProgramFolder(folder); }

void TRegistry::SetRootKey(HKEY value) {
    FRootKey = value;
    CloseKey();
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FCurrentFolder.clear();
    FValuesFile.clear();
    FKeyAccess = FAccess;
}

QString TRegistry::CurrentFolder() const { return FCurrentFolder.isNull() ? RootFolder(FRootKey) : FCurrentFolder; }

QString TRegistry::ResolvePath(const QString& key) const {
    QString path = key.startsWith(u'\\') ? QString() : FCurrentPath;
    for (const QStringView part : QStringView(key).tokenize(u'\\', Qt::SkipEmptyParts)) {
        if (!IsValidKeyName(part)) return QString();
        if (!path.isEmpty()) path += u'\\';
        path += part;
    }
    return path.isNull() ? QStringLiteral("") : path;
}

QString TRegistry::FolderOf(const QString& path, bool create) const {
    if (path.isNull()) return QString();
    QString folder = RootFolder(FRootKey);
    // Keys are mostly opened by their names as stored, which one look-up
    // then finds; the walk below matches names without regard to case.
    if (const QString asWritten = KeyFolderAsWritten(folder, path); IsFolder(asWritten)) return asWritten;
    if (!IsFolder(folder) && !(create && QDir().mkpath(folder))) return QString();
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
    SetCurrentKey(path, folder, FAccess);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    const QString path = ResolvePath(key);
    const QString folder = FolderOf(path, false);
    if (folder.isNull()) return false;
    SetCurrentKey(path, folder, KEY_READ);
    return true;
}

void TRegistry::SetCurrentKey(const QString& path, const QString& folder, std::uint32_t access) {
    FCurrentPath = path;
    FCurrentFolder = folder;
    FValuesFile = folder + u'/' + kValuesFileName;
    FKeyAccess = access;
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
    return QDir(CurrentFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name | QDir::IgnoreCase);
}

QString TRegistry::ValuesFile() const {
    return FValuesFile.isNull() ? CurrentFolder() + u'/' + kValuesFileName : FValuesFile;
}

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
    try {
        return StoredValue(TRegistryValuesCache::Values(ValuesFile())->Values(), name);
    } catch (const EIniFileException& error) {
        throw ERegistryException(error.Message());
    }
}

std::optional<TRegistry::TStoredValue> TRegistry::ReadKeyValue(QStringView key, QStringView subKey,
                                                               const QString& name) {
    const QString keyName = u'\\' + key.toString() + u'\\' + subKey.toString();
    const QString path = ResolvePath(keyName);
    if (path.isNull()) return std::nullopt;
    // A values file where the keys' names as written lead shows the key
    // exists; only without one must the key be looked for.
    const QString file = KeyFolderAsWritten(RootFolder(FRootKey), path) + u'/' + kValuesFileName;
    try {
        if (const auto parsed = TRegistryValuesCache::ExistingValues(file)) return StoredValue(parsed->Values(), name);
    } catch (const EIniFileException& error) {
        throw ERegistryException(error.Message());
    }
    if (!OpenKeyReadOnly(keyName)) return std::nullopt;
    return ReadValue(name);
}

TRegistry::TStoredValue TRegistry::StoredValue(const TMemIniFile& values, const QString& name) {
    if (!values.ValueExists(kValuesSection, name)) return {};
    const QString encoded = values.ReadString(kValuesSection, name, QString());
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

// The change starts from the values as a read would see them, parsed
// already.
template <typename Change>
void TRegistry::RewriteValues(Change&& change) {
    const QString file = ValuesFile();
    const auto current = TRegistryValuesCache::Values(file);
    TIniFileStorage storage(file);
    TMemIniFile values(storage, current->Values());
    change(values);
}

void TRegistry::WriteValue(const QString& name, const QString& encoded) {
    const QString failure = QStringLiteral("Failed to set data for '%1'").arg(name);
    if ((FKeyAccess & KEY_SET_VALUE) == 0) throw ERegistryException(failure);
    try {
        RewriteValues([&](TMemIniFile& values) { values.WriteString(kValuesSection, name, encoded); });
    } catch (const EIniFileException&) {
        throw ERegistryException(failure);
    }
}

bool TRegistry::DeleteValue(const QString& name) {
    if ((FKeyAccess & KEY_SET_VALUE) == 0 || !ValueExists(name)) return false;
    try {
        RewriteValues([&](TMemIniFile& values) { values.DeleteKey(kValuesSection, name); });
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

std::optional<TRegistry::TStoredValue> TRegistryIniFile::SectionValue(const QString& section,
                                                                      const QString& ident) const {
    TRegistry registry(FAccess);
    registry.SetRootKey(FRoot);
    return registry.ReadKeyValue(FileName(), section, ident);
}

bool TRegistryIniFile::ValueExists(const QString& section, const QString& ident) const {
    const auto value = SectionValue(section, ident);
    return value && value->Exists;
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident,
                                     const QString& defaultValue) const {
    const auto value = SectionValue(section, ident);
    if (!value) return defaultValue;
    switch (value->Type) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString: return value->Text;
        case TRegDataType::rdInteger: return QString::number(value->Integer);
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
    const auto value = SectionValue(section, ident);
    if (!value) return defaultValue;
    if (value->Type == TRegDataType::rdBinary && value->Bytes.size() == sizeof(double))
        return DoubleFromBytes(value->Bytes);
    return TCustomIniFile::ReadFloat(section, ident, defaultValue);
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
    const auto value = SectionValue(section, ident);
    if (!value) return defaultValue;
    if (value->Type == TRegDataType::rdBinary) return ReadFloat(section, ident, defaultValue);
    return TCustomIniFile::ReadDateTime(section, ident, defaultValue);
}

void TRegistryIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, value);
}

QByteArray TRegistryIniFile::ReadBinaryStream(const QString& section, const QString& ident) const {
    const auto value = SectionValue(section, ident);
    return value && value->Type == TRegDataType::rdBinary ? value->Bytes : QByteArray();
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
