// The paths a person takes every day, driven as a person drives them: mouse
// clicks and keys go in through the windows (QTest's functions that take the
// QWindow), so Qt applies modality, focus and stacking as for real input.
// The device simulator on a pseudo-terminal stands in for the device; each
// test checks the frames it received and what the windows show.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../mainwindow/EventLoopWait.h"
#include "../mainwindow/WaitGivenUpCheck.h"
#include "../support/ConnectTestSupport.h"
#include "controls/TMyPEQGain.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/PresetWindows.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "links/LComm.h"
#include "links/LinkSendPath.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"
#include "qv8/platform/CaptionFit.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "sim/PtyServer.h"
#include "sim/SimMeterMotion.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::ConnectWire;
using test::FramesOf;
using test::Received;
using test::RunLoopFor;
using test::RunLoopUntil;

// --- Input as the window system delivers it.

// A left click in the middle of control (or at a point of it), sent to the
// window that holds it.
void Click(QWidget& control, std::optional<QPoint> at = std::nullopt) {
    QWidget* top = control.window();
    ASSERT_NE(top->windowHandle(), nullptr) << top->objectName().toStdString() << " is not shown";
    // A click activates its window, as the window manager does.
    if (!top->isActiveWindow()) {
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
    const QPoint where = control.mapTo(top, at.value_or(control.rect().center()));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, where);
}

void ClickRow(QTableWidget& grid, int row) {
    Click(*grid.viewport(), grid.visualItemRect(grid.item(row, 1)).center());
}

// A key as the keyboard sends it: to the window that has the focus.
void PressWhereTheFocusIs(Qt::Key key) {
    QWindow* focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// A click on a window that a modal window blocks, which a window manager
// activates all the same.
void ClickBlocked(QWidget& window) {
    window.activateWindow();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, window.rect().center());
}

void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(window.windowHandle(), nullptr);
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void Type(QWidget& window, const char* text) {
    ASSERT_NE(window.windowHandle(), nullptr);
    for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(window.windowHandle(), *c);
}

// Whether a one-line edit shows its whole text: a text wider than the
// edit's text area is scrolled, its first or last characters cut off.
bool ShowsWholeText(const QLineEdit& edit) {
    constexpr int kLineEditMargin = 2;  // the edit's own margin on each side
    const QMargins margins = edit.textMargins();
    const int area = edit.contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin;
    return edit.fontMetrics().horizontalAdvance(edit.text()) + 1 <= area;  // + 1: the cursor
}

QString ScreenshotFolder() {
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    return folder.isEmpty() ? QStringLiteral(QV8_SCREENSHOT_DIR) : folder;
}

