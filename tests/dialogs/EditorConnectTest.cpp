#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../mainwindow/WaitGivenUpCheck.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimHidDevice.h"
#include "MainWindowInput.h"
#include "ScriptedFileDialogs.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/PresetWindows.h"
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmIpAddress.h"
#include "dialogs/TfmLockWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "links/LUsb.h"
#include "links/LinkSendPath.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "sim/PtyServer.h"
#include "sim/TcpServer.h"
#include "support/FakeHidBackend.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;
using test::ChangeSettings;
using test::Codes;
using test::ConnectWire;
using test::PortList;
using test::Received;

// The whole editor, its main window and its secondary windows, with the
// simulator on a pseudo-terminal as its only serial port.
class EditorAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<sim::PtyServer>(device);
        main.SetPortLister(&ports);
        // The search starts when the test says.
        Timer("tmStartConnect")->SetEnabled(false);
        main.Connection().SetScanTimeout(test::kLoadedScanTimeoutMs);
    }
    void TearDown() override {
        main.Disconnect();
        server.reset();
    }

    TTimer* Timer(const char* name) { return main.ControlAs<TTimer>(QString::fromLatin1(name)); }
    bool Ready() { return main.IsConnected() && Timer("tmInLevelDet")->Enabled(); }
    // No transport, and none of the timers that start, end or drop a try is
    // pending: whatever the editor was doing is over, however slowly it ran.
    bool Idle() {
        if (main.SendPath().AnyTransport()) return false;
        for (const char* name :
             {"tmConnect", "tmWatchDog", "tmLinkBroken", "tmRunComConnect", "tmRunUsbConnect", "tmRunNetConnect"})
            if (windows.Scan().findChild<TTimer*>(QString::fromLatin1(name))->Enabled()) return false;
        for (const char* name : {"tmLinkBroken", "tmDisconnect", "tmComScan"})
            if (Timer(name)->Enabled()) return false;
        return true;
    }
    bool AwaitReady() {
        return RunLoopUntil([this] { return Ready(); });
    }
    void UsePty() { ports.ports = {{1, server->Path()}}; }
    std::size_t CountReceived(std::uint8_t code) const {
        std::size_t n = 0;
        for (std::uint8_t c : Received(device)) n += c == code ? 1 : 0;
        return n;
    }

    sim::SimDevice device;
    std::unique_ptr<sim::PtyServer> server;
    PortList ports;
    TfmMain main;
    EditorWindows windows{main};
};

TEST_F(EditorAgainstSimulator, SerialConnectReadsTheDeviceAndStartsTheMeters) {
    ChangeSettings(device);
    UsePty();
    main.LinkButtonClick();
    EXPECT_TRUE(windows.Scan().isVisible());
    ASSERT_TRUE(AwaitReady());
    ASSERT_TRUE(RunLoopUntil([&] { return Received(device).size() >= ConnectWire().size(); }));
    Codes wire = Received(device);
    wire.resize(ConnectWire().size());
    EXPECT_EQ(wire, ConnectWire());

    EXPECT_TRUE(main.IsLinked());
    EXPECT_TRUE(main.Connection().Connected());
    EXPECT_EQ(main.UnitControl().GetGain(1), 37) << "the music volume";
    EXPECT_EQ(main.ControlAs<gdiplus::TGpTrackBar>(QStringLiteral("isGainInB"))->Position(), 37)
        << "the pages are refreshed once the read completes";
    const Bytes file = main.UnitControl().ToFileString();
    const sim::SimSettingBlock current = device.CurrentBlock();
    EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(sim::kBlockSize), file.end()),
              Bytes(current.Bytes().begin(), current.Bytes().end()));
    EXPECT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible() && !windows.Process().isVisible(); }));
    EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("Connected Port => ") +
                                            QString::fromStdString(server->Path()).mid(5)))
        << main.windowTitle().toStdString();

    // The meters are asked for again and again (every 300 ms: a slow machine
    // may take longer, so the test waits for the requests, not for a time).
    const std::size_t before = CountReceived(Code::Meters);
    EXPECT_TRUE(RunLoopUntil([&] { return CountReceived(Code::Meters) >= before + 2; }));
}

TEST_F(EditorAgainstSimulator, ASilentPortIsTriedFirstAndTheSecondConnects) {
    sim::SimDevice silent;
    silent.SetUnplugged(true);
    sim::PtyServer silentServer(silent);
    ports.ports = {{1, silentServer.Path()}, {2, server->Path()}};
    std::vector<QString> counters;
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] {
        const QString counter = windows.Scan().TryCounterText();
        if (!counter.isEmpty() && (counters.empty() || counters.back() != counter)) counters.push_back(counter);
        return Ready();
    }));
    EXPECT_EQ(counters, (std::vector<QString>{QStringLiteral("1/2"), QStringLiteral("2/2")}));
    main.Disconnect();
}

