// Where the user's keys go once a secondary window has closed, with the
// editor linked to the simulator, whose frame log is the judge. Keys are
// sent where the window system delivers them: to the window that has the
// keyboard (QGuiApplication::focusWindow), or to a window it still takes for
// the focused one after the program has hidden it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/PresetWindows.h"
#include "dialogs/TfmGate.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

// Public: the table's rows reach the editor through it.
class EditorKeyboard : public ::testing::Test {
public:
    void SetUp() override {
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_TRUE(simulator.Connect());
        ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible() && !windows.Process().isVisible(); }));
    }

    // The volume page's microphone limiter box, clicked as the user does.
    QLineEdit& LimiterBox() { return main.ControlAs<ValueBox>(QStringLiteral("cvdMicLimitBackup"))->Edit(); }
    void ClickLimiterBox() {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QLineEdit& box = LimiterBox();
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, box.mapTo(&main, box.rect().center()));
        ASSERT_EQ(QApplication::focusWidget(), &box);
    }
    // A value typed over the box's text and Enter, into the given window.
    static void TypeLimit(QWindow* window, int value) {
        ASSERT_NE(window, nullptr) << "no window has the keyboard";
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar digit : QString::number(value)) QTest::keyClick(window, digit.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
    }
    // Waits for the microphone limiter frame carrying value; no preset was
    // named or stored meanwhile.
    void ExpectOnlyLimit(int value, const std::string& how) {
        const Bytes limit = LCmd(CM_MCS_LIMIT(1, 0, static_cast<std::uint8_t>(value))).ToBytes(kFramed);
        EXPECT_TRUE(RunLoopUntil([&] {
            const auto frames = test::FramesOf(device, Code::Limit);
            return !frames.empty() && frames.back() == limit;
        })) << how;
        EXPECT_TRUE(test::FramesOf(device, Code::PresetName).empty()) << how;
        EXPECT_TRUE(test::FramesOf(device, Code::StoreSlot).empty()) << how;
        EXPECT_EQ(main.UnitControl().GetLimit(0), value) << how;
    }
    // Once the device has the operation's command and the progress window
    // has closed, the log starts again.
    void AwaitStepsDone(std::uint8_t code) {
        ASSERT_TRUE(RunLoopUntil([&] { return !test::FramesOf(device, code).empty() && !windows.Process().isVisible(); }));
        device.ClearLog();
    }
    // A click as the user makes it: through the window, once it is the
    // active one, so that modality and focus apply.
    // The first click outside the main window notes where the main window's
    // focus was: where it is to come back.
    void ClickIn(QWidget& window, const QWidget& target, QPoint at) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
        if (&window != &main && FMainFocus.isNull()) FMainFocus = main.focusWidget();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, target.mapTo(&window, at));
    }
    void Press(QWidget& window, const char* button) {
        const auto* pressed = window.findChild<TPbBmpButton*>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr) << button;
        ClickIn(window, *pressed, pressed->rect().center());
    }
    // The store or recall button, a row of its list (counted from 1), a
    // button of the name window.
    void ChooseSlot(const char* listButton, TfmPresetList& list, int row, const char* nameButton) {
        Press(main, listButton);
        const auto* grid = list.findChild<QTableWidget*>();
        ASSERT_NE(grid, nullptr);
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        ClickIn(list, *grid->viewport(), cell.center());
        Press(windows.NameWindow(), nameButton);
    }

    sim::SimDevice device;
    TfmMain main;
    QPointer<QWidget> FMainFocus;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

// The sequences after which the main window took no key: each ends with the
// main window active with its focus where it was (the limiter box, or the
// store or recall button the user clicked), and a value then typed into the
// limiter box reaching the device.
TEST_F(EditorKeyboard, AfterEachSecondaryWindowClosesTypingIntoTheLimiterBoxReachesTheDevice) {
    struct Sequence {
        const char* name;
        std::function<void(EditorKeyboard&)> run;
    };
    const Sequence sequences[] = {
        {"Mic Gate, minimised with the main window, closed by its close button",
         [](EditorKeyboard& t) {
             t.main.ControlAs<QAction>(QStringLiteral("MicGate"))->trigger();
             TfmGate& gate = t.windows.Gate();
             ASSERT_TRUE(RunLoopUntil([&] { return gate.isActiveWindow(); }));
             t.main.setWindowState(Qt::WindowMinimized);
             gate.setWindowState(Qt::WindowMinimized);
             QApplication::processEvents();
             QCloseEvent request;
             QCoreApplication::sendEvent(gate.windowHandle(), &request);
             ASSERT_FALSE(gate.isVisible());
         }},
        {"Recall, a slot, OK",
         [](EditorKeyboard& t) {
             t.ChooseSlot("bRecall", t.windows.RecallList(), 2, "btnOK");
             t.AwaitStepsDone(Code::RecallSlot);
         }},
        {"Store, a slot, OK",
         [](EditorKeyboard& t) {
             t.ChooseSlot("bStore", t.windows.StoreList(), 3, "btnOK");
             t.AwaitStepsDone(Code::StoreSlot);
         }},
        {"Store, a slot, Cancel, the list's Cancel",
         [](EditorKeyboard& t) {
             t.ChooseSlot("bStore", t.windows.StoreList(), 5, "bnCancel");
             t.Press(t.windows.StoreList(), "bnCancel");
         }},
    };
    int value = 71;
    for (const Sequence& sequence : sequences) {
        ClickLimiterBox();
        device.ClearLog();
        FMainFocus = nullptr;
        sequence.run(*this);
        ASSERT_TRUE(RunLoopUntil([&] { return main.isActiveWindow(); })) << sequence.name;
        EXPECT_FALSE(main.isMinimized()) << sequence.name;
        QWidget* const focusWas = FMainFocus.isNull() ? &LimiterBox() : FMainFocus.data();
        ASSERT_EQ(QApplication::focusWidget(), focusWas) << sequence.name << ": the focus is where it was";
        ClickLimiterBox();
        TypeLimit(QGuiApplication::focusWindow(), value);
        ExpectOnlyLimit(value, sequence.name);
        ++value;
    }
}

// The name window, hidden by its Cancel, may still be taken for the focused
// window by the window system for a moment: the keys it delivers there reach
// the limiter box the user clicked, never the hidden name field, whose Enter
// would name and store a preset.
TEST_F(EditorKeyboard, KeysDeliveredToTheHiddenNameWindowNeverNameOrStoreAPreset) {
    ClickLimiterBox();
    ChooseSlot("bStore", windows.StoreList(), 5, "bnCancel");
    Press(windows.StoreList(), "bnCancel");
    ClickLimiterBox();
    QWindow* nameWindow = windows.NameWindow().windowHandle();
    const QString name = windows.NameWindow().Field()->text();
    device.ClearLog();

    TypeLimit(nameWindow, 85);
    ExpectOnlyLimit(85, "typed while the name window was hidden");
    EXPECT_EQ(windows.NameWindow().Field()->text(), name);
    EXPECT_FALSE(windows.NameWindow().isVisible());
    EXPECT_TRUE(RunLoopUntil([&] { return main.isActiveWindow(); }));
}

}  // namespace
}  // namespace qv8