// The editor as it starts, its main window shown, with the simulator as its
// only serial port; the search starts when the test clicks.
class UserPaths : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<sim::PtyServer>(device);
        ports.ports = {{1, server->Path()}};
        main.SetPortLister(&ports);
        Timer("tmStartConnect")->SetEnabled(false);
        main.Connection().SetScanTimeout(test::kLoadedScanTimeoutMs);
        main.show();
        ASSERT_TRUE(RunLoopUntil([&] { return main.windowHandle() != nullptr && main.windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        main.Disconnect();
        server.reset();
    }

    template <class T>
    T& Control(const char* name) {
        T* control = main.ControlAs<T>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    template <class T>
    static T& Child(QWidget& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    TTimer* Timer(const char* name) { return main.ControlAs<TTimer>(QString::fromLatin1(name)); }
    // The box that answers a wrong password, while it exists; shown, once
    // it is on the screen.
    QMessageBox* LockMessage() { return main.findChild<QMessageBox*>(QStringLiteral("LockMessage")); }
    QMessageBox* ShownLockMessage() {
        QMessageBox* box = LockMessage();
        return box != nullptr && box->isVisible() ? box : nullptr;
    }
    bool Ready() { return main.IsConnected() && Timer("tmInLevelDet")->Enabled(); }
    // The frequency index of the last equaliser frame the device received
    // for band of channel, or -1.
    int LastBandFrequencySent(int channel, int band) const {
        const auto frames = FramesOf(device, Code::Peq);
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            const Bytes payload = LCmd(*it, kFramed).Payload();
            if (payload.size() >= 6 && payload[0] == channel && payload[1] == band) return payload[4] | payload[5] << 8;
        }
        return -1;
    }
    std::size_t Count(std::uint8_t code) const {
        const auto codes = Received(device);
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }
    // The codes received since the frame count was `from`.
    test::Codes ReceivedSince(std::size_t from) const {
        const test::Codes codes = Received(device);
        return test::Codes(codes.begin() + static_cast<std::ptrdiff_t>(std::min(from, codes.size())), codes.end());
    }

    // Clicks the recall button and the list's row (0 is F01).
    void RecallRow(int row) {
        Click(Control<TPbBmpButton>("bRecall"));
        ASSERT_TRUE(windows.RecallList().isVisible());
        ClickRow(*windows.RecallList().Grid(), row);
        ASSERT_TRUE(windows.NameWindow().isVisible());
    }
    // The meters are polled again, and a gain typed into the microphone's
    // equaliser panel reaches the device.
    void ExpectTheMainWindowGoesOn() {
        const std::size_t polls = Count(Code::Meters);
        EXPECT_TRUE(RunLoopUntil([&] { return Count(Code::Meters) >= polls + 2; })) << "the meters are polled";
        Click(Control<TPbBmpButton>("bmbMenuInA"));
        auto& panel = Control<TMyPEQGain>("peqPeqInA");
        ASSERT_TRUE(RunLoopUntil([&] { return panel.isVisible(); }));
        TEdit& gain = *panel.GainEdit(1);
        Click(gain);
        const std::size_t before = FramesOf(device, Code::Peq).size();
        Press(main, Qt::Key_A, Qt::ControlModifier);
        Type(main, std::to_string(-3 - editsTyped++).c_str());
        Press(main, Qt::Key_Return);
        EXPECT_TRUE(RunLoopUntil([&] { return FramesOf(device, Code::Peq).size() > before; })) << "an edit reaches the device";
    }

    // Clicks the link button and waits until the device is read and the
    // scan window has gone.
    void ConnectByHand() {
        Click(Control<TPbBmpButton>("bmbMenuLink"));
        ASSERT_TRUE(RunLoopUntil([&] { return Ready() && !windows.Scan().isVisible(); }));
    }

    sim::SimDevice device;
    std::unique_ptr<sim::PtyServer> server;
    test::PortList ports;
    TfmMain main;
    EditorWindows windows{main};
    int editsTyped = 0;  // a new gain value for each edit
};

TEST_F(UserPaths, TheScanWindowSearchesAgainAndConnects) {
    device.SetUnplugged(true);
    Click(Control<TPbBmpButton>("bmbMenuLink"));
    TfmNetwork& scan = windows.Scan();
    ASSERT_TRUE(scan.isVisible());
    auto& again = Child<TPbBmpButton>(scan, "btnOK");
    ASSERT_TRUE(RunLoopUntil([&] { return again.isEnabled(); }));
    EXPECT_EQ(scan.ScanText(), main.GetText(QStringLiteral("SID_NO_DEVICE")));
    EXPECT_EQ(again.Caption(), QString::fromUtf8("重新搜索")) << "the button searches again; it does not scan now";
    EXPECT_EQ(Child<TPbBmpButton>(scan, "btnExit").Caption(), QString::fromUtf8("演示模式"));

    // The scan window is modal: the main window beneath takes no clicks.
    Click(Control<TPbBmpButton>("bStore"));
    RunLoopFor(50ms);
    EXPECT_FALSE(windows.StoreList().isVisible());

    device.SetUnplugged(false);
    Click(again);
    // The port as the system names it, without "/dev/".
    const QString searching =
        QString::fromUtf8("搜索") + QString::fromStdString(server->Path()).mid(5) + QStringLiteral(" ......");
    EXPECT_EQ(scan.ScanText(), searching);
    EXPECT_EQ(scan.TryCounterText(), QStringLiteral("1/1"));
    EXPECT_TRUE(scan.grab().save(ScreenshotFolder() + QStringLiteral("/scan-window-finding-the-device.png")));

    ASSERT_TRUE(RunLoopUntil([&] { return Ready() && !scan.isVisible(); }));
    ASSERT_TRUE(RunLoopUntil([&] { return Received(device).size() >= ConnectWire().size(); }));
    test::Codes wire = Received(device);
    wire.resize(ConnectWire().size());
    EXPECT_EQ(wire, ConnectWire());
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("Connected Port => "))) << main.windowTitle().toStdString();
    EXPECT_EQ(Control<TPbBmpButton>("bmbMenuLink").Caption(), main.GetText(QStringLiteral("SID_LINK")));

    // The meters follow the device's levels.
    device.SetMeterLevels(sim::MovingMeterLevels(700ms));
    ASSERT_TRUE(RunLoopUntil([&] { return Control<QWidget>("pbLevelBackupInA").property("Position").toInt() > 0; }));
    RunLoopFor(400ms);
    EXPECT_TRUE(main.grab().save(ScreenshotFolder() + QStringLiteral("/main-window-live-meters.png")));
}