// The ports change during a search (an adapter plugged in or pulled out
// while a try runs, which can last 10 s): each try opens the port it names,
// and a port gone by the time its try comes is passed over.
TEST_F(EditorAgainstSimulator, EachTryOpensThePortItNamesWhileThePortsChange) {
    sim::SimDevice silent;
    silent.SetUnplugged(true);
    sim::PtyServer silentServer(silent);
    sim::SimDevice other;  // a device on the adapter plugged in: it would answer
    sim::PtyServer otherServer(other);
    const std::string simulatorPort = server->Path();
    const std::string gonePort = "/dev/qv8-adapter-pulled-out";
    const struct {
        const char* what;
        std::vector<SerialPortEntry> planned;
        std::vector<SerialPortEntry> during;
        std::vector<QString> counters;
    } cases[] = {
        {"an adapter plugged in before the simulator's try",
         {{1, silentServer.Path()}, {2, simulatorPort}},
         {{1, silentServer.Path()}, {2, otherServer.Path()}, {3, simulatorPort}},
         {QStringLiteral("1/2"), QStringLiteral("2/2")}},
        {"an adapter pulled out before its try",
         {{1, silentServer.Path()}, {2, gonePort}, {3, simulatorPort}},
         {{1, silentServer.Path()}, {2, simulatorPort}},
         {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ports.ports = c.planned;
        main.LinkButtonClick();
        ports.ports = c.during;
        std::vector<QString> counters;
        ASSERT_TRUE(RunLoopUntil([&] {
            const QString counter = windows.Scan().TryCounterText();
            if (!counter.isEmpty() && (counters.empty() || counters.back() != counter)) counters.push_back(counter);
            return Ready();
        }));
        EXPECT_EQ(counters, c.counters);
        EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("Connected Port => ") +
                                                QString::fromStdString(simulatorPort).mid(5)))
            << main.windowTitle().toStdString();
        EXPECT_TRUE(other.ReceivedFrames().empty()) << "the plugged adapter's port is not opened";
        main.Disconnect();
        windows.Scan().hide();
    }
}

TEST_F(EditorAgainstSimulator, WithoutAnyDeviceDemoLetsTheUserEditOffline) {
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"))->isEnabled(); }));
    EXPECT_EQ(windows.Scan().ScanText(), main.GetText(QStringLiteral("SID_NO_DEVICE")));
    EXPECT_TRUE(windows.Scan().TryCounterText().isEmpty());
    auto* link = main.ControlAs<TPbBmpButton>(QStringLiteral("bmbMenuLink"));
    EXPECT_FALSE(link->isEnabled());
    windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"))->Click();
    EXPECT_FALSE(windows.Scan().isVisible());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(main.IsConnected());
}

TEST_F(EditorAgainstSimulator, AWrongDeviceIsToldAndReleased) {
    struct Case {
        const char* identity;
        const char* key;
        std::uint8_t releasedAt;
    };
    for (const Case& c : {Case{"QV-7 V010", "SID_INFO_ERROR_UNIT", 1}, Case{"QV-8 V011", "SID_INFO_ERROR_VERSION", 255}}) {
        SCOPED_TRACE(c.identity);
        device.ClearLog();
        device.SetIdentity(c.identity);
        UsePty();
        main.LinkButtonClick();
        ASSERT_TRUE(RunLoopUntil([&] { return windows.Information().isVisible(); }));
        EXPECT_EQ(windows.Information().Message(), main.GetText(QString::fromLatin1(c.key)));
        EXPECT_FALSE(windows.Scan().isVisible());
        EXPECT_FALSE(main.IsLinked());
        ASSERT_TRUE(RunLoopUntil([&] { return CountReceived(Code::Release) == 1; }));
        EXPECT_EQ(device.ReceivedFrames().back().frame.receiver, c.releasedAt);
        windows.Information().findChild<TPbBmpButton*>(QStringLiteral("btnOK"))->Click();
        ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport(); }));
        EXPECT_TRUE(main.ControlAs<QWidget>(QStringLiteral("bmbMenuLink"))->isEnabled());
        windows.Scan().hide();
    }
}

TEST_F(EditorAgainstSimulator, ASilentDeviceIsDroppedOnTheSixthTickUnlessALongOperationRuns) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    // A foreign sender while the scan window shows ends the search's try instead.
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    TTimer* checkLink = Timer("tmCheckLink");
    checkLink->SetInterval(40);
    // Replies now claim another sender: none is accepted.
    main.SetLinkWatchdogLimit(15);
    device.Inject(sim::SimFault::OtherSender(2).Always());
    RunLoopFor(400ms);  // about 10 ticks
    EXPECT_TRUE(main.IsLinked()) << "the long limit holds";
    main.SetLinkWatchdogLimit(5);
    ASSERT_TRUE(RunLoopUntil([&] { return !main.IsLinked(); }));
    EXPECT_TRUE(windows.Scan().isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Scan().ScanText() == main.GetText(QStringLiteral("SID_LINK_BROKEN")); }));
    EXPECT_FALSE(main.SendPath().AnyTransport());
}

