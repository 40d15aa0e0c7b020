#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

#include "PlatformServicesTestSupport.h"
#include "platform/Registry.h"

namespace qv8 {
namespace {

class Registry : public ::testing::Test {
protected:
    QString KeyFolder(const QString& relative) const {
        return FHome.Path("config/qv8-editor/registry/HKEY_CURRENT_USER/" + relative);
    }

    TTemporaryHome FHome;
};

TEST_F(Registry, KeysAreFoldersUnderTheUsersConfigurationFolder) {
    TRegistry registry;
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(registry.OpenKey("\\Software\\Temp\\App", false));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Temp\\App", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Temp\\App");
    EXPECT_TRUE(QFileInfo(KeyFolder("Software/Temp/App")).isDir());
    registry.WriteString("Name", "value");
    EXPECT_TRUE(QFileInfo::exists(KeyFolder("Software/Temp/App/.values.ini")));

    TRegistry other;  // another object sees the key and its value, whatever the case
    ASSERT_TRUE(other.OpenKeyReadOnly("SOFTWARE\\temp\\app"));
    EXPECT_EQ(other.ReadString("NAME"), "value");
    ASSERT_TRUE(other.OpenKey("..\\x", false) == false);
    ASSERT_TRUE(other.OpenKey("\\Software", false));
    ASSERT_TRUE(other.OpenKey("Temp", false));  // relative to the open key
    EXPECT_EQ(other.CurrentPath(), "Software\\Temp");
    EXPECT_EQ(other.GetKeyNames(), QStringList({"App"}));
    EXPECT_TRUE(other.HasSubKeys());

    other.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(other.KeyExists("\\Software"));
    EXPECT_EQ(TRegistry::RootFolder(HKEY_LOCAL_MACHINE),
              FHome.Path("config/qv8-editor/registry/HKEY_LOCAL_MACHINE"));
}

TEST_F(Registry, ValuesKeepTheirTypes) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteString("Text", "two\nlines \\ and a trailing blank ");
    registry.WriteExpandString("Path", "%HOME%\\x");
    registry.WriteInteger("Color", -16777211);
    registry.WriteBool("Flat", true);
    registry.WriteFloat("Ratio", 0.1);
    registry.WriteDateTime("When", 45000.25);
    registry.WriteBinaryData("Blob", QByteArray("\x01\xAB", 2));
    registry.WriteBinaryData("Empty", QByteArray());
    registry.WriteString("", "the default value");

    TRegistry read;
    ASSERT_TRUE(read.OpenKeyReadOnly("\\Software\\Test"));
    EXPECT_EQ(read.GetValueNames(), QStringList({"Text", "Path", "Color", "Flat", "Ratio", "When", "Blob", "Empty", ""}));
    EXPECT_EQ(read.ReadString("Text"), "two\nlines \\ and a trailing blank ");
    EXPECT_EQ(read.GetDataType("Text"), TRegDataType::rdString);
    EXPECT_EQ(read.ReadExpandString("Path"), "%HOME%\\x");
    EXPECT_EQ(read.GetDataType("Path"), TRegDataType::rdExpandString);
    EXPECT_EQ(read.ReadInteger("Color"), -16777211);
    EXPECT_EQ(read.GetDataType("Color"), TRegDataType::rdInteger);
    EXPECT_TRUE(read.ReadBool("Flat"));
    EXPECT_EQ(read.ReadFloat("Ratio"), 0.1);
    EXPECT_EQ(read.ReadDateTime("When"), 45000.25);
    EXPECT_EQ(read.GetDataType("Ratio"), TRegDataType::rdBinary);
    EXPECT_EQ(read.ReadBinaryData("Blob"), QByteArray("\x01\xAB", 2));
    EXPECT_EQ(read.ReadBinaryData("Empty"), QByteArray());
    EXPECT_EQ(read.ReadString(""), "the default value");
    EXPECT_EQ(read.ReadString("Missing"), "");
}

TEST_F(Registry, ReadingTheWrongTypeOrAMissingValueRaisesExactTexts) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteString("Text", "x");
    registry.WriteInteger("Number", 1);
    const auto message = [&](auto read) {
        try {
            read();
        } catch (const ERegistryException& error) {
            return error.Message();
        }
        return QStringLiteral("no exception");
    };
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
    TTemporaryHome::WriteFileBytes(KeyFolder("Software/Test/.values.ini"),
                                   "[Values]\nKnown=dword:00000001\nList=hex(7):61,00,00\n");
    EXPECT_EQ(registry.GetValueNames(), QStringList({"Known", "List"}));
    EXPECT_EQ(registry.GetDataType("List"), TRegDataType::rdUnknown);
    EXPECT_THROW(registry.ReadBinaryData("List"), ERegistryException);
}

TEST_F(Registry, WritesThatCannotBeStoredRaise) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Test", true));
    registry.WriteInteger("Kept", 1);

    TRegistry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly("\\Software\\Test"));
    EXPECT_THROW(readOnly.WriteInteger("Kept", 2), ERegistryException);
    EXPECT_FALSE(readOnly.DeleteValue("Kept"));

    TRegistry noCreate(KEY_READ | KEY_SET_VALUE);
    EXPECT_FALSE(noCreate.OpenKey("\\Software\\New", true));

    // The key's folder has become a regular file.
    TRegistry stale;
    ASSERT_TRUE(stale.OpenKey("\\Software\\Stale", true));
    QDir(KeyFolder("Software/Stale")).removeRecursively();
    TTemporaryHome::WriteFileBytes(KeyFolder("Software/Stale"), "x");
    try {
        stale.WriteString("Name", "v");
        FAIL() << "the write reported success";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Failed to set data for 'Name'");
    }
    EXPECT_THROW(registry.WriteString("a=b", "v"), ERegistryException);
    EXPECT_EQ(registry.ReadInteger("Kept"), 1);
}

