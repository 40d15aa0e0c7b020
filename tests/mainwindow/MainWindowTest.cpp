/*
 * Starts the whole editor inside the test process and checks the state its main window comes up
 * in; the tests without the fixture check the window's static helpers and the text tables. The
 * fixture runs a fresh start-up for each test and reaches controls by name through the window.
 * That start-up arms a connect timer which cannot fire until events are processed, so one test
 * reads it still armed and another runs the event loop until it stops.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <climits>
#include <memory>

#include "app/EditorStartup.h"
#include "controls/LMyFFTDraw.h"
#include "controls/LProgressBar.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/ControlTag.h"
#include "qv8/platform/Registry.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "texts/TextTables.h"

namespace qv8 {
namespace {

// A start-up of the program in this process, with its single-copy lock in a
// folder of its own.
class StartedEditor : public ::testing::Test {
protected:
    // The runtime folder goes into the environment before Start, because the single-copy lock is
    // placed by it; set afterwards, it would come too late for the lock. A failed ASSERT here
    // keeps the test body from running, so Window() is not called without a started program.
    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
        FSinceStart.start();
        FStartup = std::make_unique<EditorStartup>(*qApp);
        ASSERT_TRUE(FStartup->Start([this](TfmMain& window) { FSplashSawHiddenWindow = !window.isVisible(); }));
        // No events are processed here: on a loaded machine the start-up
        // alone can outlast the connect timer's two seconds, and the timer
        // would then fire before a test could see it armed.
    }
    TfmMain& Window() { return *FStartup->MainWindow(); }
    // Throws for a missing control, since a fatal assertion cannot stand in a function that
    // returns a value; GoogleTest reports the exception as a failure of the running test.
    template <typename T>
    T& Get(const char* name) {
        T* control = Window().ControlAs<T>(QString::fromLatin1(name));
        if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }

    // Declared before FStartup and so destroyed after it: the folder is still there while the
    // program shuts down.
    QTemporaryDir FRuntime;
    QElapsedTimer FSinceStart;  // from before the start-up, which arms the connect timer
    std::unique_ptr<EditorStartup> FStartup;
    bool FSplashSawHiddenWindow = false;
};

TEST_F(StartedEditor, StartsOnTheVolumePageInSimplifiedChineseWithNothingSentAndTheConnectTimerArmed) {
    TfmMain& window = Window();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("QV-8 Digital Karaoke Editor V1.0"));
    EXPECT_TRUE(TRegistry::RootFolder(HKEY_CURRENT_USER).endsWith(u"/qv8-editor/registry/HKEY_CURRENT_USER"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MORVELA QV-8 Digital Karaoke Editor V1.0"));
    EXPECT_EQ(window.property("Hint").toString(), QStringLiteral("MORVELA QV-8 Digital Karaoke Editor"));
    EXPECT_TRUE(window.toolTip().isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(FSplashSawHiddenWindow);
    EXPECT_EQ(window.size(), QSize(1125, 725));

    EXPECT_EQ(window.Page(), 6);
    for (const char* page : {"InA", "InB", "Out1", "Out2", "Out3", "Out4"}) {
        EXPECT_FALSE(Get<QWidget>(("grpFft" + std::string(page)).c_str()).isVisible()) << page;
        EXPECT_FALSE(Get<QWidget>(("grpParam" + std::string(page)).c_str()).isVisible()) << page;
    }
    EXPECT_TRUE(Get<QWidget>("grpFftGain").isVisible());
    EXPECT_TRUE(Get<QWidget>("grpParamGain").isVisible());
    EXPECT_TRUE(Get<TPbBmpButton>("bmbMenuGain").Down());
    EXPECT_EQ(Get<TLabel>("lbPstNum").Caption(), QStringLiteral("F01"));

    EXPECT_EQ(window.Language(), QStringLiteral("ChineseGB"));
    EXPECT_TRUE(Get<QAction>("ChineseSimplified").isChecked());
    EXPECT_FALSE(Get<QAction>("English").isChecked());
    EXPECT_FALSE(Get<QAction>("ChineseTraditional").isChecked());
    EXPECT_EQ(Get<TPbBmpButton>("bmbMenuGain").Caption(), QStringLiteral("音量控制"));
    EXPECT_EQ(Get<QMenu>("File").title(), QStringLiteral("文件"));

    EXPECT_FALSE(window.NoSend());
    EXPECT_FALSE(window.SendPath().AnyTransport());
    EXPECT_EQ(window.LastCmd().Command(), 0);
    EXPECT_TRUE(window.LastCmd().Payload().empty());
    EXPECT_EQ(window.WatchdogLimit(), 5);
    EXPECT_EQ(window.DragHandle(), -1);
    EXPECT_EQ(window.DeviceId(), 0);

    auto& connect = Get<TTimer>("tmStartConnect");
    EXPECT_TRUE(connect.Enabled());
    EXPECT_EQ(connect.Interval(), 2000);
    EXPECT_FALSE(Get<QMenu>("NetworkSetup").menuAction()->isVisible());
    EXPECT_TRUE(Get<QAction>("FactoryDefault").isVisible());
}

TEST_F(StartedEditor, TheConnectTimerFiresOnceAndStops) {
    // Timed from before the start-up: a start-up slowed by a loaded machine
    // eats into the two seconds, so the test's own start says nothing.
    auto& connect = Get<TTimer>("tmStartConnect");
    // Caps the wait at 30 seconds, so a timer that never stops fails the test instead of hanging
    // it.
    QElapsedTimer waited;
    waited.start();
    while (connect.Enabled() && waited.elapsed() < 30000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(connect.Enabled());
    // The interval is 2000 ms; a bound of 1500 leaves room for a timer that fires somewhat early,
    // yet still fails if it fired at once.
    EXPECT_GE(FSinceStart.elapsed(), 1500);
}

TEST_F(StartedEditor, TextsAreLookedUpInTheCurrentLanguageWhateverTheKeysCase) {
    EXPECT_EQ(Window().GetText(QStringLiteral("SID_EXIT")), QStringLiteral("离开"));
    EXPECT_EQ(Window().GetText(QStringLiteral("sid_exit")), QStringLiteral("离开"));
    // An unknown key comes back unchanged, so a missing text shows as its key and not as a blank.
    EXPECT_EQ(Window().GetText(QStringLiteral("SID_NOT_A_KEY")), QStringLiteral("SID_NOT_A_KEY"));
    // "&&" in a label's text shows one ampersand.
    EXPECT_EQ(Get<TLabel>("lbAllMute").Caption(), Window().GetText(QStringLiteral("SID_MIC_MUSIC")).replace(
                                                        QStringLiteral("&&"), QStringLiteral("&")));
}

TEST(MainWindowTexts, EveryKeyTheWindowLooksUpStandsInTheEnglishAndSimplifiedTables) {
    // GetText can hand back a key it does not know, so a key absent from a table could appear raw
    // in the window; the loop names each such key.
    const TextTables tables;
    for (const QString& key : TfmMain::TextKeys()) {
        EXPECT_TRUE(tables.Table(Language::English).Contains(key)) << key.toStdString();
        EXPECT_TRUE(tables.Table(Language::ChineseGB).Contains(key)) << key.toStdString();
    }
}

TEST(MainWindowCodePage, NamesGoToTheDeviceInGbkAndFileNamesStayNative) {
    // Each of the two Chinese characters takes two bytes in GBK and the letter one, five in all.
    // The literal is split before the A because A is a hex digit and would otherwise be read as
    // part of the last escape.
    EXPECT_EQ(TfmMain::WideToAnsi(QStringLiteral("预设A")), std::string("\xD4\xA4\xC9\xE8" "A"));
    EXPECT_EQ(TfmMain::WideToAnsi(QString()), std::string());
    const QString path = QStringLiteral("/home/user/预设/歌厅.prs");
    EXPECT_EQ(TfmMain::NativeFileName(path), path.toUtf8().toStdString());
}

}  // namespace
}  // namespace qv8