// A long limit left behind (here as by a store chosen with no device
// linked, whose name window raises it before the store finds no link) does
// not last into the next connection: a silent device is dropped on the
// sixth tick again.
TEST_F(EditorAgainstSimulator, EachConnectionStartsWithTheNormalWatchdogLimit) {
    main.SetLinkWatchdogLimit(15);
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    EXPECT_EQ(main.WatchdogLimit(), 5);
}

// A device identified that falls silent during the read at connect: the
// link's own resends drop it, and the message on top of the scan window
// says the settings were not read, as the step watch's end says it.
TEST_F(EditorAgainstSimulator, ADeviceSilentDuringTheReadAtConnectIsToldItsSettingsWereNotRead) {
    device.Inject(sim::SimFault::Drop().ForCommand(Code::SlotName).Always());
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_READ_FAILED"));
    EXPECT_FALSE(Timer("tmInLevelDet")->Enabled()) << "the meters never started";
    EXPECT_EQ(CountReceived(Code::ReadPage), 0u);
}

TEST_F(EditorAgainstSimulator, ShortMeterRepliesAreRefusedAndTheMetersKeepTheirLevels) {
    device.SetMeterLevels({0x00800000, 0, 0x00800000, 0x00800000, 0x00800000, 0x00800000, 0x00800000, 0x00800000});
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    auto* meter = main.Control(QStringLiteral("pbLevelOut3"));
    ASSERT_TRUE(RunLoopUntil([&] { return meter->property("Position").toInt() == 9; }));
    device.Inject(sim::SimFault::ShortPayload(2).ForCommand(Code::Meters).Always());
    const std::size_t before = CountReceived(Code::Meters);
    ASSERT_TRUE(RunLoopUntil([&] { return CountReceived(Code::Meters) >= before + 3; }));
    EXPECT_TRUE(main.IsConnected());
    EXPECT_EQ(meter->property("Position").toInt(), 9) << "a short reply is no reading of 0";
}

// A device that answers the parameter read with another page than the one
// asked for, or with pages cut short: the page is asked for again, and after
// its tries the read fails like a lost link: the scan window with the
// link-error text, the link dropped, and nothing of the pages in the model.
TEST_F(EditorAgainstSimulator, AHostileParameterReadEndsWithTheLinkErrorAndStoresNothing) {
    struct Case {
        const char* name;
        sim::SimFault fault;
    };
    const Case cases[] = {
        {"every page reply says page 7 (--page 7)", sim::SimFault::PageNumber(7).ForCommand(Code::ReadPage).Always()},
        {"page replies cut to 10 bytes (--short 39:10)", sim::SimFault::ShortPayload(10).ForCommand(Code::ReadPage).Always()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearFaults();
        device.ClearLog();
        ChangeSettings(device);
        device.Inject(c.fault);
        const Image before = main.UnitControl().GetImage();
        UsePty();
        main.LinkButtonClick();
        ASSERT_TRUE(RunLoopUntil([&] {
            return windows.Scan().isVisible() && windows.Scan().ScanText() == main.GetText(QStringLiteral("SID_LINK_BROKEN"));
        }));
        ASSERT_TRUE(RunLoopUntil([&] { return Idle(); }));
        EXPECT_FALSE(main.IsLinked());
        EXPECT_FALSE(main.IsConnected());
        EXPECT_FALSE(windows.Process().isVisible());
        EXPECT_FALSE(Timer("tmInLevelDet")->Enabled()) << "the meters never started";
        EXPECT_EQ(CountReceived(Code::ReadPage), 3u) << "page 0, asked for three times";
        for (const Bytes& request : test::FramesOf(device, Code::ReadPage)) EXPECT_EQ(request.at(6), 0);
        EXPECT_EQ(main.UnitControl().GetGain(1), LUnitControl().GetGain(1)) << "the device's settings are not shown";
        EXPECT_TRUE(std::equal(before.begin() + 1 + kNameLength, before.end(),
                               main.UnitControl().GetImage().begin() + 1 + kNameLength));
        // Nothing more is asked: the editor starts no further try. Told by
        // the editor's state, not by a count of the device's log, which a
        // loaded machine may fill with frames written before the port went.
        RunLoopFor(300ms);
        EXPECT_TRUE(Idle()) << "nothing more is asked";
        windows.Scan().hide();
    }
}

TEST_F(EditorAgainstSimulator, ALockedDeviceWaitsForThePassword) {
    device.Lock("1234");
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Unlock().isVisible(); }));
    RunLoopFor(200ms);
    EXPECT_EQ(CountReceived(Code::PresetFlags), 0u) << "nothing is read before OK";

    // A wrong password is refused and the window stays.
    windows.Unlock().Field()->setText(QStringLiteral("0000"));
    windows.Unlock().PressOk();
    ASSERT_TRUE(RunLoopUntil([&] { return main.findChild<QWidget*>(QStringLiteral("LockMessage")) != nullptr; }));
    EXPECT_TRUE(windows.Unlock().isVisible());

    windows.Unlock().Field()->setText(QStringLiteral("1234"));
    windows.Unlock().PressOk();
    ASSERT_TRUE(AwaitReady());
    EXPECT_FALSE(windows.Unlock().isVisible());
    EXPECT_FALSE(device.IsLocked());
}