TEST_F(Registry, KeyNamesThatWouldLeaveTheStoreAreRefused) {
    TRegistry registry;
    for (const char* key : {"\\..\\escape", "\\a\\.\\b", "\\a/b", "\\x\\.values.ini"})
        EXPECT_FALSE(registry.OpenKey(key, true)) << key;
    EXPECT_FALSE(QFileInfo::exists(FHome.Path("config/qv8-editor/registry/escape")));
    EXPECT_FALSE(registry.DeleteKey("\\"));
}

TEST_F(Registry, DeletingAKeyTakesEverythingBelowIt) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Vendor\\Themes", true));
    registry.WriteString("Path", "/x");
    registry.CloseKey();
    EXPECT_TRUE(registry.DeleteKey("\\software\\VENDOR"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Vendor\\Themes"));
    EXPECT_TRUE(registry.KeyExists("\\Software"));
    EXPECT_FALSE(registry.DeleteKey("\\Software\\Vendor"));
}

TEST_F(Registry, TheIniFileInterfaceUsesSubkeysAsSections) {
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\Temp\\App");
    EXPECT_TRUE(QFileInfo(KeyFolder("Software/Temp/App")).isDir());
    ini.WriteInteger("Frame", "Color", -16777211);
    ini.WriteBool("Frame", "FlatButtons", true);
    ini.WriteString("Frame", "Caption", "Gain");
    ini.WriteFloat("Frame", "Ratio", 0.25);
    ini.WriteDateTime("Frame", "When", 45000.5);
    ini.WriteDate("Frame", "Day", 45000.5);
    ini.WriteTime("Frame", "Clock", 45000.5);
    ini.WriteBinaryStream("Dock", "Blob", QByteArray("\x01\xAB", 2));

    EXPECT_EQ(ini.ReadSections(), QStringList({"Dock", "Frame"}));
    EXPECT_EQ(ini.ReadInteger("FRAME", "color", 0), -16777211);
    EXPECT_EQ(ini.ReadString("Frame", "Color", ""), "-16777211");
    EXPECT_TRUE(ini.ReadBool("Frame", "FlatButtons", false));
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
    registry.WriteString("Number", " 12 ");
    EXPECT_EQ(ini.ReadInteger("Frame", "Number", 0), 12);  // a number stored as text reads too

    ini.DeleteKey("Frame", "Caption");
    EXPECT_FALSE(ini.ValueExists("Frame", "Caption"));
    ini.EraseSection("frame");
    EXPECT_FALSE(ini.SectionExists("Frame"));
    EXPECT_EQ(ini.ReadInteger("Frame", "Color", 7), 7);
    ini.EraseSection("Missing");
}

TEST_F(Registry, TheIniFileInterfaceRaisesWhenItCannotWrite) {
    TRegistryIniFile readOnly(HKEY_CURRENT_USER, "Software\\Locked", KEY_READ);
    EXPECT_FALSE(QFileInfo::exists(KeyFolder("Software/Locked")));
    try {
        readOnly.WriteInteger("Frame", "Color", 1);
        FAIL() << "the write reported success";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Failed to create key \\Software\\Locked\\Frame");
    }
    EXPECT_EQ(readOnly.ReadInteger("Frame", "Color", 9), 9);
}

// Reads may share the parsing of a values file, never a stale copy of it.
TEST_F(Registry, ReadsSeeEveryChangeMadeOutsideTheObject) {
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\Software\\Shared", true));
    const QString file = KeyFolder("Software/Shared/.values.ini");
    // Rewritten in place at once by another program, always at the same size.
    for (const QByteArray text : {"one", "two", "six"}) {
        TTemporaryHome::WriteFileBytes(file, "[Values]\nName=sz:" + text + "\n");
        EXPECT_EQ(reader.ReadString("Name"), QString::fromLatin1(text));
    }
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Shared", false));
    writer.WriteString("Name", "ten");
    EXPECT_EQ(reader.ReadString("Name"), "ten");
    ASSERT_TRUE(writer.DeleteValue("Name"));
    EXPECT_FALSE(reader.ValueExists("Name"));

    writer.WriteInteger("Count", 1);
    ASSERT_EQ(reader.GetValueNames(), QStringList({"Count"}));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(reader.GetValueNames().isEmpty());
    ASSERT_TRUE(QDir().mkdir(file));  // unreadable now: an earlier read does not hide that
    EXPECT_THROW(reader.ReadInteger("Count"), ERegistryException);
}

TEST_F(Registry, KeysReadInTurnKeepTheirOwnValues) {
    std::vector<std::unique_ptr<TRegistry>> keys;
    for (int i = 0; i < 20; ++i) {
        keys.push_back(std::make_unique<TRegistry>());
        ASSERT_TRUE(keys.back()->OpenKey(QStringLiteral("\\Software\\Key%1").arg(i), true));
        keys.back()->WriteInteger("Index", i);
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i) EXPECT_EQ(keys[i]->ReadInteger("Index"), i) << "round " << round;
}

}  // namespace
}  // namespace qv8