TEST_F(UserPaths, StoreThroughTheListAndTheNameWindow) {
    ConnectByHand();
    Click(Control<TPbBmpButton>("bStore"));
    TfmPresetList& list = windows.StoreList();
    ASSERT_TRUE(list.isVisible());
    ClickRow(*list.Grid(), 2);
    TfmStoreName& name = windows.NameWindow();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.Title(), QStringLiteral("U03 : "));
    EXPECT_TRUE(list.isVisible()) << "the list stays open beneath";

    // The name window is modal over the list: a click on another row is lost.
    ClickRow(*list.Grid(), 5);
    EXPECT_EQ(name.Title(), QStringLiteral("U03 : "));

    const std::size_t before = Received(device).size();
    Type(name, "MYSET");  // replaces the selected name
    EXPECT_EQ(name.Field()->text(), QStringLiteral("MYSET"));
    Click(Child<TPbBmpButton>(name, "btnOK"));
    EXPECT_FALSE(name.isVisible());
    EXPECT_FALSE(list.isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return Count(Code::StoreSlot) == 1; }));

    const test::Codes codes = ReceivedSince(before);
    const auto nameAt = std::find(codes.begin(), codes.end(), Code::PresetName);
    ASSERT_NE(nameAt, codes.end());
    EXPECT_EQ(*std::find_if(nameAt + 1, codes.end(), [](std::uint8_t c) { return c != Code::Meters; }),
              Code::StoreSlot)
        << "the name, then the store";
    const Bytes nameFrame = FramesOf(device, Code::PresetName).back();
    EXPECT_NE(std::search(nameFrame.begin(), nameFrame.end(), std::begin("MYSET  "), std::end("MYSET  ") - 1),
              nameFrame.end());
    EXPECT_EQ(LCmd(FramesOf(device, Code::StoreSlot).back(), kFramed).Payload().at(0), 3) << "slot U03";

    // The progress window is modal until the device has stored the preset;
    // then the preset bar and the lists show it.
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Process().isVisible(); }));
    EXPECT_EQ(Control<TLabel>("lbPstNum").Caption(), QStringLiteral("U03"));
    EXPECT_EQ(list.Grid()->item(2, 1)->text(), QStringLiteral("MYSET"));
    Click(Control<TPbBmpButton>("bRecall"));
    ASSERT_TRUE(windows.RecallList().isVisible());
    EXPECT_EQ(windows.RecallList().Grid()->item(3, 1)->text(), QStringLiteral("MYSET")) << "U03 in the recall list";
    Press(windows.RecallList(), Qt::Key_Escape);
    EXPECT_FALSE(windows.RecallList().isVisible());
}

// A device that never acknowledges the store's name, then is unplugged: the
// preset bar and the lists keep what they showed, and the user is told.
TEST_F(UserPaths, AStoreTheDeviceNeverAcknowledgedShowsNothingStored) {
    sim::SimFault silent = sim::SimFault::Drop();
    silent.command = Code::PresetName;
    silent.count = sim::SimFault::kAlways;
    device.Inject(silent);
    ConnectByHand();
    auto& number = Control<TLabel>("lbPstNum");
    const QString shown = number.Caption();
    const QString listed = windows.StoreList().Grid()->item(2, 1)->text();
    ASSERT_NE(shown, QStringLiteral("U03"));

    Click(Control<TPbBmpButton>("bStore"));
    ClickRow(*windows.StoreList().Grid(), 2);
    Type(windows.NameWindow(), "MYSET");
    Click(Child<TPbBmpButton>(windows.NameWindow(), "btnOK"));
    ASSERT_TRUE(RunLoopUntil([&] { return Count(Code::PresetName) >= 1; }));
    RunLoopFor(100ms);
    EXPECT_EQ(number.Caption(), shown) << "nothing is stored yet";

    device.HangUp();
    ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_STORE_FAILED"));
    TfmInformation& message = windows.Information();
    // Above the scan window, which stays on top: the window manager stacks
    // the message, transient for it and on top itself, above it.
    EXPECT_EQ(message.windowHandle()->transientParent(), windows.Scan().windowHandle());
    EXPECT_TRUE(message.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(number.Caption(), shown);
    EXPECT_EQ(windows.StoreList().Grid()->item(2, 1)->text(), listed);
    EXPECT_EQ(Count(Code::StoreSlot), 0u);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&message)) << "the message, on top, has the keyboard";
    Press(message, Qt::Key_Escape);
    EXPECT_FALSE(message.isVisible());
}

// Down moves the selection, and Enter or Space on the selected row does
// what a click on it does.
TEST_F(UserPaths, TheStoreAndRecallListsAnswerTheKeyboard) {
    struct Case {
        const char* list;
        int row;
        Qt::Key choose;
        const char* title;
    };
    for (const Case& c : {Case{"bRecall", 3, Qt::Key_Return, "U03 : "}, Case{"bStore", 2, Qt::Key_Space, "U03 : "},
                          Case{"bRecall", 1, Qt::Key_Enter, "U01 : "}}) {
        SCOPED_TRACE(c.list);
        Click(Control<TPbBmpButton>(c.list));
        TfmPresetList& list = std::string(c.list) == "bStore" ? windows.StoreList() : windows.RecallList();
        ASSERT_TRUE(list.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        for (int i = 0; i < 20 && list.Grid()->currentRow() != c.row; ++i)
            Press(list, list.Grid()->currentRow() < c.row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list.Grid()->currentRow(), c.row);
        EXPECT_FALSE(windows.NameWindow().isVisible()) << "moving the selection chooses nothing";
        Press(list, c.choose);
        TfmStoreName& name = windows.NameWindow();
        ASSERT_TRUE(name.isVisible());
        EXPECT_EQ(name.Title(), QString::fromLatin1(c.title));
        Click(Child<TPbBmpButton>(name, "bnCancel"));
        EXPECT_FALSE(name.isVisible());
        if (list.isVisible()) Press(list, Qt::Key_Escape);
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(UserPaths, RecallReadsThePresetIntoThePages) {
    // Slot U03 holds music volume 37; the current setting has 12.
    test::ChangeSettings(device);
    device.Receive(LCmd(CM_MCS_GAIN(1, 1, 12, 0)).ToBytes(kFramed));
    device.TakeDueWrites();
    ConnectByHand();
    auto& musicVolume = Control<gdiplus::TGpTrackBar>("isGainInB");
    ASSERT_EQ(musicVolume.Position(), 12);

    Click(Control<TPbBmpButton>("bRecall"));
    TfmPresetList& list = windows.RecallList();
    ASSERT_TRUE(list.isVisible());
    ClickRow(*list.Grid(), 3);
    TfmStoreName& name = windows.NameWindow();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.Title(), QStringLiteral("U03 : "));
    EXPECT_EQ(name.Field()->text(), QStringLiteral("ABC"));
    EXPECT_FALSE(name.Field()->isEnabled()) << "a recalled name is only read";

    const std::size_t before = Received(device).size();
    Click(Child<TPbBmpButton>(name, "btnOK"));
    EXPECT_FALSE(list.isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return musicVolume.Position() == 37; }));
    const test::Codes codes = ReceivedSince(before);
    const auto recall = std::find(codes.begin(), codes.end(), Code::RecallSlot);
    ASSERT_NE(recall, codes.end());
    EXPECT_EQ(LCmd(FramesOf(device, Code::RecallSlot).back(), kFramed).Payload().at(0), 3);
    EXPECT_GE(std::count(recall, codes.end(), Code::ReadPage), 9) << "then the pages are read";
}