TEST_F(EditorAgainstSimulator, CancelInTheUnlockWindowDropsTheLink) {
    device.Lock("1234");
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Unlock().isVisible(); }));
    windows.Unlock().PressCancel();
    EXPECT_FALSE(windows.Unlock().isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport(); }));
    EXPECT_FALSE(main.IsLinked());
    EXPECT_EQ(CountReceived(Code::PresetFlags), 0u);
}

TEST_F(EditorAgainstSimulator, LockSetupLocksTheDeviceForTheNextConnect) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    RunLoopUntil([&] { return !windows.Scan().isVisible(); });
    main.ControlAs<QAction>(QStringLiteral("LockSetup"))->trigger();
    ASSERT_TRUE(windows.LockSetup().isVisible());
    EXPECT_EQ(windows.LockSetup().Field()->text(), QStringLiteral("8061"));
    windows.LockSetup().PressOk();
    ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport(); })) << "the link is dropped after the lock";
    EXPECT_TRUE(device.IsLocked());
    EXPECT_EQ(CountReceived(Code::SetLock), 1u);

    windows.Scan().hide();
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Unlock().isVisible(); }));
    windows.Unlock().Field()->setText(QStringLiteral("8061"));
    windows.Unlock().PressOk();
    ASSERT_TRUE(AwaitReady());
}

TEST_F(EditorAgainstSimulator, TheUserCannotCloseTheProgressWindow) {
    windows.ShowProgress(QStringLiteral("Store preset now , please wait..."), 1, 2, true);
    ASSERT_TRUE(windows.Process().isVisible());
    EXPECT_FALSE(windows.Process().close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&windows.Process(), &escape);
    QMetaObject::invokeMethod(&windows.Process(), "reject");
    EXPECT_TRUE(windows.Process().isVisible());
    EXPECT_EQ(windows.Process().StatusText(), QStringLiteral("Store preset now , please wait..."));
    windows.CloseProgress();
    EXPECT_FALSE(windows.Process().isVisible());
}

TEST_F(EditorAgainstSimulator, TheConnectAddressCannotChangeUnderALink) {
    main.ControlAs<QAction>(QStringLiteral("LinkIpAddrSetting"))->trigger();
    EXPECT_TRUE(windows.ConnectAddress().Field(0)->isEnabled());
    EXPECT_EQ(windows.ConnectAddress().Field(0)->text(), QStringLiteral("0")) << "no address yet";
    windows.ConnectAddress().hide();
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    main.ControlAs<QAction>(QStringLiteral("LinkIpAddrSetting"))->trigger();
    EXPECT_FALSE(windows.ConnectAddress().Field(0)->isEnabled());
}

TEST_F(EditorAgainstSimulator, AnEmptyAddressFieldIsToldAndChangesNothing) {
    main.SetLanAddress(0x7F000001u);
    windows.ChangeAddress().show();
    windows.ChangeAddress().Field(2)->clear();
    windows.ChangeAddress().PressOk();
    EXPECT_TRUE(windows.ChangeAddress().isVisible());
    EXPECT_NE(windows.ChangeAddress().findChild<QWidget*>(QStringLiteral("ConversionMessage")), nullptr);
    EXPECT_EQ(main.GetLanAddress(), 0x7F000001u);

    // Above 255 is clamped on OK as on leaving the field.
    windows.ChangeAddress().Field(2)->setText(QStringLiteral("300"));
    windows.ChangeAddress().PressOk();
    EXPECT_FALSE(windows.ChangeAddress().isVisible());
    EXPECT_EQ(main.GetLanAddress(), 0x7F00FF01u);
}

TEST_F(EditorAgainstSimulator, ThePresetFlagsCountOnlyWhileTheReadRuns) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    // However fast the read was, the show timer has nothing left to show.
    RunLoopFor(300ms);
    EXPECT_FALSE(windows.Process().isVisible());
    EXPECT_FALSE(Timer("tmProcessShow")->Enabled());
}

TEST_F(EditorAgainstSimulator, ASlowReadShowsTheProgressWindowUntilItsLastPage) {
    device.Inject(sim::SimFault::Delay(60ms).ForCommand(Code::ReadPage).Always());
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Process().isVisible(); }));
    EXPECT_EQ(windows.Process().Maximum(), 9);
    EXPECT_EQ(windows.Process().StatusText(), main.GetText(QStringLiteral("SID_UPLOAD_PARAMETER")));
    ASSERT_TRUE(AwaitReady());
    EXPECT_FALSE(windows.Process().isVisible());
}

