/*
 * Triggers the main menu's actions by name and checks what follows in the unit model, the pages,
 * the message window and on disk. No device is connected, so items that need one must stop at a
 * request to connect. A scripted runner stands in for the file dialogs: a test puts a path in
 * answers before choosing Open or Save and finds the names of the requested dialogs in asked.
 * Refusals and file errors appear in one information window, which a looping test closes before
 * its next case.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptedFileDialogs.h"
#include "controls/Plot.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmTestSignal.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"

namespace qv8 {
namespace {

using test::ScriptedFileDialogs;

Bytes ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps carriage returns and line feeds as they are on disk. A file that cannot be
    // opened gives empty bytes, which the size check in the caller catches.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The editor without a device, its file dialogs answered by the test.
class MainMenu : public ::testing::Test {
protected:
    void SetUp() override { main.SetFileDialogRunner(&dialogs); }

    QAction* Item(const char* name) { return main.ControlAs<QAction>(QString::fromLatin1(name)); }
    // Triggers the action directly rather than through a click, so items hidden in the menu, such
    // as Tone, can be chosen too.
    void Choose(const char* name) { Item(name)->trigger(); }
    QString Text(const char* key) { return main.GetText(QString::fromLatin1(key)); }
    // Empty while the information window is hidden, so a text left from an earlier message does
    // not count as a new one.
    QString Message() { return windows.Information().isVisible() ? windows.Information().Message() : QString(); }
    void CloseMessage() { windows.Information().close(); }
    int Slider(const char* name) {
        return main.ControlAs<gdiplus::TGpTrackBar>(QString::fromLatin1(name))->Position();
    }
    QString PathOf(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    std::filesystem::path FsPath(const char* name) { return PathOf(name).toStdString(); }

    TfmMain main;
    EditorWindows windows{main};
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(MainMenu, ItemsStartVisibleHiddenAndCheckedAsTheMenuIsLaidOut) {
    struct Case {
        const char* item;
        bool visible;
        bool checked;
        // The number stored as the action's data; an item without data also reads 0. For Forget
        // and U01 it is the working status they set, 1 and 2.
        int tag;
    };
    const Case cases[] = {
        {"FactoryDefault", true, false, 0}, {"ConnectHelp", false, false, 0}, {"UnitIpAddrChange", false, false, 0},
        {"Memorize", true, true, 0},        {"Forget", true, false, 1},       {"U01", true, false, 2},
        {"Effect5", true, false, 5},        {"ChineseTraditional", false, false, 1}, {"Block", false, false, 0},
        {"MemoShow", false, false, 0},      {"HidData", false, false, 0},     {"Tone", false, false, 0},
        {"EchoFbEq1", false, false, 0},     {"MicGate", true, false, 0},      {"About", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Item(c.item)->isVisible(), c.visible);
        EXPECT_EQ(Item(c.item)->isChecked(), c.checked);
        EXPECT_EQ(Item(c.item)->data().toInt(), c.tag);
    }
    // A submenu shows or hides through the action that represents it in its parent menu, so that
    // action is asked rather than the menu.
    EXPECT_FALSE(main.ControlAs<QMenu>(QStringLiteral("NetworkSetup"))->menuAction()->isVisible());
}

TEST_F(MainMenu, FactoryDefaultWithoutALinkAsksToConnectFirstAndStartsNothing) {
    // The message is compared with a fixed English text, and the editor starts in Chinese.
    Choose("English");
    Choose("FactoryDefault");
    EXPECT_EQ(Message(), QStringLiteral("You Must Connect First !!"));
    EXPECT_FALSE(windows.Factory().isVisible());
    EXPECT_EQ(main.StepState(), StepState::Idle);
}

TEST_F(MainMenu, AWorkingStatusItemIsTheOnlyOneCheckedAndStaysCheckedWhenChosenAgain) {
    // The second round chooses an item that is already checked. A checkable action on its own
    // would toggle off there.
    for (int round = 0; round < 2; ++round) {
        Choose("Forget");
        EXPECT_FALSE(Item("Memorize")->isChecked());
        EXPECT_TRUE(Item("Forget")->isChecked());
        EXPECT_FALSE(Item("U01")->isChecked());
        EXPECT_EQ(main.UnitControl().GetWorkingStatus(), 1);
    }
    EXPECT_EQ(main.ControlAs<TLabel>(QStringLiteral("lbWorkingStatus"))->Caption(),
              Text("SID_WORK_STATUS") + QStringLiteral(" : ") + Text("SID_FORGET"));
    Choose("U01");
    EXPECT_FALSE(Item("Forget")->isChecked());
    EXPECT_TRUE(Item("U01")->isChecked());
    EXPECT_EQ(main.UnitControl().GetWorkingStatus(), 2);
}

TEST_F(MainMenu, AnEffectTemplateChangesTheModelAndTheEffectPageWithoutADevice) {
    // The echo gain must start away from 0, or the 0 expected after the template would prove
    // nothing.
    ASSERT_EQ(main.UnitControl().GetEchoGain(), 75);
    Choose("Effect3");
    EXPECT_EQ(main.UnitControl().GetEchoGain(), 0);
    EXPECT_EQ(main.UnitControl().GetRvb(), 28);
    EXPECT_EQ(main.UnitControl().GetRvbPreDelay(), 7);
    EXPECT_EQ(Slider("isEchoGain"), 0);
    EXPECT_EQ(Slider("isRvbGain"), 28);
    EXPECT_EQ(Slider("isRvbPreDelay"), 7);
    EXPECT_FALSE(main.NoSend());
}

TEST_F(MainMenu, ReferenceWindowsShowTheEditionOfTheLanguage) {
    struct Case {
        const char* language;
        bool english;
    };
    // This local type hides the fixture's Item() inside the test, so the menu is reached through
    // Choose() here.
    struct Item {
        const char* item;
        DocumentKind kind;
    };
    const Item items[] = {{"InfraredCode", DocumentKind::InfraredCode},
                          {"Rs232Code", DocumentKind::Rs232Code},
                          {"WorkingStatusHelp", DocumentKind::WorkingStatus}};
    // Traditional Chinese, reachable only by code, gets the Chinese edition.
    for (const Case& c : {Case{"English", true}, Case{"ChineseSimplified", false}, Case{"ChineseTraditional", false}}) {
        Choose(c.language);
        for (const Item& item : items) {
            SCOPED_TRACE(std::string(c.language) + " " + item.item);
            Choose(item.item);
            // The window is picked by kind and edition. Both Chinese languages pass false and
            // therefore share one window.
            TfmDocument& shown = windows.Document(item.kind, c.english);
            EXPECT_TRUE(shown.isVisible());
            EXPECT_TRUE(shown.isModal());
            EXPECT_FALSE(windows.Document(item.kind, !c.english).isVisible());
            EXPECT_EQ(shown.windowTitle(), Text(shown.Spec().captionKey));
            // Closed so that the next language starts afresh: Traditional Chinese reuses the
            // Simplified Chinese window, which would otherwise still be visible and pass without
            // being opened.
            shown.close();
        }
    }
}

TEST_F(MainMenu, ItemsShowTheirWindowsModalOrNot) {
    struct Case {
        const char* item;
        QWidget* window;
        bool modal;
    };
    const Case cases[] = {
        {"Exit", &windows.Exit(), true},
        {"LockSetup", &windows.LockSetup(), true},
        {"About", &windows.About(), true},
        {"Tone", &windows.TestSignal(), true},  // hidden: reached only by code
        {"HidData", &windows.Traffic(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(c.item);
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_EQ(c.window->isModal(), c.modal);
        // Hidden before the next item is chosen, so that a modal window does not stay up over the
        // following cases.
        c.window->hide();
    }
}

// --- Preset files

TEST_F(MainMenu, SaveWritesAPresetFileThatOpensAgainToTheSameModelAndPages) {
    LUnitControl& model = main.UnitControl();
    // Three values are moved off their defaults so that a load that does nothing can be told from
    // a real one. The gain of 37 returns as the isGainInB slider, and the band as filter 0 of plot
    // 1.
    model.SetGain(1, 37, 0);
    model.SetPeqBand(1, 0, BandSlot{180, 150, 30, 0}, false);
    model.SetDelay(3, 240);
    // The upper-case extension is deliberate input: the file is read back below as vocal.prs.
    dialogs.answers = {PathOf("vocal.PRS")};
    Choose("Save");
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("sdSavePreset")});
    const Bytes saved = ReadFile(FsPath("vocal.prs"));
    // Fatal on a mismatch, because the lines below index into the bytes and a missing file would
    // give none.
    ASSERT_EQ(saved.size(), kPresetFileSize) << "written under the name with the lower-case extension";
    EXPECT_TRUE(std::equal(kFileMarker.begin(), kFileMarker.end(), saved.begin()));
    // Bytes 431 and 432 hold a carriage return and a line feed.
    EXPECT_EQ(saved[431], 0x0D);
    EXPECT_EQ(saved[432], 0x0A);

    // Resetting the model does not by itself prove anything about the pages, so they are refreshed
    // as well. The assertion that follows confirms that the slider has left 37 before the file is
    // opened.
    main.ResetModelToDefaults();
    main.RefreshAllControls();
    ASSERT_NE(Slider("isGainInB"), 37);
    dialogs.answers = {PathOf("vocal.prs")};
    Choose("Open");
    // Encoding the loaded model again compares everything the file format stores, not just the
    // three values set above.
    EXPECT_EQ(EncodePresetFile(main.UnitControl()), saved) << "the model is the one saved";
    EXPECT_EQ(Slider("isGainInB"), 37) << "the pages are refreshed";
    EXPECT_NEAR(main.PlotAt(1).Filter(0)->Gain, 6.0, 1e-9) << "the music curve follows the loaded band";
    EXPECT_FALSE(windows.Process().isVisible()) << "nothing went to a device, so nothing waits";
    EXPECT_EQ(main.Replies().PresetFileMark(), 0) << "nor would a later connection's first meter reply";
    EXPECT_TRUE(Message().isEmpty());
}

TEST_F(MainMenu, APresetFileOfTheWrongSizeOrMarkerIsRefusedAndChangesNothing) {
    main.UnitControl().SetGain(1, 37, 0);
    main.RefreshAllControls();
    Bytes good = EncodePresetFile(main.UnitControl());
    // The offset comes to 165. It is changed before the bad files are copied from these bytes, so
    // they carry 90 as well: a file wrongly accepted would move the slider from 37 to 90.
    good[16 + 87 + 62] = 90;  // the music volume in the file: taken, it would show
    Bytes wrongMarker = good;
    // The length stays right, so this file can be refused for its marker alone.
    wrongMarker[5] = 'X';
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // One byte too few and one too many test both sides of the exact size.
    const Case cases[] = {
        {"short.prs", Bytes(good.begin(), good.end() - 1)},
        {"long.prs", [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
        {"marker.prs", wrongMarker},
    };
    auto* panel = main.ControlAs<TMyPEQGain>(QStringLiteral("peqPeqInA"));
    // A band is selected beforehand so that a refused file that still resets the panel is noticed.
    panel->SetNowIndex(3);
    const Image before = main.UnitControl().GetImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(FsPath(c.name), c.bytes);
        dialogs.answers = {PathOf(c.name)};
        Choose("Open");
        EXPECT_EQ(Message(), Text("SID_INFO_ERROR_FILE"));
        // Without this, the message of one case would still be up and satisfy the check of the
        // next.
        CloseMessage();
        EXPECT_EQ(main.UnitControl().GetImage(), before);
        EXPECT_EQ(Slider("isGainInB"), 37);
        EXPECT_EQ(panel->GetNowIndex(), 3) << "the selected band stays";
    }
}

TEST_F(MainMenu, FilesThatCannotBeReadOrWrittenAreReportedWithTheSystemsText) {
    // The two paths fail in different ways: the first names no file, the second is a folder.
    for (const QString& path : {PathOf("missing.prs"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.answers = {path};
        Choose("Open");
        // Just the prefix is compared, as the rest is the system's own wording and varies with
        // platform and language.
        EXPECT_TRUE(Message().startsWith(QStringLiteral("READ ERROR: "))) << Message().toStdString();
        CloseMessage();
    }

    // The parent folder does not exist, so the file cannot be created. Saving must report that and
    // not make the folder.
    dialogs.answers = {PathOf("no-such-folder/x.prs")};
    Choose("Save");
    EXPECT_TRUE(Message().startsWith(QStringLiteral("WRITE ERROR: "))) << Message().toStdString();
    EXPECT_FALSE(std::filesystem::exists(FsPath("no-such-folder")));
}

TEST_F(MainMenu, CancelledFileDialogsChangeNothing) {
    // No answers are scripted in this test, which makes the runner report both dialogs as
    // cancelled.
    const Image before = main.UnitControl().GetImage();
    Choose("Open");
    Choose("Save");
    EXPECT_EQ(dialogs.asked, (QStringList{QStringLiteral("odOpenPreset"), QStringLiteral("sdSavePreset")}));
    EXPECT_EQ(main.UnitControl().GetImage(), before);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(Message().isEmpty());
}

TEST_F(MainMenu, UnitFilesWithoutALinkAskToConnectFirstAndOpenNoDialog) {
    for (const char* item : {"Upload", "Download"}) {
        SCOPED_TRACE(item);
        Choose(item);
        EXPECT_EQ(Message(), Text("SID_INFO_CON_FIRST"));
        CloseMessage();
    }
    // Checked after both items, so neither Upload nor Download may have asked for a file before
    // finding that there is no link.
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

// Pictures of the menu bar and its File and Help menus in both languages,
// for a person to look at.
TEST_F(MainMenu, Screenshots) {
    main.show();
    // The folder is a string macro supplied by the build, joined to the slash at compile time. It
    // must exist already, as saving a picture does not create it.
    const QString folder = QStringLiteral(QV8_SCREENSHOT_DIR "/");
    for (const char* language : {"ChineseSimplified", "English"}) {
        Choose(language);
        // Lets the pending layout and paint events of the language change run before the picture
        // is taken.
        QApplication::processEvents();
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language) + QStringLiteral(".png");
        // What is checked is that the picture could be written; its content is left to the viewer.
        EXPECT_TRUE(main.menuBar()->grab().save(folder + QStringLiteral("menu-bar") + suffix));
        for (const char* name : {"File", "WorkingStatus", "Help"}) {
            auto* menu = main.ControlAs<QMenu>(QString::fromLatin1(name));
            // popup() returns at once, whereas exec() would wait for a choice and block the test.
            menu->popup(main.mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("menu-") + QString::fromLatin1(name) + suffix));
            menu->hide();
        }
    }
}

}  // namespace
}  // namespace qv8