// F01, the first row, is the factory preset: the device loads the factory
// settings and the editor reads them back into the pages.
TEST_F(UserPaths, RecallingF01ReadsTheFactorySettingsBack) {
    test::ChangeSettings(device);
    ConnectByHand();
    auto& musicVolume = Control<gdiplus::TGpTrackBar>("isGainInB");
    const int factoryVolume = LUnitControl().GetGain(Channel::Music);
    ASSERT_NE(musicVolume.Position(), factoryVolume);

    const std::size_t before = Received(device).size();
    RecallRow(0);
    EXPECT_EQ(windows.NameWindow().Title(), QStringLiteral("F01 : "));
    Click(Child<TPbBmpButton>(windows.NameWindow(), "btnOK"));
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Process().isVisible() && Ready(); }));
    EXPECT_EQ(LCmd(FramesOf(device, Code::RecallSlot).back(), kFramed).Payload(), Bytes{0}) << "slot 0 is F01";
    const test::Codes codes = ReceivedSince(before);
    const auto recall = std::find(codes.begin(), codes.end(), Code::RecallSlot);
    ASSERT_NE(recall, codes.end());
    EXPECT_EQ(std::count(recall, codes.end(), Code::ReadPage), 9) << "then the pages are read";
    EXPECT_EQ(musicVolume.Position(), factoryVolume);
    const Bytes file = main.UnitControl().ToFileString();
    const auto& factory = sim::SimSettingBlock::Factory().Bytes();
    EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(factory.size()), file.end()),
              Bytes(factory.begin(), factory.end()));
    EXPECT_EQ(Control<TLabel>("lbPstNum").Caption(), QStringLiteral("F01"));
    ExpectTheMainWindowGoesOn();
}

// A recall the device refuses with code 2, and one whose pages never come
// from the device while it answers everything else: nothing happens until
// the step watch runs out, then the link is dropped (the scan window comes
// back), the user is told the recall failed, and a search again shows what
// the device holds: its settings as they were after a refusal, the
// recalled preset's when the device did recall it.
TEST_F(UserPaths, ARecallThatFailsDropsTheLinkAndTheNextConnectShowsWhatTheDeviceHolds) {
    struct Case {
        const char* name;
        sim::SimFault fault;
        int volumeAfter;  // what the device holds once the recall failed
    };
    test::ChangeSettings(device);  // U03 holds the music volume 37
    constexpr int kCurrentVolume = 50;
    for (const LCmd& cmd : {LCmd(CM_MCS_GAIN(1, 1, kCurrentVolume, 0))}) device.Receive(cmd.ToBytes(kFramed));
    device.TakeDueWrites();
    const Case cases[] = {
        {"refused", sim::SimFault::Refuse().ForCommand(Code::RecallSlot).Always(), kCurrentVolume},
        {"its pages come from another sender", sim::SimFault::OtherSender(2).ForCommand(Code::ReadPage).Always(), 37},
    };
    ConnectByHand();
    auto& musicVolume = Control<gdiplus::TGpTrackBar>("isGainInB");
    ASSERT_EQ(musicVolume.Position(), kCurrentVolume);
    TfmNetwork& scan = windows.Scan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.Inject(c.fault);
        const std::size_t before = Received(device).size();
        RecallRow(3);
        Click(Child<TPbBmpButton>(windows.NameWindow(), "btnOK"));
        // The device has answered the step its own way and a keep-alive since:
        // the recall still waits, the link lives.
        ASSERT_TRUE(RunLoopUntil([&] {
            const test::Codes codes = ReceivedSince(before);
            const auto recall = std::find(codes.begin(), codes.end(), Code::RecallSlot);
            return recall != codes.end() && std::find(recall, codes.end(), Code::KeepAlive) != codes.end();
        }));
        EXPECT_TRUE(windows.Process().isVisible());
        EXPECT_TRUE(main.IsLinked());
        EXPECT_FALSE(windows.Information().isVisible());
        ASSERT_TRUE(Timer("tmStepWatch")->Enabled());

        Timer("tmStepWatch")->SetInterval(1);  // the bound runs out now
        ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_RECALL_FAILED"));
        TfmInformation& message = windows.Information();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&message));
        Press(message, Qt::Key_Escape);
        EXPECT_FALSE(message.isVisible());

        device.ClearFaults();
        Timer("tmStepWatch")->SetInterval(PresetSequencer::kStepTimeoutMs);
        auto& again = Child<TPbBmpButton>(scan, "btnOK");
        ASSERT_TRUE(RunLoopUntil([&] { return again.isEnabled(); }));
        Click(again);
        ASSERT_TRUE(RunLoopUntil([&] { return Ready() && !scan.isVisible(); }));
        EXPECT_EQ(musicVolume.Position(), c.volumeAfter);
        ExpectTheMainWindowGoesOn();
    }
}