TEST_F(EditorAgainstSimulator, DisconnectLeavesNoProgressWindowAndZeroesTheMeters) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    main.ShowProgress(std::string_view("SID_UPLOAD_PARAMETER"), 0, 9);
    windows.ShowProgress(QStringLiteral("x"), 1, 9, true);
    main.SetMeter(2, 7, "-3.5");
    main.SetCompressorLamp(0, true);
    main.Disconnect();
    EXPECT_FALSE(main.IsLinked());
    EXPECT_FALSE(Timer("tmProcessShow")->Enabled());
    EXPECT_FALSE(windows.Process().isVisible());
    EXPECT_FALSE(Timer("tmInLevelDet")->Enabled());
    EXPECT_EQ(main.Control(QStringLiteral("pbLevelOut1"))->property("Position").toInt(), 0);
    EXPECT_FALSE(main.Control(QStringLiteral("ilrCompLedOut1"))->property("Active").toBool());
}

TEST_F(EditorAgainstSimulator, MetersFollowTheDevicesLevels) {
    sim::MeterLevels levels{};
    levels[0] = 0x00800000u;  // the microphone: about -24.08 dB
    levels[7] = 0xFFFFFF00u;  // all bytes FF read 0
    device.SetMeterLevels(levels);
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    ASSERT_TRUE(RunLoopUntil([&] {
        return main.Control(QStringLiteral("LabelA"))->property("Caption").toString() == QStringLiteral("-24.08");
    }));
    EXPECT_EQ(main.Control(QStringLiteral("pbLevelBackupInA"))->property("Position").toInt(), 9);
    EXPECT_EQ(main.Control(QStringLiteral("pbLevelOut3"))->property("Position").toInt(), 0);
}

TEST_F(EditorAgainstSimulator, TheTrafficMonitorListsFramesOnlyWhileShown) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    RunLoopFor(400ms);
    EXPECT_TRUE(windows.Traffic().Lines().isEmpty());
    windows.Traffic().show();
    ASSERT_TRUE(RunLoopUntil([&] {
        for (const QString& line : windows.Traffic().Lines()) {
            if (line.startsWith(QStringLiteral("COM W 10 02 00 01 01 40 10 03 41"))) return true;
        }
        return false;
    }));
    windows.Traffic().hide();
    RunLoopFor(50ms);
    const qsizetype kept = windows.Traffic().Lines().size();
    RunLoopFor(700ms);
    EXPECT_EQ(windows.Traffic().Lines().size(), kept);
}

TEST_F(EditorAgainstSimulator, StoreNamesTheSlotInBothListsAndRecallStartsFromTheFactoryRow) {
    UsePty();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    main.ControlAs<TPbBmpButton>(QStringLiteral("bStore"))->Click();
    ASSERT_TRUE(windows.StoreList().isVisible());
    // The names are the device's now.
    const QString secondName = windows.StoreList().Grid()->item(1, 1)->text();
    EXPECT_EQ(secondName.toStdString(), windows.Names().StoreRows()[1].ScreenName());
    windows.StoreList().ChooseRow(1);
    EXPECT_EQ(windows.NameWindow().Title(), QStringLiteral("U01 : "));
    EXPECT_EQ(windows.NameWindow().Field()->text(), windows.StoreList().Grid()->item(0, 1)->text());
    windows.NameWindow().Field()->setText(QStringLiteral("ABC"));
    windows.NameWindow().PressOk();
    EXPECT_FALSE(windows.StoreList().isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return CountReceived(Code::StoreSlot) == 1; }));
    // The lists take the name once the device has acknowledged the store.
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Names().StoreRows()[0].ScreenName() == "ABC"; }));
    EXPECT_EQ(windows.Names().RecallRows()[1].ScreenName(), "ABC");
    EXPECT_EQ(windows.StoreList().Grid()->item(0, 1)->text(), QStringLiteral("ABC"));
    EXPECT_EQ(windows.StoreList().Grid()->item(1, 1)->text(), secondName);

    windows.RecallList().ShowModal();
    windows.RecallList().ChooseRow(1);
    EXPECT_EQ(windows.NameWindow().Title(), QStringLiteral("F01 : "));
    EXPECT_FALSE(windows.NameWindow().StoreMode());
    EXPECT_EQ(windows.NameWindow().Slot(), 0);
}

TEST_F(EditorAgainstSimulator, StoreWithoutALinkTellsTheUserAndKeepsTheLists) {
    windows.StoreList().ShowModal();
    windows.StoreList().ChooseRow(2);
    EXPECT_EQ(windows.NameWindow().Field()->text(), QStringLiteral("Default"));
    windows.NameWindow().Field()->setText(QStringLiteral("XYZ"));
    windows.NameWindow().PressOk();
    EXPECT_EQ(windows.Names().StoreRows()[1].ScreenName(), "Default");
    EXPECT_EQ(windows.Names().RecallRows()[2].ScreenName(), "Default");
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Information().isVisible(); }));
    EXPECT_EQ(windows.Information().Message(), main.GetText(QStringLiteral("SID_INFO_CON_FIRST")));
}

