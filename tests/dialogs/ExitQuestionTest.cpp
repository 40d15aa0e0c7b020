// "Are you sure to quit ?" as the user meets it, through the windows: File >
// Exit asks it modally; the title bar's close button asks it while the main
// window goes on working. Linked to the simulator, whose frame log shows
// what reached the device.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmNetwork.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

// A click where the user makes it: through the window that shows target.
void ClickThroughWindow(QWidget& target, QPoint at) {
    QWidget* window = target.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, target.mapTo(window, at));
}

// The window manager's close request, as the title bar's close button sends it.
void PressCloseButton(TfmMain& main) {
    QCloseEvent request;
    QCoreApplication::sendEvent(main.windowHandle(), &request);
}

// File, then Exit, clicked in the menu bar and its menu.
void ChooseFileExit(TfmMain& main) {
    auto* file = main.ControlAs<QMenu>(QStringLiteral("File"));
    ClickThroughWindow(*main.menuBar(), main.menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(RunLoopUntil([&] { return file->isVisible(); }));
    ClickThroughWindow(*file, file->actionGeometry(main.ControlAs<QAction>(QStringLiteral("Exit"))).center());
}

struct Opening {
    const char* name;
    std::function<void(TfmMain&)> open;
    bool modal;
};

void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

const Opening kOpenings[] = {
    {"FileExit", ChooseFileExit, true},
    {"CloseButton", PressCloseButton, false},
};

class ExitQuestion : public ::testing::TestWithParam<Opening> {
protected:
    void SetUp() override {
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // Opens the question and checks it is up, modal or not as its path asks.
    void Ask() {
        GetParam().open(main);
        ASSERT_TRUE(RunLoopUntil([&] { return windows.Exit().isVisible(); }));
        EXPECT_EQ(windows.Exit().isModal(), GetParam().modal);
        EXPECT_EQ(QApplication::activeModalWidget(), GetParam().modal ? &windows.Exit() : nullptr);
    }
    void Press(const char* button) {
        auto* pressed = windows.Exit().findChild<TPbBmpButton*>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr) << button;
        ClickThroughWindow(*pressed, pressed->rect().center());
    }
    // The volume page's music volume slider, which the user drags and steps.
    TrackBar& Slider() { return *main.ControlAs<TrackBar>(QStringLiteral("isGainBackupInB")); }
    static Bytes MusicVolumeFrame(int volume) {
        return LCmd(CM_MCS_GAIN(1, 1, static_cast<std::uint16_t>(volume), 0)).ToBytes(kFramed);
    }
    // Waits until the device's last music volume is the slider's value.
    bool DeviceFollowsSlider() {
        return RunLoopUntil([&] {
            const std::vector<Bytes> frames = test::FramesOf(device, Code::Gain);
            return !frames.empty() && frames.back() == MusicVolumeFrame(Slider().Position());
        });
    }

    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

// While the question is up the user turns to the main window: clicks it
// (the window manager activates it), drags the slider and presses Up. The
// modal question keeps all of it from the main window; the other lets the
// main window work and reach the device. Esc then answers "no": the main
// window has the keyboard with its focus where it was, and each Up steps
// the slider once on the device.
TEST_P(ExitQuestion, EscKeepsTheProgramAndTheMainWindowTakesInputUnlessTheQuestionIsModal) {
    ASSERT_TRUE(simulator.Connect());
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    Slider().setFocus();
    const int start = Slider().Position();
    Ask();
    device.ClearLog();

    QWindow* window = main.windowHandle();
    main.activateWindow();
    if (!GetParam().modal) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    const QPoint grab = Slider().mapTo(&main, Slider().GetThumbRect().ToQRect().center());
    QTest::mouseMove(window, grab);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grab);
    for (int step = 1; step <= 8; ++step) QTest::mouseMove(window, grab - QPoint(0, 6 * step));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grab - QPoint(0, 48));
    const int dragged = Slider().Position();
    QTest::keyClick(window, Qt::Key_Up);
    if (GetParam().modal) {
        EXPECT_EQ(Slider().Position(), start);
    } else {
        EXPECT_GT(dragged, start + 10) << "the thumb follows the pointer up";
        EXPECT_EQ(std::abs(Slider().Position() - dragged), 1) << "Up steps it";
        EXPECT_TRUE(DeviceFollowsSlider());
    }
    EXPECT_TRUE(windows.Exit().isVisible()) << "the question waits for its answer";

    windows.Exit().activateWindow();  // the user clicks the question
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.Exit()));
    QTest::keyClick(windows.Exit().windowHandle(), Qt::Key_Escape);
    ASSERT_FALSE(windows.Exit().isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return main.isActiveWindow(); }));
    ASSERT_EQ(QApplication::focusWidget(), &Slider());
    // Up, where the window system sends it: to the main window, and to the
    // hidden question it may still take for the focused window.
    for (QWindow* target : {QGuiApplication::focusWindow(), windows.Exit().windowHandle()}) {
        const int before = Slider().Position();
        device.ClearLog();
        QTest::keyClick(target, Qt::Key_Up);
        ASSERT_TRUE(RunLoopUntil([&] { return !test::FramesOf(device, Code::Gain).empty(); }));
        EXPECT_EQ(std::abs(Slider().Position() - before), 1);
        EXPECT_EQ(test::FramesOf(device, Code::Gain), std::vector<Bytes>{MusicVolumeFrame(Slider().Position())});
    }
    EXPECT_FALSE(windows.Exit().isVisible());
    EXPECT_FALSE(main.ExitConfirmed());
    EXPECT_TRUE(main.isVisible());
}

// OK, clicked in the question, ends the program whichever way it was asked.
TEST_P(ExitQuestion, OkClosesTheMainWindow) {
    Ask();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.Exit()));
    Press("btnOK");
    EXPECT_TRUE(main.ExitConfirmed());
    EXPECT_FALSE(windows.Exit().isVisible());
    EXPECT_FALSE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Paths, ExitQuestion, ::testing::ValuesIn(kOpenings),
                         [](const ::testing::TestParamInfo<Opening>& row) { return std::string(row.param.name); });

// Asked by the close button and then by File > Exit, the question is up once,
// modal now; the close button asking again leaves it modal.
TEST(ExitQuestionAskedTwice, FileExitMakesTheOpenQuestionModal) {
    test::PortList noPorts;
    TfmMain main;
    main.SetPortLister(&noPorts);
    main.ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
    EditorWindows windows{main};
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    PressCloseButton(main);
    ASSERT_TRUE(windows.Exit().isVisible());
    ASSERT_FALSE(windows.Exit().isModal());

    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ChooseFileExit(main);
    ASSERT_TRUE(RunLoopUntil([&] { return QApplication::activeModalWidget() == &windows.Exit(); }));
    EXPECT_TRUE(windows.Exit().isVisible());

    PressCloseButton(main);
    EXPECT_EQ(QApplication::activeModalWidget(), &windows.Exit());
    EXPECT_TRUE(main.isVisible());
    windows.Exit().PressCancel();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qv8