// The device refuses one request of the read at connect with code 2 and
// answers everything else, keep-alives too: within the step watch the
// connect ends with the link dropped, the scan window up and a message on
// top of it, and no other window left up. Once the device answers again a
// search reads it whole.
TEST_F(UserPaths, ARequestOfTheReadAtConnectRefusedEndsTheConnectWithinTheBound) {
    Timer("tmStepWatch")->SetInterval(1500);  // the simulator answers each step at once
    TfmNetwork& scan = windows.Scan();
    auto& again = Child<TPbBmpButton>(scan, "btnOK");
    bool first = true;
    for (const std::uint8_t refused :
         {Code::LockStatus, Code::PresetFlags, Code::AfterFlags, Code::SlotName, Code::ReadPage}) {
        SCOPED_TRACE(static_cast<int>(refused));
        device.Inject(sim::SimFault::Refuse().ForCommand(refused).Always());
        if (first) {
            Click(Control<TPbBmpButton>("bmbMenuLink"));
        } else {
            Click(again);
        }
        ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_READ_FAILED"));
        TfmInformation& message = windows.Information();
        if (first) {
            EXPECT_TRUE(message.grab().save(ScreenshotFolder() + QStringLiteral("/read-failed-message.png")));
        }
        EXPECT_GE(Count(refused), 1u);
        EXPECT_TRUE(main.isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&message));
        Press(message, Qt::Key_Escape);
        EXPECT_FALSE(message.isVisible());
        ASSERT_TRUE(RunLoopUntil([&] { return again.isEnabled(); }));
        device.ClearFaults();
        first = false;
    }
    Timer("tmStepWatch")->SetInterval(PresetSequencer::kStepTimeoutMs);
    Click(again);
    ASSERT_TRUE(RunLoopUntil([&] { return Ready() && !scan.isVisible(); }));
    ExpectTheMainWindowGoesOn();
}

// A step the device takes its time over, within its long reply time-out
// and the step watch, completes as before: the store's slot acknowledged
// after 8 s.
TEST_F(UserPaths, AStoreStepAnsweredAfterEightSecondsCompletes) {
    ConnectByHand();
    device.Inject(sim::SimFault::Delay(8s).ForCommand(Code::StoreSlot));
    Click(Control<TPbBmpButton>("bStore"));
    ClickRow(*windows.StoreList().Grid(), 2);
    Type(windows.NameWindow(), "SLOW");
    Click(Child<TPbBmpButton>(windows.NameWindow(), "btnOK"));
    ASSERT_TRUE(RunLoopUntil([&] { return Count(Code::StoreSlot) == 1; }));
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Process().isVisible(); }, 20s));
    EXPECT_EQ(Control<TLabel>("lbPstNum").Caption(), QStringLiteral("U03"));
    EXPECT_EQ(Count(Code::StoreSlot), 1u) << "answered once, not sent again";
    EXPECT_FALSE(windows.Information().isVisible());
    EXPECT_TRUE(main.IsLinked());
    ExpectTheMainWindowGoesOn();
}

TEST_F(UserPaths, UnlockWrongThenEscThenRight) {
    device.Lock("1234");
    Click(Control<TPbBmpButton>("bmbMenuLink"));
    TfmLockPassWord& unlock = windows.Unlock();
    ASSERT_TRUE(RunLoopUntil([&] { return unlock.isVisible(); }));
    EXPECT_EQ(unlock.Field()->text(), QStringLiteral("****"));

    Type(unlock, "0000");
    Press(unlock, Qt::Key_Return);
    QMessageBox* refused = nullptr;
    ASSERT_TRUE(RunLoopUntil([&] { return (refused = ShownLockMessage()) != nullptr; }));
    EXPECT_EQ(refused->text(), QStringLiteral("Password Error!!"));
    EXPECT_EQ(refused->windowTitle(), unlock.windowTitle());
    EXPECT_GE(refused->width(), CaptionNeedsWidth(refused->windowTitle())) << "the whole caption shows";
    const Bytes wrong = FramesOf(device, Code::PassSubmit).back();
    EXPECT_EQ(LCmd(wrong, kFramed).Payload(), (Bytes{0, '0', '0', '0', '0'}));
    Press(*refused, Qt::Key_Return);
    ASSERT_TRUE(RunLoopUntil([&] { return LockMessage() == nullptr; }));
    EXPECT_TRUE(unlock.isVisible()) << "another try";

    // Esc gives up: the link goes and the user can search again.
    Press(unlock, Qt::Key_Escape);
    EXPECT_FALSE(unlock.isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport(); }));
    EXPECT_FALSE(main.IsLinked());
    auto& link = Control<TPbBmpButton>("bmbMenuLink");
    EXPECT_TRUE(link.isEnabled());
    EXPECT_TRUE(Control<QAction>("Connect").isEnabled());
    EXPECT_EQ(Count(Code::PresetFlags), 0u) << "nothing is read of a locked device";

    Click(link);
    ASSERT_TRUE(RunLoopUntil([&] { return unlock.isVisible(); }));
    Type(unlock, "1234");
    Press(unlock, Qt::Key_Return);
    ASSERT_TRUE(RunLoopUntil([&] { return Ready(); }));
    EXPECT_FALSE(unlock.isVisible());
    EXPECT_FALSE(device.IsLocked());
    EXPECT_EQ(LCmd(FramesOf(device, Code::PassSubmit).back(), kFramed).Payload(), (Bytes{0, '1', '2', '3', '4'}));
}