TEST_F(EditorAgainstSimulator, AChineseNameLeavesTheOtherRowsIntact) {
    windows.SetStoreName(4, QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\xe5\x90\x8d\xe5\xad\x97"));
    EXPECT_EQ(windows.Names().StoreRows()[4].ScreenName(), "\xe4\xb8\xad\xe6\x96\x87\xe5\x90\x8d");
    EXPECT_EQ(windows.StoreList().Grid()->item(3, 1)->text(), QStringLiteral("Default"));
    EXPECT_EQ(windows.StoreList().Grid()->item(5, 1)->text(), QStringLiteral("Default"));
    EXPECT_EQ(windows.StoreList().Grid()->rowCount(), 16);
}

TEST_F(EditorAgainstSimulator, ExitAsksFirstCancelKeepsTheWindowAndOkCloses) {
    main.show();
    main.close();
    EXPECT_TRUE(main.isVisible());
    ASSERT_TRUE(windows.Exit().isVisible());
    EXPECT_EQ(windows.Exit().Question(), main.GetText(QStringLiteral("SID_EXIT_QUIT")));
    windows.Exit().PressCancel();
    EXPECT_FALSE(windows.Exit().isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.ExitConfirmed());

    main.close();
    windows.Exit().PressOk();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(windows.Exit().isVisible());
}

// The whole editor with the simulator on a loopback TCP port and no serial port.
class EditorOverTcp : public ::testing::Test {
protected:
    void SetUp() override {
        main.SetPortLister(&noPorts);
        main.ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
    }
    void TearDown() override { main.Disconnect(); }

    void SetAddress127001() {
        windows.ConnectAddress().show();
        for (int i = 0; i < 4; ++i) {
            windows.ConnectAddress().Field(i)->setText(QString::number(i == 0 ? 127 : i == 3 ? 1 : 0));
        }
        windows.ConnectAddress().PressOk();
    }
    bool AwaitReady() {
        return RunLoopUntil([&] { return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled(); });
    }

    sim::SimDevice device;
    sim::TcpServer server{device, "127.0.0.1", 0};
    PortList noPorts;
    TfmMain main{server.Port(), nullptr};
    EditorWindows windows{main};
};

TEST_F(EditorOverTcp, TheAddressSetInTheNetworkWindowIsTriedAndConnects) {
    SetAddress127001();
    EXPECT_EQ(main.GetLanAddress(), 0x7F000001u);
    EXPECT_FALSE(windows.ConnectAddress().isVisible());

    main.LinkButtonClick();
    EXPECT_EQ(windows.Scan().ScanText(), main.GetText(QStringLiteral("SID_SCAN_NET")));
    ASSERT_TRUE(AwaitReady());
    EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("IP : 127.0.0.1"))) << main.windowTitle().toStdString();
    ASSERT_TRUE(RunLoopUntil([&] { return Received(device).size() >= ConnectWire().size(); }));
    Codes wire = Received(device);
    wire.resize(ConnectWire().size());
    EXPECT_EQ(wire, ConnectWire());
}

TEST_F(EditorOverTcp, ADeviceThatClosesTheConnectionIsALostLinkAtOnce) {
    SetAddress127001();
    main.LinkButtonClick();
    ASSERT_TRUE(AwaitReady());
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    // No silence is waited out, the close itself is the news: with reply
    // time-outs far longer than the wait, nothing else could drop the link
    // (the watchdog does not watch a network link).
    main.SetLinkTimeout(600000);
    device.HangUp();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Scan().isVisible(); }));
    EXPECT_FALSE(main.IsLinked());
    EXPECT_FALSE(main.IsConnected());
    EXPECT_FALSE(main.SendPath().AnyTransport());
    EXPECT_TRUE(RunLoopUntil(
        [&] { return windows.Scan().ScanText() == main.GetText(QStringLiteral("SID_LINK_BROKEN")); }));
}

// The whole editor with the simulator as a HID device, plugged in before
// the window takes its backend, and no serial port.
class EditorOverUsb : public ::testing::Test {
protected:
    void SetUp() override {
        main.SetPortLister(&noPorts);
        // Only the device's arrival may arm the search here: on a slow
        // machine the two seconds the window armed at its creation could
        // run out first. A test that connects shortens the interval then.
        StartConnect()->SetEnabled(false);
        StartConnect()->SetInterval(60000);
        // The backend's change notification, as the device monitor's would be.
        fake->OnChange = [this] {
            QMetaObject::invokeMethod(&main, [this] { main.HidDeviceChange(); }, Qt::QueuedConnection);
        };
        simHid.Plug();
        main.UseHidBackend(std::move(backend));
    }
    TTimer* StartConnect() { return main.ControlAs<TTimer>(QStringLiteral("tmStartConnect")); }

    sim::SimDevice device;
    std::unique_ptr<FakeHidBackend> backend = std::make_unique<FakeHidBackend>();
    FakeHidBackend* fake = backend.get();  // owned by the window once it takes the backend
    test::SimHidDevice simHid{device, *fake};
    PortList noPorts;
    TfmMain main;
    EditorWindows windows{main};
};

