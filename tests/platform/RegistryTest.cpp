/*
 * Checks a registry kept in files: each key is a folder below the program's configuration folder,
 * and its values are lines in a file named .values.ini there. TRegistry works on one open key with
 * typed values and raises ERegistryException, while TRegistryIniFile shows the subkeys of a key as
 * sections and returns the caller's default where a value is missing. Many tests write or replace
 * the values file directly and then read through an object that is already open, because a read
 * must show the file as it is now. The fixture first points the home folders into a temporary one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "PlatformServicesTestSupport.h"
#include "qv8/platform/Registry.h"
#include "qv8/platform/TextFile.h"

namespace qv8 {
namespace {

// The keys as the editor keeps them, in its own folder.
class Registry : public ::testing::Test {
protected:
    // The program folder is static and outlives the test, so the destructor clears it again. Left
    // set, it would override the application names that the RegistryFolder test relies on.
    Registry() { TRegistry::SetProgramFolder(QStringLiteral("qv8-editor")); }
    ~Registry() override { TRegistry::SetProgramFolder(QString()); }

    // Takes "/" between keys and the spelling with which the keys were created, since this is a
    // path on disk and not a lookup by the registry.
    QString KeyFolder(const QString& relative) const {
        return FHome.Path("config/qv8-editor/registry/HKEY_CURRENT_USER/" + relative);
    }

    // As a member it is set up before the constructor's body and restored after the destructor's,
    // so the keys of a test land in the temporary folder.
    TTemporaryHome FHome;
};

// File systems stamp changes by a clock that moves in ticks of at most
// 10 ms; a file whose last change is older than a tick counts as settled.
void LetTheFileSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

TEST_F(Registry, KeysAreFoldersUnderTheUsersConfigurationFolder) {
    TRegistry registry;
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
    // Without the create flag a missing key is a plain false and no exception. With it, all three
    // levels are made at once.
    EXPECT_FALSE(registry.OpenKey("\\Software\\Temp\\App", false));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Temp\\App", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Temp\\App");
    EXPECT_TRUE(QFileInfo(KeyFolder("Software/Temp/App")).isDir());
    registry.WriteString("Name", "value");
    EXPECT_TRUE(QFileInfo::exists(KeyFolder("Software/Temp/App/.values.ini")));

    TRegistry other;  // another object sees the key and its value, whatever the case
    ASSERT_TRUE(other.OpenKeyReadOnly("SOFTWARE\\temp\\app"));
    EXPECT_EQ(other.ReadString("NAME"), "value");
    // ".." is refused as a key name and does not climb from App to Temp.
    ASSERT_TRUE(other.OpenKey("..\\x", false) == false);
    // A leading backslash starts at the root, whatever key is open.
    ASSERT_TRUE(other.OpenKey("\\Software", false));
    ASSERT_TRUE(other.OpenKey("Temp", false));  // relative to the open key
    // The path shows the opened key in full, not just the relative part that was passed.
    EXPECT_EQ(other.CurrentPath(), "Software\\Temp");
    EXPECT_EQ(other.GetKeyNames(), QStringList({"App"}));
    EXPECT_TRUE(other.HasSubKeys());

    // Each root has a folder of its own, so a key made under the user's root is not found here.
    other.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(other.KeyExists("\\Software"));
    EXPECT_EQ(TRegistry::RootFolder(HKEY_LOCAL_MACHINE),
              FHome.Path("config/qv8-editor/registry/HKEY_LOCAL_MACHINE"));
}

TEST_F(Registry, ValuesKeepTheirTypes) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    // The line break, the backslash and the trailing blank would each be lost or misread on a
    // plain ini line, so they show that the text is escaped.
    registry.WriteString("Text", "two\nlines \\ and a trailing blank ");
    registry.WriteExpandString("Path", "%HOME%\\x");
    // A negative number uses the top bit: -16777211 is 0xFF000005 and must come back with its
    // sign.
    registry.WriteInteger("Color", -16777211);
    registry.WriteBool("Flat", true);
    // 0.1 has no exact binary form. The read is compared with ==, so the double has to return bit
    // for bit.
    registry.WriteFloat("Ratio", 0.1);
    registry.WriteDateTime("When", 45000.25);
    registry.WriteBinaryData("Blob", QByteArray("\x01\xAB", 2));
    // An empty blob is a value that exists and reads without error, unlike a missing one, which
    // raises in the next test.
    registry.WriteBinaryData("Empty", QByteArray());
    registry.WriteString("", "the default value");

    // Reading through a second object proves that the values went through the store and not
    // through fields of the writer.
    TRegistry read;
    ASSERT_TRUE(read.OpenKeyReadOnly("\\Software\\Test"));
    // The names come in the order of writing, not sorted.
    EXPECT_EQ(read.GetValueNames(), QStringList({"Text", "Path", "Color", "Flat", "Ratio", "When", "Blob", "Empty", ""}));
    EXPECT_EQ(read.ReadString("Text"), "two\nlines \\ and a trailing blank ");
    EXPECT_EQ(read.GetDataType("Text"), TRegDataType::rdString);
    // The stored text comes back as it is; %HOME% is not replaced.
    EXPECT_EQ(read.ReadExpandString("Path"), "%HOME%\\x");
    EXPECT_EQ(read.GetDataType("Path"), TRegDataType::rdExpandString);
    EXPECT_EQ(read.ReadInteger("Color"), -16777211);
    EXPECT_EQ(read.GetDataType("Color"), TRegDataType::rdInteger);
    EXPECT_TRUE(read.ReadBool("Flat"));
    EXPECT_EQ(read.ReadFloat("Ratio"), 0.1);
    EXPECT_EQ(read.ReadDateTime("When"), 45000.25);
    // Floating-point values have no type of their own and are kept as binary data.
    EXPECT_EQ(read.GetDataType("Ratio"), TRegDataType::rdBinary);
    EXPECT_EQ(read.ReadBinaryData("Blob"), QByteArray("\x01\xAB", 2));
    EXPECT_EQ(read.ReadBinaryData("Empty"), QByteArray());
    EXPECT_EQ(read.ReadString(""), "the default value");
    // ReadString does not raise for a missing value, while ReadInteger and ReadBinaryData do.
    EXPECT_EQ(read.ReadString("Missing"), "");
}

TEST_F(Registry, ReadingTheWrongTypeOrAMissingValueRaisesExactTexts) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteString("Text", "x");
    registry.WriteInteger("Number", 1);
    // Runs a read and returns the text of its exception. A read that raises nothing gives "no
    // exception", so the comparison fails with a readable message. The parameter is auto because
    // each lambda has its own type.
    const auto message = [&](auto read) {
        try {
            read();
        } catch (const ERegistryException& error) {
            return error.Message();
        }
        return QStringLiteral("no exception");
    };
    // A value of another type and a missing value must be told apart by their texts. There is no
    // conversion either way between text and number.
    EXPECT_EQ(message([&] { registry.ReadInteger("Text"); }), "Invalid data type for 'Text'");
    EXPECT_EQ(message([&] { registry.ReadString("Number"); }), "Invalid data type for 'Number'");
    EXPECT_EQ(message([&] { registry.ReadFloat("Number"); }), "Invalid data type for 'Number'");
    EXPECT_EQ(message([&] { registry.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(message([&] { registry.ReadBinaryData("Missing"); }), "Failed to get data for 'Missing'");
}

TEST_F(Registry, AValueOfAnUnknownKindIsListedButNotRead) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteInteger("Known", 1);
    // The first write made the file; this replaces it with a line of a kind that the typed writers
    // do not produce.
    TTemporaryHome::WriteFileBytes(KeyFolder("Software/Test/.values.ini"),
                                   "[Values]\nKnown=dword:00000001\nList=hex(7):61,00,00\n");
    EXPECT_EQ(registry.GetValueNames(), QStringList({"Known", "List"}));
    EXPECT_EQ(registry.GetDataType("List"), TRegDataType::rdUnknown);
    EXPECT_THROW(registry.ReadBinaryData("List"), ERegistryException);
}

// A value written into a file another program wrote keeps the file's
// encoding, comments and other values.
TEST_F(Registry, AWriteKeepsTheRestOfTheFile) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    const QString file = KeyFolder("Software/Test/.values.ini");
    const QString text = "; kept\n[Values]\nName=sz:\u00e9t\u00e9\nCount=dword:00000001\n";
    // Writes UTF-16 text behind the mark FF FE, two bytes for each character. utf16() gives the
    // machine's own byte order, so this relies on a little-endian machine.
    TTemporaryHome::WriteFileBytes(file, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                                              text.size() * 2));
    // Reading first makes sure that the file was understood before a part of it is rewritten.
    ASSERT_EQ(registry.ReadString("Name"), QString("\u00e9t\u00e9"));
    registry.WriteInteger("Count", 2);

    const QByteArray bytes = TTemporaryHome::FileBytes(file);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and halves the rest, since the length is counted in 16-bit
    // units.
    const QString written = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Just the digit of Count differs; the comment line, the section and the accented text are as
    // before.
    EXPECT_EQ(written, "; kept\n[Values]\nName=sz:\u00e9t\u00e9\nCount=dword:00000002\n");
    EXPECT_EQ(registry.ReadString("Name"), QString("\u00e9t\u00e9"));
}

TEST_F(Registry, WritesThatCannotBeStoredRaise) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteInteger("Kept", 1);

    TRegistry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly("\\Software\\Test"));
    // On a key opened for reading a write raises, while a delete returns false.
    EXPECT_THROW(readOnly.WriteInteger("Kept", 2), ERegistryException);
    EXPECT_FALSE(readOnly.DeleteValue("Kept"));

    // These rights allow setting values but not making keys, so OpenKey fails even with the create
    // flag.
    TRegistry noCreate(KEY_READ | KEY_SET_VALUE);
    EXPECT_FALSE(noCreate.OpenKey("\\Software\\New", true));

    // The key's folder has become a regular file.
    TRegistry stale;
    ASSERT_TRUE(stale.OpenKey("\\Software\\Stale", true));
    // The object still holds its key as open, so the failure can show up no earlier than at the
    // write.
    QDir(KeyFolder("Software/Stale")).removeRecursively();
    TTemporaryHome::WriteFileBytes(KeyFolder("Software/Stale"), "x");
    try {
        stale.WriteString("Name", "v");
        // FAIL leaves the test at once, so a write that raises nothing cannot pass unnoticed.
        FAIL() << "the write reported success";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Failed to set data for 'Name'");
    }
    // "=" ends the name on a line of the values file, so a name containing it could not be read
    // back.
    EXPECT_THROW(registry.WriteString("a=b", "v"), ERegistryException);
    // None of the refused writes may have changed the value that was there before.
    EXPECT_EQ(registry.ReadInteger("Kept"), 1);
}

TEST_F(Registry, KeyNamesThatWouldLeaveTheStoreAreRefused) {
    TRegistry registry;
    // The names become folder names, so "..", ".", a slash within a name and the name of the
    // values file itself are refused even with the create flag.
    for (const char* key : {"\\..\\escape", "\\a\\.\\b", "\\a/b", "\\x\\.values.ini"})
        EXPECT_FALSE(registry.OpenKey(key, true)) << key;
    // ".." from the folder of the user's root would have put the new folder here.
    EXPECT_FALSE(QFileInfo::exists(FHome.Path("config/qv8-editor/registry/escape")));
    // A root itself cannot be deleted.
    EXPECT_FALSE(registry.DeleteKey("\\"));
}

TEST_F(Registry, DeletingAKeyTakesEverythingBelowIt) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Vendor\\Themes", true));
    registry.WriteString("Path", "/x");
    registry.CloseKey();
    // Deletes by another spelling than the key was made with, together with the subkey and its
    // value.
    EXPECT_TRUE(registry.DeleteKey("\\software\\VENDOR"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Vendor\\Themes"));
    EXPECT_TRUE(registry.KeyExists("\\Software"));
    // The second delete finds nothing and returns false; the parent key was left in place.
    EXPECT_FALSE(registry.DeleteKey("\\Software\\Vendor"));
}

TEST_F(Registry, TheIniFileInterfaceUsesSubkeysAsSections) {
    // The constructor makes the key itself. Each section written below becomes a subkey of it, and
    // each ini key a value in that subkey.
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\Temp\\App");
    EXPECT_TRUE(QFileInfo(KeyFolder("Software/Temp/App")).isDir());
    ini.WriteInteger("Frame", "Color", -16777211);
    ini.WriteBool("Frame", "FlatButtons", true);
    ini.WriteString("Frame", "Caption", "Gain");
    ini.WriteFloat("Frame", "Ratio", 0.25);
    ini.WriteDateTime("Frame", "When", 45000.5);
    // One moment is stored in three ways: 45000.5 reads back whole as a date and time, as 45000.0
    // for the date and as 0.5 for the time.
    ini.WriteDate("Frame", "Day", 45000.5);
    ini.WriteTime("Frame", "Clock", 45000.5);
    ini.WriteBinaryStream("Dock", "Blob", QByteArray("\x01\xAB", 2));

    // Sections come sorted, since Dock was written last and is listed first. The values within a
    // section keep their order of writing, as ReadSection shows below.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Dock", "Frame"}));
    EXPECT_EQ(ini.ReadInteger("FRAME", "color", 0), -16777211);
    // Here a number may be read as text, whereas TRegistry raises for the same mismatch.
    EXPECT_EQ(ini.ReadString("Frame", "Color", ""), "-16777211");
    EXPECT_TRUE(ini.ReadBool("Frame", "FlatButtons", false));
    // "Gain" is no number, so the caller's default of 3 comes back.
    EXPECT_EQ(ini.ReadInteger("Frame", "Caption", 3), 3);
    EXPECT_EQ(ini.ReadFloat("Frame", "Ratio", 0), 0.25);
    EXPECT_EQ(ini.ReadDateTime("Frame", "When", 0), 45000.5);
    EXPECT_EQ(ini.ReadDate("Frame", "Day", 0), 45000.0);
    EXPECT_EQ(ini.ReadTime("Frame", "Clock", 0), 0.5);
    EXPECT_EQ(ini.ReadBinaryStream("Dock", "Blob"), QByteArray("\x01\xAB", 2));
    EXPECT_EQ(ini.ReadSection("Frame"), QStringList({"Color", "FlatButtons", "Caption", "Ratio", "When", "Day", "Clock"}));
    EXPECT_EQ(ini.ReadSectionValues("Frame").first(), "Color=-16777211");
    EXPECT_TRUE(ini.ValueExists("frame", "CAPTION"));

    TRegistry registry;  // typed on the registry
    ASSERT_TRUE(registry.OpenKey("\\Software\\Temp\\App\\Frame", false));
    EXPECT_EQ(registry.GetDataType("Color"), TRegDataType::rdInteger);
    EXPECT_EQ(registry.GetDataType("FlatButtons"), TRegDataType::rdInteger);
    EXPECT_EQ(registry.GetDataType("Ratio"), TRegDataType::rdBinary);
    // Another object adds this behind the ini interface, which has to see it and ignore the blanks
    // around the number.
    registry.WriteString("Number", " 12 ");
    EXPECT_EQ(ini.ReadInteger("Frame", "Number", 0), 12);  // a number stored as text reads too

    // In this interface DeleteKey removes a single value. EraseSection below is what removes a
    // registry key, with all its values.
    ini.DeleteKey("Frame", "Caption");
    EXPECT_FALSE(ini.ValueExists("Frame", "Caption"));
    ini.EraseSection("frame");
    EXPECT_FALSE(ini.SectionExists("Frame"));
    // A read from an erased section gives the default, and erasing a missing section raises
    // nothing.
    EXPECT_EQ(ini.ReadInteger("Frame", "Color", 7), 7);
    ini.EraseSection("Missing");
}

TEST_F(Registry, TheIniFileInterfaceRaisesWhenItCannotWrite) {
    // With reading rights alone the constructor neither makes the key nor raises; the failure
    // comes with the first write.
    TRegistryIniFile readOnly(HKEY_CURRENT_USER, "Software\\Locked", KEY_READ);
    EXPECT_FALSE(QFileInfo::exists(KeyFolder("Software/Locked")));
    try {
        // The write would first have to make the section's key, so the message names that key with
        // its full path and not the value.
        readOnly.WriteInteger("Frame", "Color", 1);
        FAIL() << "the write reported success";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Failed to create key \\Software\\Locked\\Frame");
    }
    // Reads go on working and give the default for the missing section.
    EXPECT_EQ(readOnly.ReadInteger("Frame", "Color", 9), 9);
}

// Reads may share the parsing of a values file, never a stale copy of it.
TEST_F(Registry, ReadsSeeEveryChangeMadeOutsideTheObject) {
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\Software\\Shared", true));
    const QString file = KeyFolder("Software/Shared/.values.ini");
    // Rewritten in place at once by another program, always at the same size.
    for (const QByteArray text : {"one", "two", "six"}) {
        // The three texts have the same length and follow each other without a pause, so neither
        // the size nor, within one clock tick, the time stamp tells them apart.
        TTemporaryHome::WriteFileBytes(file, "[Values]\nName=sz:" + text + "\n");
        EXPECT_EQ(reader.ReadString("Name"), QString::fromLatin1(text));
    }
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Shared", false));
    // The same must hold for a write and a delete by another registry object while this reader
    // keeps its key open.
    writer.WriteString("Name", "ten");
    EXPECT_EQ(reader.ReadString("Name"), "ten");
    ASSERT_TRUE(writer.DeleteValue("Name"));
    EXPECT_FALSE(reader.ValueExists("Name"));

    writer.WriteInteger("Count", 1);
    ASSERT_EQ(reader.GetValueNames(), QStringList({"Count"}));
    ASSERT_TRUE(QFile::remove(file));
    // A key without a values file is a key without values, not an error.
    EXPECT_TRUE(reader.GetValueNames().isEmpty());
    ASSERT_TRUE(QDir().mkdir(file));  // unreadable now: an earlier read does not hide that
    EXPECT_THROW(reader.ReadInteger("Count"), ERegistryException);
}

TEST_F(Registry, KeysReadInTurnKeepTheirOwnValues) {
    // All twenty keys stay open together, and each holds its own number as the value.
    std::vector<std::unique_ptr<TRegistry>> keys;
    for (int i = 0; i < 20; ++i) {
        keys.push_back(std::make_unique<TRegistry>());
        ASSERT_TRUE(keys.back()->OpenKey(QStringLiteral("\\Software\\Key%1").arg(i), true));
        keys.back()->WriteInteger("Index", i);
    }
    // In the second round each key is read again after the other nineteen were, so values kept
    // from an earlier read must not be mixed up or lost.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i) EXPECT_EQ(keys[i]->ReadInteger("Index"), i) << "round " << round;
}

// A values file read once it had settled, then changed in each way another
// program or object may change it: every read after the change sees it,
// through an open key and through the ini-file interface alike.
TEST_F(Registry, ReadsOfASettledFileSeeEveryChange) {
    const QByteArray before = "[Values]\nName=sz:one\n";
    const QByteArray after = "[Values]\nName=sz:two\n";  // the same size
    // One way of changing the file: Name appears in a failure, Change does the work given the key
    // and its values file, and Expected is the text that both readers must see afterwards.
    struct TCase {
        const char* Name;
        std::function<void(const QString& key, const QString& file)> Change;
        QString Expected;
    };
    const std::vector<TCase> cases = {
        {"rewritten in place", [&](const QString&, const QString& file) { TTemporaryHome::WriteFileBytes(file, after); },
         "two"},
        {"rewritten in place, longer",
         [&](const QString&, const QString& file) {
             // Sizes other than the original come in a longer and a shorter form, the longer one
             // with a second value.
             TTemporaryHome::WriteFileBytes(file, "[Values]\nName=sz:three\nMore=sz:and more\n");
         },
         "three"},
        {"rewritten in place, shorter",
         [&](const QString&, const QString& file) { TTemporaryHome::WriteFileBytes(file, "[Values]\nName=sz:6\n"); },
         "6"},
        {"rewritten in place, modification time put back",
         [&](const QString&, const QString& file) {
             // The POSIX calls take the file's name as bytes in the system's encoding.
             const QByteArray name = QFile::encodeName(file);
             struct stat status {};
             ASSERT_EQ(::stat(name.constData(), &status), 0);
             TTemporaryHome::WriteFileBytes(file, after);
             // With the size equal and both times put back, the content differs while the usual
             // signs of a change do not. The status change time still moves, because utimensat
             // cannot set it.
             const timespec times[2] = {status.st_atim, status.st_mtim};  // to the nanosecond
             ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
         },
         "two"},
        {"replaced by another file",
         [&](const QString&, const QString& file) {
             // The rename puts a different file under the same name in one step, so a reader that
             // held on to the old file would go on seeing "one".
             TTemporaryHome::WriteFileBytes(file + ".new", after);
             ASSERT_TRUE(std::rename(QFile::encodeName(file + ".new"), QFile::encodeName(file)) == 0);
         },
         "two"},
        {"written through another object",
         [&](const QString& key, const QString&) {
             // The change comes from the library itself, through an object that the reader knows
             // nothing of.
             TRegistry writer;
             ASSERT_TRUE(writer.OpenKey(key, false));
             writer.WriteString("Name", "two");
         },
         "two"},
        {"deleted", [&](const QString&, const QString& file) { ASSERT_TRUE(QFile::remove(file)); }, ""},
        {"its key deleted and made anew",
         [&](const QString& key, const QString& file) {
             // The folder and the file are both new, while the reader still has the key open from
             // before; it has to find them again by name.
             TRegistry writer;
             ASSERT_TRUE(writer.DeleteKey(key));
             ASSERT_TRUE(writer.CreateKey(key));
             TTemporaryHome::WriteFileBytes(file, after);
         },
         "two"},
    };
    int index = 0;
    for (const TCase& change : cases) {
        SCOPED_TRACE(change.Name);
        // Each case works on a key of its own, so nothing is left over from the one before.
        const QString section = QStringLiteral("Key%1").arg(index++);
        const QString key = "\\Software\\App\\" + section;
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKey(key, true));
        const QString file = KeyFolder("Software/App/" + section + "/.values.ini");
        // OpenKey has made the folder, and the file is written directly so that its exact bytes
        // and size are known.
        TTemporaryHome::WriteFileBytes(file, before);
        TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\App");
        // The wait must come before the first reads, so that they meet a settled file. A later
        // read could then be answered from what they learned, and that is the case under test.
        LetTheFileSettle();
        ASSERT_EQ(reader.ReadString("Name"), "one");
        ASSERT_EQ(ini.ReadString(section, "Name", ""), "one");

        // A failed ASSERT inside a change leaves just that lambda, so the checks below still run.
        change.Change(key, file);
        EXPECT_EQ(reader.ReadString("Name"), change.Expected);
        EXPECT_EQ(ini.ReadString(section, "Name", ""), change.Expected);
    }
}

TEST_F(Registry, AValuesFileThatIsNotARegularFileRaisesAtTheNextRead) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Odd", true));
    registry.WriteInteger("Count", 1);
    const QString file = KeyFolder("Software/Odd/.values.ini");
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software");
    LetTheFileSettle();
    // A good read first, so that the errors below cannot be hidden by values remembered from it.
    ASSERT_EQ(registry.ReadInteger("Count"), 1);

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);  // would hold a reader until written to
    // The read has to raise without opening the pipe for a wait; otherwise the test would hang
    // here.
    EXPECT_THROW(registry.ReadInteger("Count"), ERegistryException);
    // The ini interface raises too and does not hand out the default of 0, which stands for a
    // missing value and not for a file that cannot be read.
    EXPECT_THROW(ini.ReadInteger("Odd", "Count", 0), ERegistryException);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_THROW(registry.ReadInteger("Count"), ERegistryException);
    EXPECT_THROW(ini.ReadInteger("Odd", "Count", 0), ERegistryException);
    // Nor is a file past any settings file's size read whole.
    ASSERT_TRUE(QDir().rmdir(file));
    {
        // The inner block closes the file before the registry looks at it.
        QFile huge(file);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused.
        ASSERT_TRUE(huge.resize(kMaxTextFileBytes + 1));  // sparse: costs no disk
    }
    EXPECT_THROW(registry.ReadInteger("Count"), ERegistryException);
}

// The roots' folders follow HOME and XDG_CONFIG_HOME whenever they change,
// for new objects and for one whose root key is open.
TEST_F(Registry, TheRootsFollowTheEnvironment) {
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\App");
    ini.WriteString("Frame", "Name", "first");
    // No key is opened, so this object stands at the root itself and lists its subkeys.
    TRegistry atRoot;
    ASSERT_EQ(atRoot.GetKeyNames(), QStringList({"Software"}));

    FHome.Set("XDG_CONFIG_HOME", FHome.Path("other"));
    EXPECT_EQ(TRegistry::RootFolder(HKEY_CURRENT_USER), FHome.Path("other/qv8-editor/registry/HKEY_CURRENT_USER"));
    // Nothing is carried over: the new folder is empty, so an object made before the change reads
    // its default.
    EXPECT_EQ(ini.ReadString("Frame", "Name", "none"), "none");
    EXPECT_TRUE(atRoot.GetKeyNames().isEmpty());
    // The write makes the whole key path anew under the new folder, though the constructor had
    // made it under the old one.
    ini.WriteString("Frame", "Name", "second");
    EXPECT_TRUE(QFileInfo::exists(
        FHome.Path("other/qv8-editor/registry/HKEY_CURRENT_USER/Software/App/Frame/.values.ini")));

    FHome.Set("XDG_CONFIG_HOME", "");  // none: the folder under HOME
    FHome.Set("HOME", FHome.Path("home"));
    EXPECT_EQ(TRegistry::RootFolder(HKEY_LOCAL_MACHINE), FHome.Path("home/.config/qv8-editor/registry/HKEY_LOCAL_MACHINE"));
    EXPECT_EQ(ini.ReadString("Frame", "Name", "none"), "none");

    // Both stores were left as they were, so switching back finds "first" here and "second" there.
    FHome.Set("XDG_CONFIG_HOME", FHome.Path("config"));
    EXPECT_EQ(ini.ReadString("Frame", "Name", "none"), "first");
    FHome.Set("XDG_CONFIG_HOME", FHome.Path("other"));
    EXPECT_EQ(ini.ReadString("Frame", "Name", "none"), "second");
}

// A program of its own keeps its keys in the folder of its organisation and
// application names, as Qt's settings do; the editor names its own folder.
TEST(RegistryFolder, AProgramKeepsItsKeysUnderItsOwnNames) {
    TTemporaryHome home;
    // The names belong to the whole process. They are kept here and put back at the end for the
    // tests that follow.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const auto rootFolder = [&](const QString& program) {
        return home.Path("config/" + program + "/registry/HKEY_CURRENT_USER");
    };
    QCoreApplication::setOrganizationName(QStringLiteral("Acme"));
    QCoreApplication::setApplicationName(QStringLiteral("Mixer Tool"));
    // With both names set, the organisation is the outer folder and the application the inner one.
    EXPECT_EQ(TRegistry::RootFolder(HKEY_CURRENT_USER), rootFolder("Acme/Mixer Tool"));
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\Acme");
    ini.WriteString("Frame", "Name", "kept");
    EXPECT_TRUE(QFileInfo::exists(rootFolder("Acme/Mixer Tool") + "/Software/Acme/Frame/.values.ini"));

    QCoreApplication::setOrganizationName(QString());
    // The slash becomes "_", which makes ".._Tool" one ordinary folder name. Without an
    // organisation its level is left out.
    QCoreApplication::setApplicationName(QStringLiteral("../Tool"));  // one folder, never outside
    EXPECT_EQ(TRegistry::RootFolder(HKEY_CURRENT_USER), rootFolder(".._Tool"));

    // A folder set by the program goes before the application's names, and it is cleared again
    // because it is static.
    TRegistry::SetProgramFolder(QStringLiteral("qv8-editor"));
    EXPECT_EQ(TRegistry::RootFolder(HKEY_CURRENT_USER), rootFolder("qv8-editor"));
    TRegistry::SetProgramFolder(QString());
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
}

}  // namespace
}  // namespace qv8