// The error box after a wrong password has the keyboard; a click on the
// main window while a modal window is open leaves the keyboard with the
// modal window, so Esc still closes it.
TEST_F(UserPaths, AModalWindowKeepsTheKeyboard) {
    device.Lock("1234");
    Click(Control<TPbBmpButton>("bmbMenuLink"));
    TfmLockPassWord& unlock = windows.Unlock();
    ASSERT_TRUE(RunLoopUntil([&] { return unlock.isVisible(); }));
    Type(unlock, "0000");
    Press(unlock, Qt::Key_Return);
    QMessageBox* refused = nullptr;
    ASSERT_TRUE(RunLoopUntil([&] { return (refused = ShownLockMessage()) != nullptr; }));
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == refused->windowHandle(); }))
        << "the error box has the keyboard";
    ClickBlocked(main);
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == refused->windowHandle(); }));
    PressWhereTheFocusIs(Qt::Key_Return);
    ASSERT_TRUE(RunLoopUntil([&] { return LockMessage() == nullptr; }));
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == unlock.windowHandle(); }))
        << "back to the unlock window";
    ClickBlocked(main);
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == unlock.windowHandle(); }));
    PressWhereTheFocusIs(Qt::Key_Escape);
    EXPECT_FALSE(unlock.isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport(); }));

    Click(Control<TPbBmpButton>("bStore"));
    TfmPresetList& list = windows.StoreList();
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == list.windowHandle(); }));
    ClickBlocked(main);
    ASSERT_TRUE(RunLoopUntil([&] { return QGuiApplication::focusWindow() == list.windowHandle(); }));
    PressWhereTheFocusIs(Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(UserPaths, AGainTypedIntoTheEqualiserPanelReachesTheDevice) {
    ConnectByHand();
    Click(Control<TPbBmpButton>("bmbMenuInA"));  // the microphone page
    auto& panel = Control<TMyPEQGain>("peqPeqInA");
    ASSERT_TRUE(RunLoopUntil([&] { return panel.isVisible(); }));
    TEdit& gain = *panel.GainEdit(1);
    Click(gain);
    EXPECT_TRUE(gain.hasFocus());
    const std::size_t before = FramesOf(device, Code::Peq).size();
    Press(main, Qt::Key_A, Qt::ControlModifier);
    Type(main, "-6");
    Press(main, Qt::Key_Return);
    ASSERT_TRUE(RunLoopUntil([&] { return FramesOf(device, Code::Peq).size() > before; }));
    const LCmd sent(FramesOf(device, Code::Peq).back(), kFramed);
    EXPECT_EQ(sent.Payload().at(0), 0) << "the microphone";
    EXPECT_EQ(sent.Payload().at(1), 1) << "the second band";
    EXPECT_EQ(main.UnitControl().GetPeqBand(0, 1).gain, 60) << "-6.0 dB";
    EXPECT_EQ(gain.Text(), TMyPEQGain::GainText(-6.0));
}

TEST_F(UserPaths, AHighBandsFrequencyReadsWholeAndItsKeysStepTheBand) {
    ConnectByHand();
    Click(Control<TPbBmpButton>("bmbMenuInA"));
    auto& band9 = Control<TPbBmpButton>("bmbEq9InA");
    ASSERT_TRUE(RunLoopUntil([&] { return band9.isVisible(); }));
    Click(band9);
    auto& readOut = Control<ValueBox>("cvdEqFreqInA");
    EXPECT_EQ(readOut.Text(), QStringLiteral("12.13KHz"));
    EXPECT_TRUE(ShowsWholeText(readOut.Edit())) << "no digit of 12.13 kHz is cut off";

    // The read-out is off the Tab order; a click still focuses it, and its
    // keys step the selected band's sliders, each step sent.
    Click(readOut);
    ASSERT_TRUE(readOut.Edit().hasFocus());
    const int start = main.UnitControl().GetPeqBand(0, 8).freq;
    ASSERT_EQ(start, 278);
    for (int step = 1; step <= 3; ++step) {
        Press(main, Qt::Key_Right);
        ASSERT_TRUE(RunLoopUntil([&] { return LastBandFrequencySent(0, 8) == start + step; })) << "step " << step;
    }
    EXPECT_EQ(Control<TrackBar>("isEqFreqInA").Position(), start + 3);
    EXPECT_EQ(readOut.Text(), QStringLiteral("13.00KHz"));
    EXPECT_TRUE(ShowsWholeText(readOut.Edit()));
    const int gain = main.UnitControl().GetPeqBand(0, 8).gain;
    Press(main, Qt::Key_Up);
    ASSERT_TRUE(RunLoopUntil([&] { return main.UnitControl().GetPeqBand(0, 8).gain == gain + 1; }));
}

// At the start size the page area fits its view exactly: nothing scrolls,
// even when the menu bar turns out taller than it measured before the
// window was shown (its hint came up 4 pixels short). In a window smaller
// than the design size the page scrolls, but the read-out's step keys stay
// with the read-out and never move the page.
TEST_F(UserPaths, AtTheStartSizeNothingScrollsAndTheReadOutsKeysNeverMoveThePage) {
    auto& scroller = Child<QScrollArea>(main, "ClientArea");
    QScrollBar& vertical = *scroller.verticalScrollBar();
    const auto scrollsNot = [&] { return vertical.maximum() == 0 && scroller.horizontalScrollBar()->maximum() == 0; };
    EXPECT_EQ(main.size(), QSize(1125, 725));
    EXPECT_TRUE(scrollsNot());
    QMenuBar& menu = *main.menuBar();
    menu.setMinimumHeight(menu.height() + 4);
    ASSERT_TRUE(RunLoopUntil([&] { return scroller.y() == menu.minimumHeight(); }));
    EXPECT_TRUE(scrollsNot()) << "the page area follows the menu bar's real height";

    main.resize(1000, 600);
    ASSERT_TRUE(RunLoopUntil([&] { return vertical.maximum() > 0; }));
    Click(Control<TPbBmpButton>("bmbMenuInA"));
    auto& band2 = Control<TPbBmpButton>("bmbEq2InA");
    ASSERT_TRUE(RunLoopUntil([&] { return band2.isVisible(); }));
    Click(band2);
    auto& readOut = Control<ValueBox>("cvdEqFreqInA");
    scroller.ensureWidgetVisible(&readOut);
    Click(readOut);
    ASSERT_TRUE(readOut.Edit().hasFocus());
    const int page = vertical.value();
    const int gain = Control<TrackBar>("isEqGainInA").Position();
    Press(main, Qt::Key_Down);
    EXPECT_EQ(Control<TrackBar>("isEqGainInA").Position(), gain - 1) << "Down steps the gain";
    EXPECT_EQ(vertical.value(), page) << "and leaves the page where it was";
    Press(main, Qt::Key_Up);
    Press(main, Qt::Key_Up);
    EXPECT_EQ(Control<TrackBar>("isEqGainInA").Position(), gain + 1);
    EXPECT_EQ(vertical.value(), page);
}

// OK in the exit window ends the link at once, without waiting for the
// device: an edit still queued behind a frame the device never answers
// reaches it before the port closes, although the reply time-out is long.
TEST_F(UserPaths, TheLastEditReachesADeviceThatDoesNotAnswerAtExit) {
    ConnectByHand();
    Timer("tmInLevelDet")->SetEnabled(false);
    device.Inject(sim::SimFault::Drop().ForCommand(Code::Peq).Always());
    LCommProc& link = *main.SendPath().CommProc();
    link.SetTimeout(10'000);
    Click(Control<TPbBmpButton>("bmbMenuInA"));
    auto& band9 = Control<TPbBmpButton>("bmbEq9InA");
    ASSERT_TRUE(RunLoopUntil([&] { return band9.isVisible(); }));
    Click(band9);
    auto& readOut = Control<ValueBox>("cvdEqFreqInA");
    Click(readOut);
    const int start = main.UnitControl().GetPeqBand(0, 8).freq;
    Press(main, Qt::Key_Right);
    ASSERT_TRUE(RunLoopUntil([&] { return LastBandFrequencySent(0, 8) == start + 1; }));
    Press(main, Qt::Key_Right);
    ASSERT_TRUE(RunLoopUntil([&] { return link.QueuedFrames() == 1; })) << "waits behind the unanswered step";

    main.close();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.Exit()));
    Click(Child<TPbBmpButton>(windows.Exit(), "btnOK"));
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.SendPath().AnyTransport()) << "the link has gone with the window";
    EXPECT_TRUE(RunLoopUntil([&] { return LastBandFrequencySent(0, 8) == start + 2; })) << "the last step was sent";
}