TEST_F(EditorOverUsb, TheDeviceIsTakenConnectedAndLetGoWhenUnplugged) {
    TTimer* startConnect = StartConnect();
    main.show();
    auto* status = main.ControlAs<TLabel>(QStringLiteral("lbStatus"));
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    EXPECT_EQ(status->Caption(), QStringLiteral("Detect HID"));
    EXPECT_TRUE(startConnect->Enabled());
    startConnect->SetInterval(10);

    QString firstScanText;
    ASSERT_TRUE(RunLoopUntil([&] {
        if (firstScanText.isEmpty()) firstScanText = windows.Scan().ScanText();
        return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
    }));
    EXPECT_EQ(firstScanText, main.GetText(QStringLiteral("SID_SCAN_USB")));
    EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("USB"))) << main.windowTitle().toStdString();
    const auto frames = device.ReceivedFrames();
    std::size_t afterFlags = 0;
    while (afterFlags < frames.size() && frames[afterFlags].frame.command != Code::AfterFlags) ++afterFlags;
    ASSERT_LT(afterFlags + 1, frames.size());
    EXPECT_EQ(frames[afterFlags + 1].frame.command, Code::NetworkModule);
    EXPECT_EQ(frames[afterFlags + 1].frame.receiver, 253);

    simHid.Unplug();
    ASSERT_TRUE(RunLoopUntil([&] { return status->Caption() == QStringLiteral("OffLine"); }));
    EXPECT_EQ(main.HidDevice(), nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return !main.SendPath().AnyTransport() && windows.Scan().isVisible(); }));
    EXPECT_FALSE(main.IsLinked());

    // Plugged in again, it is taken and connected again.
    windows.Scan().hide();
    device.ClearLog();
    simHid.Plug();
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    EXPECT_EQ(status->Caption(), QStringLiteral("Detect HID"));
    startConnect->SetInterval(10);
    ASSERT_TRUE(RunLoopUntil([&] {
        return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
    }));
    main.Disconnect();
    simHid.Stop();
}

// A download over USB cut off by unplugging the device gives the whole main
// window back, as every other ending of a download does: in Demo, and again
// once the device is plugged in and connected.
TEST_F(EditorOverUsb, ADownloadCutOffByUnpluggingTheDeviceLeavesTheMainWindowTakingInput) {
    device.Receive(LCmd(CM_MCS_CMD(1, Code::StoreSlot, 3)).ToBytes(kFramed));
    device.TakeDueWrites();
    test::ScriptedFileDialogs dialogs;
    main.SetFileDialogRunner(&dialogs);
    QTemporaryDir dir;
    const QString unitFile = dir.filePath(QStringLiteral("device.unt"));
    auto ready = [&] {
        return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled() &&
               !windows.Scan().isVisible() && !windows.Process().isVisible();
    };
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    StartConnect()->SetInterval(10);
    ASSERT_TRUE(RunLoopUntil(ready));
    dialogs.answers = {dir.filePath(QStringLiteral("device"))};
    main.ControlAs<QAction>(QStringLiteral("Upload"))->trigger();
    ASSERT_TRUE(RunLoopUntil([&] { return QFile::exists(unitFile) && ready(); }));

    device.Inject(sim::SimFault::Drop().ForCommand(Code::Download).Always());
    dialogs.answers = {unitFile};
    main.ControlAs<QAction>(QStringLiteral("Download"))->trigger();
    ASSERT_TRUE(windows.Process().isVisible());
    EXPECT_FALSE(main.isEnabled()) << "disabled as a whole while the download runs";
    ASSERT_TRUE(RunLoopUntil([&] { return !test::FramesOf(device, Code::Download).empty(); }));
    simHid.Unplug();
    ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_DOWNLOAD_FAILED"));
    windows.Information().close();
    auto* demo = windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"));
    ASSERT_TRUE(RunLoopUntil([&] { return demo->isEnabled(); }));
    test::ClickInWindow(*demo, demo->rect().center());
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    EXPECT_TRUE(test::MainWindowTakesInput(main)) << "in Demo";

    device.ClearFaults();
    simHid.Plug();
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    StartConnect()->SetInterval(10);
    ASSERT_TRUE(RunLoopUntil(ready));
    EXPECT_TRUE(test::MainWindowTakesInput(main)) << "after a reconnect";
    main.Disconnect();
    simHid.Stop();
}

