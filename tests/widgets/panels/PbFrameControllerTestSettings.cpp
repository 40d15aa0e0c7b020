/*
 * Checks that the frame controller's settings survive a trip through a TPbRegIniFile, and that
 * this storage finds its place and keeps its values correctly. The storage writes either to an INI
 * file or to the registry, and a parameterised fixture runs the same save and load tests on both.
 * It works out its location at the first operation, not when a property is set, so the location
 * tests run an operation before they look at Path. A temporary home takes the place of the user's
 * folders in tests that write, and many results are read back through a separate TMemIniFile or
 * TRegistry to show that they left the storage object.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include "../../platform/PlatformServicesTestSupport.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/panels/PbFrameController.h"
#include "qv8/widgets/panels/PbRegIniFile.h"

namespace qv8 {
namespace {

// Only counts, which is enough to tell one update for a whole load from one for each setting.
class TCountingControl : public QWidget, public IFrameControllerNotify {
public:
    void FrameControllerChanged() override { ++FNotifications; }
    int FNotifications = 0;
};

// Every setting away from its default.
void SetEverySetting(TPbFrameController& controller) {
    controller.SetColor(clRed);
    controller.SetFocusColor(clBlue);
    controller.SetDisabledColor(clGray);
    controller.SetReadOnlyColor(clCream);
    controller.SetReadOnlyColorOnFocus(true);
    controller.SetFlatButtonColor(clSilver);
    controller.SetFlatButtons(false);
    controller.SetFrameColor(clNavy);
    controller.SetFrameHotColor(clTeal);
    // Turning this on makes the frame visible and selects all sides, so FrameSides and
    // FrameVisible are set after it.
    controller.SetFrameHotTrack(true);
    controller.SetFrameHotStyle(TFrameStyle::fsPopup);
    controller.SetFrameSides(TSide::sdLeft | TSide::sdBottom);
    controller.SetFrameStyle(TFrameStyle::fsStatus);
    controller.SetFrameVisible(false);
    controller.SetFramingPreference(TFramingPreference::fpCustomFraming);
}

// Fifteen properties; ParentColor is missing because it is not saved. FrameSides is one property
// here but takes four keys in the storage.
const char* const kSavedProperties[] = {
    "Color",      "FocusColor",    "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus", "FlatButtonColor",
    "FlatButtons", "FrameColor",   "FrameHotColor", "FrameHotTrack", "FrameHotStyle",        "FrameSides",
    "FrameStyle", "FrameVisible",  "FramingPreference",
};

// Each TEST_P on this fixture runs once for each path type, with a fresh home and storage every
// time.
class PbSettings : public ::testing::TestWithParam<TPbPathType> {
protected:
    PbSettings() {
        FStorage.SetPathType(GetParam());
        // The path has to suit the path type: a file inside the temporary home for the INI file, a
        // key path for the registry.
        FStorage.SetPath(GetParam() == TPbPathType::ptIniFile ? FHome.Path("settings.ini")
                                                               : QStringLiteral("\\Software\\Test\\Framing"));
    }

    // Declared before the storage, so the home is made first and removed last, after the storage
    // is gone.
    TTemporaryHome FHome;
    TPbRegIniFile FStorage;
};

TEST_P(PbSettings, SaveThenLoadRestoresEverySettingButParentColor) {
    TPbFrameController saved;
    SetEverySetting(saved);
    // Comes after the other settings because SetColor would turn it off again. The loaded
    // controller must still have it off, which shows that the value was not saved.
    saved.SetParentColor(true);
    saved.SetRegIniFile(&FStorage);
    saved.Save("Look");

    TPbFrameController loaded;
    TCountingControl control;
    loaded.AddControl(&control);
    loaded.SetRegIniFile(&FStorage);
    loaded.Load("Look");
    EXPECT_EQ(control.FNotifications, 2);  // once on registering, once for the whole load
    for (const char* name : kSavedProperties) EXPECT_EQ(loaded.property(name), saved.property(name)) << name;
    EXPECT_FALSE(loaded.ParentColor());
}

TEST_P(PbSettings, ColoursAreStoredAsSignedIntegersUnderTheirKeys) {
    TPbFrameController controller;
    controller.SetFrameSides(TSide::sdTop | TSide::sdRight);
    controller.SetRegIniFile(&FStorage);
    controller.Save("Look");
    // System colours have the high byte FF, so they are negative as signed 32-bit numbers:
    // clWindow is 0xFF000005, or -16777216 + 5 = -16777211, and clBtnFace ends in 0F, giving
    // -16777201.
    EXPECT_EQ(FStorage.ReadInteger("Look", "Color", 0), -16777211);  // clWindow
    EXPECT_EQ(FStorage.ReadInteger("Look", "DisabledColor", 0), -16777201);  // clBtnFace
    // Enumerations are stored by ordinal. The fallback -1 is no valid ordinal, so a missing key
    // cannot pass for a stored value.
    EXPECT_EQ(FStorage.ReadInteger("Look", "FrameHotStyle", -1), 10);
    EXPECT_EQ(FStorage.ReadInteger("Look", "FrameStyle", -1), 1);
    EXPECT_EQ(FStorage.ReadInteger("Look", "FramingPreference", -1), 1);
    // Each fallback is the opposite of the expected value, so a side whose key was never written
    // fails the test. A side that is off is stored as false and not left out.
    EXPECT_FALSE(FStorage.ReadBool("Look", "FrameSides_Left", true));
    EXPECT_TRUE(FStorage.ReadBool("Look", "FrameSides_Top", false));
    EXPECT_TRUE(FStorage.ReadBool("Look", "FrameSides_Right", false));
    EXPECT_FALSE(FStorage.ReadBool("Look", "FrameSides_Bottom", true));
    EXPECT_FALSE(FStorage.ValueExists("Look", "ParentColor"));
    // Fourteen properties with one key each and four keys for the sides make 18.
    EXPECT_EQ(FStorage.ReadSection("Look").size(), 18);
}

TEST_P(PbSettings, LoadingAnEmptySectionGivesEveryPropertyDefault) {
    TPbFrameController controller;
    // Moves the settings away from their defaults first, to show that loading resets what it does
    // not find instead of keeping the current values.
    SetEverySetting(controller);
    controller.SetRegIniFile(&FStorage);
    controller.Load("Missing");
    for (const char* name : kSavedProperties) EXPECT_TRUE(IsDefaultPropValue(controller, name)) << name;
    EXPECT_EQ(controller.DisabledColor(), clBtnFace);
    EXPECT_EQ(controller.FrameSides(), TSides::All());
}

TEST_P(PbSettings, OrdinalsOutsideTheirTypeLoadAsTheDefault) {
    FStorage.WriteInteger("Look", "FrameStyle", 11);  // fsFlatRounded is no frame style here
    // The three values miss their ranges on different sides: 11 lies just past fsFlatBold, which
    // is 10, -3 lies below zero, and 2 lies just past fpXPThemes, which is 1.
    FStorage.WriteInteger("Look", "FrameHotStyle", -3);
    FStorage.WriteInteger("Look", "FramingPreference", 2);
    TPbFrameController controller;
    // Starts from a style that is neither stored nor the default, so reading fsFlat afterwards
    // proves that the default was assigned.
    controller.SetFrameStyle(TFrameStyle::fsBump);
    controller.SetRegIniFile(&FStorage);
    controller.Load("Look");
    EXPECT_EQ(controller.FrameStyle(), TFrameStyle::fsFlat);
    EXPECT_EQ(controller.FrameHotStyle(), TFrameStyle::fsFlatBold);
    EXPECT_EQ(controller.FramingPreference(), TFramingPreference::fpXPThemes);
}

INSTANTIATE_TEST_SUITE_P(Backends, PbSettings, ::testing::Values(TPbPathType::ptIniFile, TPbPathType::ptRegistry),
                         [](const ::testing::TestParamInfo<TPbPathType>& backend) {
                             // The suffix becomes part of the test name, where GoogleTest allows
                             // only letters, digits and underscores and needs each one to be
                             // unique.
                             return backend.param == TPbPathType::ptIniFile ? std::string("IniFile")
                                                                            : std::string("Registry");
                         });

TEST(PbSettingsErrors, LoadAndSaveWithoutStorageRaiseAndChangeNothing) {
    TPbFrameController controller;
    // A style other than the default, so that either a reset or a partial load would show in the
    // last check.
    controller.SetFrameStyle(TFrameStyle::fsGroove);
    try {
        controller.Load("Look");
        // Reached only when Load did not throw. FAIL also leaves the test, so the second half runs
        // only after the expected exception.
        FAIL() << "Load without a storage";
    } catch (const ENoRegIniFile& error) {
        EXPECT_EQ(error.Message(), "Cannot load Custom Framing settings--No TPbRegIniFile component specified");
    }
    try {
        controller.Save("Look");
        FAIL() << "Save without a storage";
    } catch (const ENoRegIniFile& error) {
        EXPECT_EQ(error.Message(), "Cannot save Custom Framing settings--No TPbRegIniFile component specified");
    }
    EXPECT_EQ(controller.FrameStyle(), TFrameStyle::fsGroove);
}

TEST(PbSettingsErrors, AnIniFileThatCannotBeWrittenRaisesOnSave) {
    TTemporaryHome home;
    // A regular file stands where the path needs a directory, so settings.ini can be neither
    // opened nor created.
    TTemporaryHome::WriteFileBytes(home.Path("plain"), "a regular file");
    TPbRegIniFile storage;
    storage.SetPath(home.Path("plain/settings.ini"));
    TPbFrameController controller;
    controller.SetRegIniFile(&storage);
    EXPECT_THROW(controller.Save("Look"), Exception);
    // The error comes from the write itself and not only from the controller's Save.
    EXPECT_THROW(storage.WriteString("Look", "Name", "x"), Exception);
}

TEST(PbSettingsErrors, AnIniFileUnderASpecialFolderThatCannotBeMadeRaises) {
    TTemporaryHome home;
    TTemporaryHome::WriteFileBytes(home.Path("config"), "a regular file where the folder belongs");
    TPbRegIniFile storage;
    // The roaming folder is config inside the temporary home, and the file written above occupies
    // that name.
    storage.SetSpecialFolder(TPbSpecialFolder::sfUserAppDataRoaming);
    storage.SetPath("Vendor/settings.ini");
    EXPECT_THROW(storage.WriteInteger("Look", "Color", 1), Exception);
}

TEST(PbSettingsErrors, ARegistryThatCannotBeWrittenRaisesOnSave) {
    TTemporaryHome home;
    // Blocking config makes registry writes fail as well, so both backends report an unusable
    // store with an exception.
    TTemporaryHome::WriteFileBytes(home.Path("config"), "a regular file where the folder belongs");
    TPbRegIniFile storage;
    storage.SetPathType(TPbPathType::ptRegistry);
    storage.SetPath("\\Software\\Test");
    TPbFrameController controller;
    controller.SetRegIniFile(&storage);
    EXPECT_THROW(controller.Save("Look"), Exception);
}

TEST(PbRegIniFileDefaults, EveryPropertyStartsAtItsDeclaredDefault) {
    const TPbRegIniFile storage;
    for (const char* name : {"PathType", "RegKey", "RegAccess", "SpecialFolder", "FileEncoding"}) {
        ASSERT_TRUE(DeclaredDefault(storage, name).has_value()) << name;
        EXPECT_TRUE(IsDefaultPropValue(storage, name)) << name;
    }
    EXPECT_TRUE(storage.Path().isEmpty());
    // RegAccess is a set of rights, so the single default right is compared as a set with one
    // member.
    EXPECT_EQ(storage.RegAccess(), TPbRegAccess(TPbRegAccessKey::keyAllAccess));
    EXPECT_FALSE(IsStoredProp(storage, "About"));
}

TEST(PbRegIniFileDefaults, RootsAndAccessRightsMapToTheRegistrys) {
    EXPECT_EQ(RegKeyRoot(TPbRegKey::hkeyClassesRoot), HKEY_CLASSES_ROOT);
    EXPECT_EQ(RegKeyRoot(TPbRegKey::hkeyCurrentUser), HKEY_CURRENT_USER);
    EXPECT_EQ(RegKeyRoot(TPbRegKey::hkeyDynData), HKEY_DYN_DATA);
    EXPECT_EQ(RegAccessMask(TPbRegAccessKey::keyAllAccess), KEY_ALL_ACCESS);
    // The set is turned into the OR of the Windows masks: 0x1 for querying with 0x20 for links
    // gives 0x21, and below, 0x20019 for reading with 0x20006 for writing gives 0x2001F, their
    // shared bits counting once.
    EXPECT_EQ(RegAccessMask(TPbRegAccessKey::keyQueryValue | TPbRegAccessKey::keyCreateLink), 0x21u);
    EXPECT_EQ(RegAccessMask(TPbRegAccessKey::keyRead | TPbRegAccessKey::keyWrite), 0x2001Fu);
    EXPECT_EQ(RegAccessMask({}), 0u);
}

TEST(PbRegIniFileLocation, IniFilesWithoutAFolderLieBesideTheExecutable) {
    const QString executableDir = QCoreApplication::applicationDirPath() + u'/';
    const QString executableName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    TPbRegIniFile storage;
    EXPECT_FALSE(storage.SectionExists("Look"));  // any operation resolves the location
    EXPECT_EQ(storage.Path(), executableDir + executableName + ".ini");

    // A file name without a folder is placed beside the executable too, and its extension is
    // replaced by .ini.
    storage.SetPath("look.cfg");
    EXPECT_FALSE(storage.ValueExists("Look", "Color"));
    EXPECT_EQ(storage.Path(), executableDir + "look.ini");
}

TEST(PbRegIniFileLocation, ASpecialFolderTakesTheDirectoryAndIsCreated) {
    TTemporaryHome home;
    TPbRegIniFile storage;
    storage.SetSpecialFolder(TPbSpecialFolder::sfUserAppDataRoaming);
    // The directories in the path are kept below the special folder. Neither Vendor nor App exists
    // yet, so the write has to create both.
    storage.SetPath("Vendor/App/look.cfg");
    storage.WriteString("Look", "Name", "value");
    EXPECT_EQ(storage.Path(), home.Path("config/Vendor/App/look.ini"));
    EXPECT_EQ(TMemIniFile(home.Path("config/Vendor/App/look.ini")).ReadString("Look", "Name", ""), "value");

    TPbRegIniFile unnamed;  // the executable's name in the folder
    unnamed.SetSpecialFolder(TPbSpecialFolder::sfUserAppDataLocal);
    EXPECT_FALSE(unnamed.SectionExists("Look"));
    EXPECT_EQ(unnamed.Path(), home.Path("data/") +
                                  QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini");
}

TEST(PbRegIniFileLocation, ARegistryKeyDefaultsToTheApplicationsTitle) {
    TTemporaryHome home;
    TPbRegIniFile storage;
    storage.SetPathType(TPbPathType::ptRegistry);
    storage.WriteInteger("Look", "Color", 7);
    EXPECT_EQ(storage.Path(), "\\Software\\Temp\\" + QCoreApplication::applicationName());
    TRegistry registry;
    // Opens the section as a subkey through a separate TRegistry, so the value is not taken from
    // the storage's own state.
    ASSERT_TRUE(registry.OpenKeyReadOnly(storage.Path() + "\\Look"));
    EXPECT_EQ(registry.ReadInteger("Color"), 7);
}

TEST(PbRegIniFileLocation, ChangingAPropertyMovesTheNextOperation) {
    TTemporaryHome home;
    TPbRegIniFile storage;
    storage.SetPath(home.Path("one.ini"));
    storage.WriteString("S", "Name", "first");
    storage.SetPath(home.Path("two.ini"));
    // The question already goes to two.ini. Asking must not create that file, which the last line
    // of the test confirms.
    EXPECT_FALSE(storage.ValueExists("S", "Name"));
    storage.SetPathType(TPbPathType::ptRegistry);
    storage.SetPath("\\Software\\Test");
    storage.WriteString("S", "Name", "third");
    EXPECT_EQ(storage.ReadSections(), QStringList({"S"}));
    EXPECT_TRUE(QFileInfo::exists(home.Path("one.ini")));
    EXPECT_FALSE(QFileInfo::exists(home.Path("two.ini")));
}

TEST(PbRegIniFileValues, IniWritesReachTheDiskInTheChosenEncoding) {
    TTemporaryHome home;
    TPbRegIniFile storage;
    storage.SetPath(home.Path("look.ini"));
    storage.WriteString("Look", "Name", "Grün");
    EXPECT_EQ(TTemporaryHome::FileBytes(home.Path("look.ini")), "[Look]\nName=Grün\n");

    storage.SetFileEncoding(TPbIniFileEncoding::feUnicode);
    storage.WriteString("Look", "Name", "Grün");  // unchanged value: the file is still recoded
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(TTemporaryHome::FileBytes(home.Path("look.ini")).startsWith("\xFF\xFE"));
    EXPECT_EQ(TMemIniFile(home.Path("look.ini")).ReadString("Look", "Name", ""), "Grün");

    // Removes the only key and then the section; the file on disk must follow both steps.
    storage.DeleteKey("Look", "Name");
    storage.EraseSection("Look");
    EXPECT_TRUE(TMemIniFile(home.Path("look.ini")).ReadSections().isEmpty());
}

TEST(PbRegIniFileValues, EveryKindOfValueRoundTripsOnBothBackends) {
    TTemporaryHome home;
    for (const TPbPathType type : {TPbPathType::ptIniFile, TPbPathType::ptRegistry}) {
        TPbRegIniFile storage;
        storage.SetPathType(type);
        storage.SetPath(type == TPbPathType::ptIniFile ? home.Path("all.ini") : QStringLiteral("\\Software\\All"));
        storage.WriteBool("V", "Bool", true);
        storage.WriteInteger("V", "Int", -5);
        storage.WriteString("V", "Text", "a b");
        // 0.25 here and 45000.5 below are exact in binary, so they can be compared for equality
        // after passing through text.
        storage.WriteFloat("V", "Float", 0.25);
        storage.WriteDateTime("V", "When", 45000.5);
        storage.WriteBinaryStream("V", "Bytes", QByteArray("\x01\xAB", 2));
        EXPECT_TRUE(storage.ReadBool("V", "Bool", false));
        EXPECT_EQ(storage.ReadInteger("V", "Int", 0), -5);
        EXPECT_EQ(storage.ReadString("V", "Text", ""), "a b");
        EXPECT_EQ(storage.ReadFloat("V", "Float", 0), 0.25);
        EXPECT_EQ(storage.ReadDateTime("V", "When", 0), 45000.5);
        EXPECT_EQ(storage.ReadBinaryStream("V", "Bytes"), QByteArray("\x01\xAB", 2));
        // Names come back in the order of writing on both backends, not sorted.
        EXPECT_EQ(storage.ReadSection("V"), QStringList({"Bool", "Int", "Text", "Float", "When", "Bytes"}));
        // Section names are matched without regard to case.
        EXPECT_TRUE(storage.SectionExists("v"));
        storage.DeleteKey("V", "Int");
        EXPECT_FALSE(storage.ValueExists("V", "Int"));
        storage.EraseSection("V");
        EXPECT_FALSE(storage.SectionExists("V"));
    }
}

TEST(PbRegIniFileValues, RegistrySectionValuesAreSortedAndTyped) {
    TTemporaryHome home;
    {
        // The block closes this registry object before the storage reads the same key.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\Look\\Values", true));
        registry.WriteBinaryData("blob", QByteArray("\x01\xAB", 2));
        registry.WriteInteger("Count", -3);
        registry.WriteExpandString("Path", "%HOME%");
        registry.WriteString("", "the default");
    }
    // A trailing backslash in the path must make no difference.
    for (const QString& path : {QStringLiteral("\\Software\\Look"), QStringLiteral("\\Software\\Look\\")}) {
        TPbRegIniFile storage;
        storage.SetPathType(TPbPathType::ptRegistry);
        storage.SetPath(path);
        // Sorting ignores case, so blob precedes Count. The nameless value comes first under the
        // name Default, each byte is written as two hex digits and a space, which leaves one at
        // the end, and %HOME% stays unexpanded.
        EXPECT_EQ(storage.ReadSectionValues("Values"),
                  QStringList({"Default=the default", "blob=01 AB ", "Count=-3", "Path=%HOME%"}));
        EXPECT_TRUE(storage.ReadSectionValues("Missing").isEmpty());
    }
}

TEST(PbRegIniFileValues, IniSectionValuesAreNameEqualsValueLines) {
    TTemporaryHome home;
    TPbRegIniFile storage;
    storage.SetPath(home.Path("look.ini"));
    storage.WriteInteger("Look", "Color", -16777211);
    storage.WriteBool("Look", "Flat", true);
    // Lines keep the order of writing, and a true value is stored as 1.
    EXPECT_EQ(storage.ReadSectionValues("Look"), QStringList({"Color=-16777211", "Flat=1"}));
}

}  // namespace
}  // namespace qv8