// Every read-out beside a slider, given every text its slider can produce,
// shows that text whole, on every page.
TEST_F(UserPaths, EveryReadOutShowsEveryValueOfItsSliderWhole) {
    int checked = 0;
    for (ValueBox* box : main.findChildren<ValueBox*>()) {
        const QString name = box->objectName();
        if (!name.startsWith(QStringLiteral("cvd"))) continue;
        auto* slider = main.ControlAs<TrackBar>(QStringLiteral("is") + name.mid(3));
        if (slider == nullptr) continue;
        ++checked;
        const int was = slider->Position();
        for (int position = slider->Min(); position <= slider->Max(); ++position) {
            slider->SetPosition(position);
            if (ShowsWholeText(box->Edit())) continue;
            ADD_FAILURE() << name.toStdString() << " cuts \"" << box->Text().toStdString() << "\" ("
                          << box->Edit().width() << " px)";
            break;
        }
        slider->SetPosition(was);
    }
    EXPECT_GE(checked, 40);
}

// Each window shown again appears where it first appeared. Offscreen a
// window has no frame; under a window manager (QT_QPA_PLATFORM=xcb on a
// display) the frame is where a shown-again window used to drift.
TEST_F(UserPaths, WindowsShownAgainAppearWhereTheyWere) {
    struct Window {
        const char* name;
        QWidget& widget;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto esc = [this](QWidget& window) { return [this, &window] { Press(window, Qt::Key_Escape); }; };
    Window list[] = {
        {"store list", windows.StoreList(), [this] { Click(Control<TPbBmpButton>("bStore")); },
         esc(windows.StoreList())},
        {"recall list", windows.RecallList(), [this] { Click(Control<TPbBmpButton>("bRecall")); },
         esc(windows.RecallList())},
        {"exit", windows.Exit(), [this] { main.close(); }, esc(windows.Exit())},
        {"unlock", windows.Unlock(), [this] { windows.ShowUnlockWindow(); }, [this] { windows.Unlock().hide(); }},
        {"progress", windows.Process(), [this] { windows.ShowProgress(QStringLiteral("..."), 0, 2, true); },
         [this] { windows.CloseProgress(); }},
        {"scan", windows.Scan(), [this] { windows.ShowScanWindow(); }, [this] { windows.HideScanWindow(); }},
    };
    for (Window& window : list) {
        SCOPED_TRACE(window.name);
        std::optional<QPoint> first;
        for (int time = 1; time <= 3; ++time) {
            window.open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.widget));
            // A window manager places and frames the window after it is shown.
            if (QGuiApplication::platformName() != QStringLiteral("offscreen")) RunLoopFor(150ms);
            const QPoint at = window.widget.frameGeometry().topLeft();
            if (!first) first = at;
            EXPECT_EQ(at, *first) << "shown for the " << time << ". time";
            window.close();
            ASSERT_TRUE(RunLoopUntil([&] { return !window.widget.isVisible(); }));
        }
    }
}