// The window lets the USB link see a reply of the held device that waits
// for the window's own thread: while the window is held up (here: the test
// runs no event loop) for longer than a reply time-out, the command is not
// resent, and once the window goes on the reply is taken in.
TEST_F(EditorOverUsb, AReplyWaitingForTheHeldUpWindowIsSeenByTheLink) {
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    StartConnect()->SetInterval(10);
    ASSERT_TRUE(RunLoopUntil([&] {
        return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
    }));
    // The meter poll stops, and its last reply is taken in: the one reply
    // the window is held up over is the command's.
    main.StopMeterTimers();
    ASSERT_TRUE(RunLoopUntil([&] {
        const LUsbProc* usb = main.SendPath().UsbProc();
        return usb != nullptr && !usb->Busy() && usb->QueuedFrames() == 0 && !main.SendPath().UsbReportWaiting();
    }));

    // Long enough for the simulator to answer on a loaded machine: only the
    // window's hold-up may outlast it.
    constexpr auto kTimeout = 500ms;
    const std::size_t identifies = test::FramesOf(device, Code::Identify).size();
    main.SetLinkTimeout(static_cast<int>(kTimeout.count()));
    main.SendCommand(CM_MCS_CMD(1, Code::Identify), kNoMerge, kFramed);
    // From here until the loop runs again, the window is held up.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!main.SendPath().UsbReportWaiting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(main.SendPath().UsbReportWaiting()) << "no reply came to wait for the window";
    // The hold-up itself: time, by its nature.
    std::this_thread::sleep_for(3 * kTimeout);
    // The link moves on once the reply has been taken in: a frame follows the command.
    ASSERT_TRUE(RunLoopUntil([&] {
        const Codes codes = Received(device);
        return std::find(codes.rbegin(), codes.rend(), Code::Identify) != codes.rbegin();
    }));
    EXPECT_EQ(test::FramesOf(device, Code::Identify).size(), identifies + 1) << "the command was resent";
    EXPECT_TRUE(main.IsLinked());
    main.Disconnect();
    simHid.Stop();
}

TEST_F(EditorOverUsb, FailingReadsAreToldOncePerEpisodeAndASecondDeviceIsIgnored) {
    ASSERT_TRUE(RunLoopUntil([&] { return main.HidDevice() != nullptr; }));
    THidDevice* held = main.HidDevice();

    sim::SimDevice second;
    test::SimHidDevice secondHid(second, *fake, "qv8b");
    secondHid.Plug();
    RunLoopFor(200ms);
    EXPECT_EQ(main.HidDevice(), held);

    fake->FailReads(simHid.DeviceId(), EPROTO, 20);
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Information().isVisible(); }));
    EXPECT_TRUE(windows.Information().Message().startsWith(QStringLiteral("READ ERROR: ")));
    windows.Information().findChild<TPbBmpButton*>(QStringLiteral("btnOK"))->Click();
    RunLoopFor(500ms);
    EXPECT_FALSE(windows.Information().isVisible()) << "one message for the whole episode";
    secondHid.Stop();
    simHid.Stop();
}

TEST(EditorOverUnopenableUsb, ADeviceThatCannotBeOpenedIsToldAndTheSerialPortIsStillTried) {
    sim::SimDevice device;
    sim::PtyServer server(device);
    PortList ports;
    ports.ports = {{1, server.Path()}};
    auto backend = std::make_unique<FakeHidBackend>();
    FakeHidDeviceSpec locked = test::SimHidDevice::Spec("hidraw3");
    locked.openError = EACCES;
    backend->Plug(locked);
    TfmMain main;
    EditorWindows windows(main);
    main.SetPortLister(&ports);
    main.UseHidBackend(std::move(backend));
    main.ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetInterval(10);
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Information().isVisible(); }));
    EXPECT_TRUE(windows.Information().Message().contains(QStringLiteral("Permission denied")))
        << windows.Information().Message().toStdString();
    EXPECT_EQ(main.HidDevice(), nullptr);
    windows.Information().findChild<TPbBmpButton*>(QStringLiteral("btnOK"))->Click();
    ASSERT_TRUE(RunLoopUntil([&] { return main.IsConnected() && main.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled(); }));
    EXPECT_EQ(main.ActiveTransport(), TransportKind::Serial);
    main.Disconnect();
}

// Pictures of the scan, store, recall and unlock windows for a person to look at.
TEST_F(EditorAgainstSimulator, Screenshots) {
    main.LinkButtonClick();
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"))->isEnabled(); }));
    const QString folder = QStringLiteral(QV8_SCREENSHOT_DIR);
    EXPECT_TRUE(windows.Scan().grab().save(folder + QStringLiteral("/scan-window.png")));
    windows.Scan().hide();
    windows.StoreList().ShowModal();
    RunLoopFor(50ms);
    EXPECT_TRUE(windows.StoreList().grab().save(folder + QStringLiteral("/store-list.png")));
    windows.StoreList().hide();
    windows.RecallList().ShowModal();
    RunLoopFor(50ms);
    EXPECT_TRUE(windows.RecallList().grab().save(folder + QStringLiteral("/recall-list.png")));
    windows.RecallList().hide();
    windows.ShowUnlockWindow();
    RunLoopFor(50ms);
    EXPECT_TRUE(windows.Unlock().grab().save(folder + QStringLiteral("/unlock-window.png")));
}

}  // namespace
}  // namespace qv8
