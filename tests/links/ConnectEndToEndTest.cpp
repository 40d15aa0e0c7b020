/*
 * Connects the editor's link side to a simulated device over a pseudo-terminal, a loopback socket
 * or a fake HID backend, and checks both ends. A test starts a search, and AwaitReady feeds
 * transport errors back into it until the parameters are read; the simulator's log of received
 * frames is then compared with the expected codes. The link logic belongs to the rig's GUI thread,
 * so tests reach it through rig.gui.Run, while the simulator answers on its own thread. That is
 * why results from the device are waited for, not read at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/SimHidDevice.h"
#include "ConnectEndToEndSupport.h"
#include "support/FakeHidBackend.h"
#include "links/hid/Qv8HidDevice.h"
#include "links/hid/THidDeviceController.h"
#include "protocol/Commands.h"
#include "sim/PtyServer.h"
#include "sim/TcpServer.h"

namespace qv8 {
namespace {

using test::EditorLink;
using test::kWait;
using test::PortList;
using test::WaitUntil;
using test::ChangeSettings;
using test::Codes;
using test::ConnectWire;
using test::Received;

// Serves one simulated device on a pseudo-terminal and lists it as the only serial port; tests may
// replace the list before they start a search.
class ConnectSerialEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are changed before the server exists, so no frame can read the old ones.
        ChangeSettings(device);
        server = std::make_unique<sim::PtyServer>(device);
        ports.ports = {{1, server->Path()}};
        // Every frame must find the editor with all earlier replies taken:
        // one frame pending at a time.
        device.SetFrameListener([this](const sim::SimLogEntry&) {
            // The number of frames before this one, which must equal the replies already taken: on
            // the third frame it is 2, so two replies must be in. This holds only where each frame
            // brings one reply, so just the whole-read test checks the flag.
            const std::size_t before = ++framesSeen - 1;
            if (rig.owner.Frames().size() != before) overlapped = true;
        });
    }

    // The simulator's thread runs the frame listener, which reads the rig:
    // it stops before the rig, declared after it, is destroyed.
    void TearDown() override { server.reset(); }

    // The unlock window's verdict, read on the GUI thread that sets it.
    std::uint8_t UnlockResult() {
        std::uint8_t result = 0;
        // The local is captured by reference and returned right after, which relies on Run coming
        // back only when the lambda has finished.
        rig.gui.Run([&] { result = editor.unlock.Result(); });
        return result;
    }

    // The last kBlockSize bytes of the model's file form, which leaves out whatever stands before
    // the settings, so they compare byte for byte with the simulator's current block. The file
    // form must be at least that long.
    Bytes ModelBlock() {
        Bytes file;
        rig.gui.Run([&] { file = editor.logic.model.ToFileString(); });
        return Bytes(file.end() - static_cast<std::ptrdiff_t>(kBlockSize), file.end());
    }

    sim::SimDevice device;
    // Held by pointer so that TearDown can stop it ahead of the other members.
    std::unique_ptr<sim::PtyServer> server;
    PortList ports;
    test::LinkRig rig;
    // Declared after the rig, so it is destroyed first: its destructor still drops the transports
    // on the rig's GUI thread.
    EditorLink editor{rig, ports};
    // Atomic, like the flag below: the simulator's thread writes them and the test's thread reads
    // the flag.
    std::atomic<std::size_t> framesSeen{0};
    std::atomic<bool> overlapped{false};
};

TEST_F(ConnectSerialEndToEnd, ReadsTheWholeDeviceOneFrameAtATime) {
    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(editor.AwaitReady());
    // Ready is set as the two polling commands are handed to the send path, which can be before
    // the simulator has logged them, so the full count is awaited before the codes are compared.
    ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() >= ConnectWire().size(); }));
    EXPECT_EQ(Received(device), ConnectWire());
    EXPECT_FALSE(overlapped.load());

    rig.gui.Run([&] {
        EXPECT_TRUE(editor.logic.connect.Linked());
        EXPECT_TRUE(editor.logic.connect.Connected());
        EXPECT_EQ(editor.logic.presets.PresetNo(), 3);
        EXPECT_EQ(editor.logic.model.GetGain(1), 37) << "the music volume";
        // Slot 2's name stands at row 2 of the store list but at row 3 of the recall list, which
        // has one row more in front.
        EXPECT_EQ(editor.logic.names.StoreRows()[2].ScreenName(), "ABC");
        EXPECT_EQ(editor.logic.names.RecallRows()[3].ScreenName(), "ABC");
    });
    const sim::SimSettingBlock current = device.CurrentBlock();
    EXPECT_EQ(ModelBlock(), Bytes(current.Bytes().begin(), current.Bytes().end()));
    EXPECT_EQ(editor.labels, std::vector<std::string>{"1/1"});
}

TEST_F(ConnectSerialEndToEnd, ASilentPortIsPassedAndTheSecondConnects) {
    sim::SimDevice silent;
    // This device takes frames but answers none, so its try ends with the no-answer error that
    // AwaitReady passes on.
    silent.Inject(sim::SimFault::Drop().Always());
    sim::PtyServer silentServer(silent);
    ports.ports = {{1, silentServer.Path()}, {2, server->Path()}};

    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(editor.AwaitReady());
    EXPECT_EQ(editor.labels, (std::vector<std::string>{"1/2", "2/2"}));
    // One scan and nothing else: a try scans with no resends, so the silent device is asked once.
    EXPECT_EQ(Received(silent), Codes{Code::Scan});
    rig.gui.Run([&] { EXPECT_EQ(LinkConnector::Active(*rig.path), TransportKind::Serial); });
}

TEST_F(ConnectSerialEndToEnd, EachTryDropsEveryTransportNotOnlyItsKind) {
    rig.gui.Run([&] {
        ScanTry serial;
        serial.kind = TransportKind::Serial;
        serial.portPath = server->Path();
        ASSERT_TRUE(editor.connector.Open(serial, 1));
        ScanTry usb;
        usb.kind = TransportKind::Usb;
        ASSERT_TRUE(editor.connector.Open(usb, 1));
        // The try that opened was a USB one, yet the serial transport is gone too.
        EXPECT_EQ(rig.path->CommProc(), nullptr);
        EXPECT_EQ(LinkConnector::Active(*rig.path), TransportKind::Usb);
        // Only the path differs from the try that opened before. The failed open must still have
        // dropped the USB transport, leaving none active.
        ScanTry missing = serial;
        missing.portPath = "/dev/qv8-no-such-port";  // does not open
        EXPECT_FALSE(editor.connector.Open(missing, 1));
        EXPECT_EQ(LinkConnector::Active(*rig.path), TransportKind::None);
    });
}

TEST_F(ConnectSerialEndToEnd, NothingToTryFindsNoDevice) {
    ports.ports.clear();
    editor.StartSearch(false, 0, ports);
    rig.gui.Run([&] {
        EXPECT_EQ(editor.search.Plan().Total(), 0);
        // With an empty plan the first try never starts, so the editor's exhausted flag is not set
        // either and AwaitReady would run to its time-out. The search is asked directly instead.
        EXPECT_EQ(editor.search.EndTry(), ScanSearch::Outcome::Exhausted);
    });
    EXPECT_TRUE(editor.labels.empty());
}

TEST_F(ConnectSerialEndToEnd, RefusedIdentitiesReleaseTheDeviceOrEveryDevice) {
    // A wrong model is released at its own address, 1; a wrong version is released at 255.
    for (auto [identity, address] : {std::pair{"QV-7 V010", std::uint8_t{1}}, std::pair{"QV-8 V011", std::uint8_t{255}}}) {
        device.SetIdentity(identity);
        // Both logs are emptied so that the three frames and the one refusal counted below belong
        // to this round.
        device.ClearLog();
        editor.host.Clear();
        editor.StartSearch(false, 0, ports);
        ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() >= 3; })) << identity;
        const auto frames = device.ReceivedFrames();
        EXPECT_EQ(Received(device), (Codes{Code::Scan, Code::Identify, Code::Release})) << identity;
        EXPECT_EQ(frames[2].frame.receiver, address) << identity;
        rig.gui.Run([&] { EXPECT_FALSE(editor.logic.connect.Linked()); });
        EXPECT_EQ(editor.host.Count("Refused"), 1u);
        editor.Disconnect();
    }
}

// A short reply is refused and asked for again; the read completes with the
// whole replies that follow, and a short meter reply shows nothing.
TEST_F(ConnectSerialEndToEnd, ShortRepliesAreAskedForAgainAndTheReadCompletes) {
    device.Inject(sim::SimFault::ShortPayload(0).ForCommand(Code::LockStatus));
    // Two short replies are the most a request survives, since a third refusal fails the read.
    device.Inject(sim::SimFault::ShortPayload(3).ForCommand(Code::SlotName).Times(2));
    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(editor.AwaitReady());
    Codes wire = ConnectWire();
    // The plain read starts scan, identify, lock status, so the repeated lock status goes in at
    // index 2. That moves the first slot name from index 5 to 6, where its two repeats go in.
    wire.insert(wire.begin() + 2, Code::LockStatus);
    wire.insert(wire.begin() + 6, 2, Code::SlotName);
    ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() >= wire.size(); }));
    EXPECT_EQ(Received(device), wire);
    const auto names = test::FramesOf(device, Code::SlotName);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_EQ(names[0], names[2]) << "slot 0 asked for three times";
    rig.gui.Run([&] { EXPECT_EQ(editor.logic.names.StoreRows()[0].deviceName, "KTV1   ") << "the whole name"; });

    device.Inject(sim::SimFault::ShortPayload(4).ForCommand(Code::Meters));
    device.SetMeterLevels({0x00800000, 0, 0, 0, 0, 0, 0, 0});
    editor.host.Clear();
    // Neither request may merge with a queued one, so the device gets two and the short reply uses
    // up the fault before the whole one comes.
    rig.gui.Run([&] {
        editor.SendCommand(CM_MCS_CMD(1, Code::Meters), kNoMerge, kFramed);  // answered short
        editor.SendCommand(CM_MCS_CMD(1, Code::Meters), kNoMerge, kFramed);  // answered whole
    });
    // A whole meter reply reports meters 0 to 4 in order, so once meter 4 is seen the count of
    // meter 0 is final.
    ASSERT_TRUE(WaitUntil([&] { return editor.host.Count("Meter 4") == 1; }));
    EXPECT_EQ(editor.host.Count("Meter 0"), 1u) << "a short meter reply is no reading";
    EXPECT_EQ(editor.host.Count("Meter 0 9 -24.08"), 1u);
}

TEST_F(ConnectSerialEndToEnd, LockedDeviceIsReadOnlyAfterTheRightPassword) {
    device.Lock("1234");
    editor.StartSearch(false, 0, ports);
    // The lock status reply stops the read and starts the unlock window's timer, with 100 as the
    // delay for a serial link. AwaitReady would not return true here.
    ASSERT_TRUE(WaitUntil([&] { return editor.host.Count("UnlockTimer 100") == 1; }));
    auto submit = [&](const char* typed) {
        rig.gui.Run([&] {
            // The wait is marked pending before the password goes out, within one run on the GUI
            // thread, so the verdict cannot be set before it and then be wiped.
            editor.unlock.Submit();
            editor.SendCommand(CM_MCS_PASS_SUBMIT(editor.DeviceId(), 0, PasswordBytes(typed)), kNoMerge, kFramed);
        });
        EXPECT_TRUE(WaitUntil([&] { return UnlockResult() != UnlockVerdictWait::kPending; }));
        UnlockVerdictWait::Step step{};
        // Tick turns the verdict into the window's next step; the test calls it in place of the
        // window's timer.
        rig.gui.Run([&] { step = editor.unlock.Tick(); });
        return step;
    };
    EXPECT_EQ(submit("0000"), UnlockVerdictWait::Step::PasswordError);
    EXPECT_EQ(Received(device), (Codes{Code::Scan, Code::Identify, Code::LockStatus, Code::PassSubmit}))
        << "nothing is read before the password";
    EXPECT_EQ(submit("1234"), UnlockVerdictWait::Step::Accepted);
    // An accepted password does not go on with the read by itself: asking for the preset flags
    // does, and the rest follows from their reply.
    rig.gui.Run([&] { editor.logic.connect.RequestPresetFlags(); });
    ASSERT_TRUE(editor.AwaitReady());
}

TEST_F(ConnectSerialEndToEnd, AShortLockPasswordUnlocksWithTheSameBytes) {
    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(editor.AwaitReady());
    // Lock and unlock both build their bytes with PasswordBytes, so a password shorter than the
    // field must come out the same both times.
    rig.gui.Run([&] { editor.SendCommand(CM_MCS_SET_LOCK(editor.DeviceId(), PasswordBytes("80")), kNoMerge, kFramed); });
    ASSERT_TRUE(WaitUntil([&] { return device.IsLocked(); }));
    editor.Disconnect();

    editor.ready = false;
    // Clears the first connection's calls, so the timer counted below can only come from the
    // second.
    editor.host.Clear();
    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(WaitUntil([&] { return editor.host.Count("UnlockTimer") == 1; })) << "the next connect finds it locked";
    rig.gui.Run([&] {
        editor.unlock.Submit();
        editor.SendCommand(CM_MCS_PASS_SUBMIT(editor.DeviceId(), 0, PasswordBytes("80")), kNoMerge, kFramed);
    });
    ASSERT_TRUE(WaitUntil([&] { return UnlockResult() == UnlockVerdictWait::kAccepted; }));
    EXPECT_FALSE(device.IsLocked());
}

// Replies from another sender keep nothing alive: with a meter request each
// second the link drops on the 6th tick, or with the long limit of a factory
// reset not before the 16th.
TEST_F(ConnectSerialEndToEnd, RepliesFromAnotherSenderLetTheWatchdogDropTheLink) {
    editor.StartSearch(false, 0, ports);
    ASSERT_TRUE(editor.AwaitReady());
    device.Inject(sim::SimFault::OtherSender(2).Always());
    for (int limit : {LinkWatchdog::kNormalLimit, LinkWatchdog::kLongLimit}) {
        rig.gui.Run([&] {
            // The link stays up between the two rounds, as Tick only reports that it should drop;
            // the count must therefore start from zero again.
            editor.logic.watchdog.Reset();
            editor.logic.watchdog.SetLimit(limit);
        });
        int dropTick = 0;
        // Twenty ticks go past the long limit's drop on the 16th, so a watchdog that does not fire
        // leaves dropTick at 0 and fails the check.
        for (int tick = 1; tick <= 20 && dropTick == 0; ++tick) {
            const std::size_t foreign = editor.host.Count("ForeignSender");
            rig.gui.Run([&] { editor.SendCommand(CM_MCS_CMD(1, Code::Meters), kMayMerge, kFramed); });
            // The tick waits until the foreign reply has been handled; otherwise a reply that
            // wrongly restarted the watchdog might arrive too late to show.
            ASSERT_TRUE(WaitUntil([&] { return editor.host.Count("ForeignSender") > foreign; }));
            rig.gui.Run([&] {
                const bool watched = LinkConnector::Active(*rig.path) == TransportKind::Serial;
                if (editor.logic.watchdog.Tick(watched, editor.logic.connect.Linked())) dropTick = tick;
            });
        }
        EXPECT_EQ(dropTick, limit + 1);
    }
}

TEST(ConnectNetworkEndToEnd, ReadsTheWholeDeviceOverLoopback) {
    sim::SimDevice device;
    ChangeSettings(device);
    // Port 0 lets the system pick a free port, which the rig is then given.
    sim::TcpServer server(device, "127.0.0.1", 0);
    PortList noPorts;
    test::LinkRig rig(server.Port());
    EditorLink editor(rig, noPorts);
    const LanAddress address = PackAddress({127, 0, 0, 1});
    ASSERT_TRUE(rig.ConnectSocket());  // the network try's socket, activated as the try starts
    editor.StartSearch(false, address, noPorts);
    ASSERT_TRUE(editor.AwaitReady());
    ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() >= ConnectWire().size(); }));
    EXPECT_EQ(Received(device), ConnectWire());
    EXPECT_EQ(editor.labels, std::vector<std::string>{"1/1"});
    rig.gui.Run([&] {
        EXPECT_EQ(LinkConnector::Active(*rig.path), TransportKind::Network);
        EXPECT_EQ(ConnectedPortText(TransportKind::Network, "", address), "IP : 127.0.0.1");
        EXPECT_EQ(editor.logic.names.RecallRows()[3].ScreenName(), "ABC");
    });
}

// The simulator on the fake HID backend, attached before the editor starts,
// and the main window's HID handling: the QV-8 taken on the start-up pass,
// frames written as output reports, each input report's frame handed to the
// USB link.
class ConnectUsbEndToEnd : public ::testing::Test {
protected:
    ConnectUsbEndToEnd() {
        ChangeSettings(device);
        auto backend = std::make_unique<FakeHidBackend>();
        // The plain pointer is taken before the backend moves into the controller, because the
        // simulated device keeps working on it.
        FBackend = backend.get();
        FSimHid = std::make_unique<test::SimHidDevice>(device, *FBackend);
        FSimHid->Plug();
        // The controller and holder are made on the GUI thread, and the destructor frees them
        // there as well.
        rig.gui.Run([&] {
            FController = std::make_unique<THidDeviceController>(std::move(backend), rig.gui);
            FHolder = std::make_unique<Qv8DeviceHolder>(*FController);
            FController->SetOnDeviceChange([](THidDeviceController& sender) { sender.Enumerate(); });
            FController->OnEnumerate = [this](THidDevice& hidDev, int idx) { return FHolder->Enumerate(hidDev, idx); };
            FController->SetOnDeviceData([this](THidDevice&, std::uint8_t, const std::uint8_t* data, std::uint16_t size) {
                // There is no USB link until a USB try opens one; input reports that come without
                // it are dropped, as are reports that hold no frame.
                LUsbProc* usb = rig.path->UsbProc();
                const auto frame = FrameInInputReport(data, size);
                if (usb != nullptr && frame) usb->OnReceive(frame->data(), frame->size());
            });
            FController->SetOnDeviceUnplug([this](THidDevice& hidDev) {
                // The comparison comes before the holder is told, while it still knows its device.
                // Clearing the output also ends the use of the pointer that the write function
                // keeps.
                if (&hidDev == FHolder->Device()) rig.path->SetHidOutput(std::nullopt);
                FHolder->Unplug(hidDev);
            });
            FHolder->OnTaken = [this](THidDevice& hidDev) {
                THidDevice* held = &hidDev;
                rig.path->SetHidOutput(HidOutput{hidDev.Caps().OutputReportByteLength, [held](const Bytes& report) {
                                                     std::size_t written = 0;
                                                     held->WriteFile(report.data(), report.size(), written);
                                                 }});
            };
        });
        rig.gui.Drain();  // the controller's start-up pass takes the device
    }
    // The editor goes first, dropping its transports while the HID side still stands, and then the
    // simulated device stops, so nothing feeds the controller as it is freed.
    ~ConnectUsbEndToEnd() override {
        editor.reset();
        FSimHid->Stop();
        // The controller goes first: it unplugs a device still held once
        // more, and that handler needs the holder.
        rig.gui.Run([&] {
            FController.reset();
            FHolder.reset();
        });
    }

    bool UsbHeld() {
        bool held = false;
        rig.gui.Run([&] { held = FHolder->Device() != nullptr; });
        return held;
    }

    sim::SimDevice device;
    test::LinkRig rig;
    PortList noPorts;
    // Held by pointer so the destructor can end it before the HID members, which are declared
    // later and would otherwise go first.
    std::unique_ptr<EditorLink> editor = std::make_unique<EditorLink>(rig, noPorts);
    FakeHidBackend* FBackend = nullptr;  // owned by the controller
    std::unique_ptr<test::SimHidDevice> FSimHid;
    std::unique_ptr<THidDeviceController> FController;  // GUI thread only
    std::unique_ptr<Qv8DeviceHolder> FHolder;
};

TEST_F(ConnectUsbEndToEnd, UsbIsTriedFirstAndAsksTheNetworkModuleAfterTwenty) {
    ASSERT_TRUE(UsbHeld());
    PortList ports;
    // This port could not open, but it is not reached: it makes the plan two tries long, so the
    // single label "1/2" shows that USB came first.
    ports.ports = {{1, "/dev/nonexistent-port"}};
    editor->StartSearch(true, 0, ports);
    ASSERT_TRUE(editor->AwaitReady());
    Codes wire = ConnectWire();
    // Over USB one more request goes out after the preset number at index 4 and before the first
    // slot name, and it is addressed to the network module, not the device.
    wire.insert(wire.begin() + 5, Code::NetworkModule);
    ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() >= wire.size(); }));
    EXPECT_EQ(Received(device), wire);
    EXPECT_EQ(device.ReceivedFrames()[5].frame.receiver, kNetworkModuleAddress);
    EXPECT_EQ(editor->labels, std::vector<std::string>{"1/2"});
    rig.gui.Run([&] {
        EXPECT_EQ(editor->search.Current().LabelKey(), "SID_SCAN_USB");
        EXPECT_EQ(LinkConnector::Active(*rig.path), TransportKind::Usb);
        EXPECT_EQ(editor->logic.names.RecallRows()[3].ScreenName(), "ABC");
    });
    EXPECT_EQ(editor->host.Count("Resends 3"), 1u);
}

}  // namespace
}  // namespace qv8