// Every text of the pages follows the language, and so do Qt's own dialogs
// (file dialogs, message box buttons) and the about window's caption.
TEST_F(UserPaths, TextsFollowTheLanguage) {
    const auto chineseIn = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(qtCancel(), QString::fromUtf8("取消")) << "Qt's own buttons start in Chinese";

    main.ControlAs<QAction>(QStringLiteral("English"))->trigger();
    ASSERT_EQ(main.Language(), QStringLiteral("English"));
    for (const TLabel* label : main.findChildren<TLabel*>())
        EXPECT_FALSE(chineseIn(label->Caption())) << label->objectName().toStdString();
    for (const TPbBmpButton* button : main.findChildren<TPbBmpButton*>())
        EXPECT_FALSE(chineseIn(button->Caption())) << button->objectName().toStdString();
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel"));
    main.ControlAs<QAction>(QStringLiteral("About"))->trigger();
    ASSERT_TRUE(windows.About().isVisible());
    EXPECT_EQ(windows.About().windowTitle(), QStringLiteral("About"));
    Press(windows.About(), Qt::Key_Escape);

    main.ControlAs<QAction>(QStringLiteral("ChineseSimplified"))->trigger();
    EXPECT_EQ(qtCancel(), QString::fromUtf8("取消"));
    main.ControlAs<QAction>(QStringLiteral("About"))->trigger();
    EXPECT_EQ(windows.About().windowTitle(), QString::fromUtf8("关于"));
    Press(windows.About(), Qt::Key_Escape);
}

// At the design size and widened (as by maximising), every page's "EQ
// BYPASS", "EQ RESET" and "SHOW ALL EQ" end the same distance from the
// right edge of the page's curve view, the effect page's too.
TEST_F(UserPaths, ThePagesButtonsFollowTheRightEdge) {
    const auto gaps = [this](const char* suffix) {
        std::vector<int> result;
        const QWidget& view = Control<QWidget>((std::string("fftDraw") + suffix).c_str());
        for (const char* button : {"vrbEqBypass", "vrbEqReset", "vrbEqShowAll"}) {
            const QWidget& control = Control<QWidget>((std::string(button) + suffix).c_str());
            result.push_back(view.geometry().right() - control.geometry().right());
        }
        return result;
    };
    const char* const pages[] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4"};
    const std::vector<int> microphone = gaps("InA");
    for (const char* page : pages) EXPECT_EQ(gaps(page), microphone) << page << " at the design size";
    main.resize(TfmMain::kDesignWidth + 275, TfmMain::kDesignHeight + 100);
    ASSERT_TRUE(RunLoopUntil([&] { return main.width() == TfmMain::kDesignWidth + 275; }));
    Click(Control<TPbBmpButton>("bmbMenuOut4"));  // the effect page, as a user sees it
    for (const char* page : pages) EXPECT_EQ(gaps(page), microphone) << page << " widened";
}

}  // namespace
}  // namespace qv8
