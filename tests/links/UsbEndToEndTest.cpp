#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "../support/Hex.h"
#include "../support/SimHidDevice.h"
#include "EndToEndChecks.h"
#include "support/FakeHidBackend.h"
#include "links/hid/Qv8HidDevice.h"
#include "links/hid/THidDeviceController.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

using test::kWait;
using Ms = std::chrono::milliseconds;

// What the main window does with its HID controller and the USB link, without
// the window: it takes the QV-8 when a change pass finds it, writes the USB
// link's frames to it as output reports, lets the link's time-outs see a
// report that waits for the GUI thread, hands the frame of each input report
// to the link, and when the device is unplugged lets it go and drops the link
// once the link-broken timer fires. GUI thread only, except the waits and
// the counts.
class UsbWindow {
public:
    static constexpr Ms kLinkBrokenInterval{300};

    UsbWindow(test::LinkRig& rig, std::unique_ptr<HidBackend> backend)
        : FRig(rig),
          FController(std::make_unique<THidDeviceController>(std::move(backend), rig.gui)),
          FHolder(*FController),
          FLinkBroken(rig.timers.CreateTimer(kLinkBrokenInterval, [this] { LinkBroken(); })) {
        FController->SetOnDeviceChange([](THidDeviceController& sender) { sender.Enumerate(); });
        FController->OnEnumerate = [this](THidDevice& hidDev, int idx) { return FHolder.Enumerate(hidDev, idx); };
        FController->SetOnDeviceData([this](THidDevice&, std::uint8_t reportId, const std::uint8_t* data,
                                            std::uint16_t size) { InputReport(reportId, data, size); });
        FController->SetOnDeviceUnplug([this](THidDevice& hidDev) { Unplugged(hidDev); });
        FHolder.OnTaken = [this](THidDevice& hidDev) { Taken(hidDev); };
        FRig.path->SetUsbInputHoldHandler([this](bool hold) { HoldReader(hold); });
    }
    // The controller goes first: it unplugs a device still held once more,
    // and that handler needs the holder.
    ~UsbWindow() { FController.reset(); }

    // The connect sequence's USB step.
    bool ConnectUsb() {
        if (FHolder.Device() == nullptr) return false;
        auto proc = std::make_unique<LUsbProc>(FRig.owner, FRig.gui, FRig.timers);
        if (!proc->Open()) return false;
        FRig.path->SetUsbProc(std::move(proc));
        return true;
    }

    THidDeviceController& Controller() { return *FController; }
    THidDevice* Held() const { return FHolder.Device(); }
    bool LinkBrokenPending() const { return FLinkBroken->IsActive(); }

    // Waits until the held device has been let go count times in all.
    bool WaitForReleases(int count) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, kWait, [&] { return FReleases >= count; });
    }
    int Releases() const {
        std::lock_guard lock(FMutex);
        return FReleases;
    }
    // Waits until the reader of the held device has been held count times in all.
    bool WaitForHolds(int count) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, kWait, [&] { return FHolds >= count; });
    }
    // The most bytes the USB link had waiting after a report was pushed in.
    std::size_t LargestBacklog() const { return FLargestBacklog; }
    // Waits until count input reports have been handled, with or without a link.
    bool WaitForReports(int count) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, kWait, [&] { return FReports >= count; });
    }
    // How often the link's time-outs found a report waiting for the GUI thread.
    int TimeoutsFindingAReport() const { return FTimeoutsFindingAReport.load(); }

private:
    void Taken(THidDevice& hidDev) {
        THidDevice* held = &hidDev;
        hidDev.ReleaseReading();
        FRig.path->SetHidOutput(HidOutput{hidDev.Caps().OutputReportByteLength, [held](const Bytes& report) {
                                              std::size_t written = 0;
                                              held->WriteFile(report.data(), report.size(), written);
                                          }});
        // Counted on its way: the link asks it at its reply time-outs only.
        FRig.path->SetUsbSourceCheck([this, waiting = hidDev.ReportWaitingCheck()] {
            if (!waiting()) return false;
            ++FTimeoutsFindingAReport;
            return true;
        });
    }

    void InputReport(std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size) {
        PassOn(reportId, data, size);
        Count(FReports);
    }

    void PassOn(std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size) {
        LUsbProc* usb = FRig.path->UsbProc();
        const auto frame = FrameInInputReport(data, size);
        if (usb == nullptr || !frame) return;  // no link yet: the report goes nowhere
        Bytes report{reportId};
        report.insert(report.end(), frame->begin(), frame->end());
        FRig.path->TraceUsbRead(report.data(), report.size());
        FRig.path->UsbReceive(frame->data(), frame->size());
        FLargestBacklog = std::max(FLargestBacklog, usb->ReceiveBacklog());
    }

    void HoldReader(bool hold) {
        THidDevice* held = FHolder.Device();
        if (held == nullptr) return;
        if (hold) {
            held->HoldReading();
            Count(FHolds);
        } else {
            held->ReleaseReading();
        }
    }

    void Count(int& counter) {
        {
            std::lock_guard lock(FMutex);
            ++counter;
        }
        FChanged.notify_all();
    }

    void Unplugged(THidDevice& hidDev) {
        // No write may reach the device once it has been checked in.
        if (&hidDev == FHolder.Device()) {
            FRig.path->SetHidOutput(std::nullopt);
            FRig.path->SetUsbSourceCheck(nullptr);
        }
        if (!FHolder.Unplug(hidDev)) return;
        if (FRig.path->UsbProc() != nullptr) FLinkBroken->Start();
        Count(FReleases);
    }

    void LinkBroken() {
        FLinkBroken->Stop();
        FRig.path->DropUsbProc();
    }

    test::LinkRig& FRig;
    std::unique_ptr<THidDeviceController> FController;
    Qv8DeviceHolder FHolder;
    std::unique_ptr<Timer> FLinkBroken;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    int FReleases = 0;
    int FReports = 0;
    int FHolds = 0;
    std::atomic<int> FTimeoutsFindingAReport{0};
    std::size_t FLargestBacklog = 0;  // GUI thread only
};

// The simulator on the fake HID backend, attached before the editor starts,
// and the window's USB handling on a GUI thread of its own.
class LinkUsbEndToEnd : public ::testing::Test {
protected:
    LinkUsbEndToEnd() {
        auto backend = std::make_unique<FakeHidBackend>();
        FBackend = backend.get();
        FSimHid = std::make_unique<test::SimHidDevice>(FDevice, *FBackend);
        // The backend's change notification, as the udev monitor's would be.
        FBackend->OnChange = [this] {
            FRig.gui.Post([this] {
                if (FWindow) FWindow->Controller().DeviceChange();
            });
        };
        FSimHid->Plug();
        FRig.gui.Run([&] { FWindow = std::make_unique<UsbWindow>(FRig, std::move(backend)); });
        FRig.gui.Drain();  // the controller's start-up pass
    }
    ~LinkUsbEndToEnd() override {
        FRig.gui.Run([&] { FRig.path->DropUsbProc(); });
        FSimHid->Stop();
        FRig.gui.Run([&] { FWindow.reset(); });
    }

    template <typename F>
    auto OnGui(F f) {
        decltype(f()) result{};
        FRig.gui.Run([&] { result = f(); });
        return result;
    }
    bool Connect() {
        return OnGui([&] { return FWindow->ConnectUsb(); });
    }
    THidDevice* Held() {
        return OnGui([&] { return FWindow->Held(); });
    }
    LUsbProc* UsbProc() {
        return OnGui([&] { return FRig.path->UsbProc(); });
    }
    void AdvanceTimers(Ms by) {
        FRig.gui.Run([&] { FRig.timers.Advance(by); });
    }
    std::size_t ReceivedByDevice() const { return FDevice.ReceivedFrames().size(); }

    sim::SimDevice FDevice;
    test::LinkRig FRig;
    FakeHidBackend* FBackend = nullptr;  // owned by the controller
    std::unique_ptr<test::SimHidDevice> FSimHid;
    std::unique_ptr<UsbWindow> FWindow;  // GUI thread only
};

TEST_F(LinkUsbEndToEnd, EachCommandClassGetsItsReplyWithItsRoundTrip) {
    THidDevice* held = Held();
    ASSERT_NE(held, nullptr) << "the start-up pass takes the device";
    EXPECT_EQ(held->Attributes().VendorID, kQv8VendorId);
    ASSERT_TRUE(Connect());
    ASSERT_NO_FATAL_FAILURE(test::ExpectEachCommandClassAnswered(FRig, FDevice, UsbProc()->Id()));
    // Every frame went out as a whole output report: report id 0, the frame, zeros.
    const auto cases = test::OneCommandOfEachClass();
    const std::vector<HidBytes> written = FBackend->Written(FSimHid->DeviceId());
    ASSERT_EQ(written.size(), cases.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const Bytes frame = cases[i].first->ToBytes(kFramed);
        ASSERT_EQ(written[i].size(), 65u);
        EXPECT_EQ(written[i][0], 0);
        EXPECT_EQ(Bytes(written[i].begin() + 1, written[i].begin() + 1 + static_cast<std::ptrdiff_t>(frame.size())), frame);
        EXPECT_TRUE(std::all_of(written[i].begin() + 1 + static_cast<std::ptrdiff_t>(frame.size()), written[i].end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST_F(LinkUsbEndToEnd, AThousandEditsWhileAReplyIsPendingLeaveOneFrameQueued) {
    ASSERT_TRUE(Connect());
    FDevice.Inject(sim::SimFault::Delay(Ms(200)).ForCommand(Code::Scan));
    std::size_t queued = 0;
    FRig.gui.Run([&] {
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
        for (int i = 0; i < 1000; ++i) {
            FRig.path->SendCommand(CM_MCS_GAIN(1, 2, static_cast<std::uint16_t>(i), 0), kMayMerge, kFramed);
        }
        queued = FRig.path->UsbProc()->QueuedFrames();
    });
    EXPECT_EQ(queued, 1u);
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    EXPECT_GE(FRig.owner.Frames()[0].roundTripMs, 200u) << "the delayed reply's round trip";
    const auto frames = FDevice.ReceivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].bytes, CM_MCS_GAIN(1, 2, 999, 0).ToBytes(kFramed));
}

// The worker falls behind (here: it waits in a write to the device) while
// input reports keep coming: once the link's backlog is full the HID reader
// is held and the reports wait with the device; when the worker goes on,
// every frame is handed on, in order.
TEST_F(LinkUsbEndToEnd, ABurstWhileTheWorkerIsBehindHoldsTheReaderAndLosesNoFrame) {
    std::promise<void> goOn;
    std::shared_future<void> wentOn = goOn.get_future().share();
    std::atomic<bool> writing{false};
    FRig.owner.usbWrite = [&, wentOn](const std::uint8_t* bytes, std::size_t length) {
        if (!writing.exchange(true)) wentOn.wait();
        FRig.path->UsbWriteReport(bytes, length);
    };
    ASSERT_TRUE(Connect());
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(test::WaitUntil([&] { return writing.load(); }));

    // Some 37 KB of frames: many times the backlog, so the reader is held
    // again and again.
    constexpr int kFrames = 1000;
    for (int i = 0; i < kFrames; ++i) {
        const Bytes frame = test::NumberedReply(static_cast<std::uint16_t>(i));
        HidBytes report(1 + test::SimHidDevice::kReportDataSize, 0);
        std::copy(frame.begin(), frame.end(), report.begin() + 1);
        FBackend->QueueInput(FSimHid->DeviceId(), std::move(report));
    }
    ASSERT_TRUE(FWindow->WaitForHolds(1));
    goOn.set_value();

    // Each report crosses to the GUI thread and back, which a sanitizer
    // build on a loaded machine makes slow: the wait is for the frames, not
    // for a time, so its bound is wide.
    ASSERT_TRUE(FRig.owner.WaitForFrames(kFrames + 1, std::chrono::seconds(60)))
        << FRig.owner.Frames().size() << " frames handed on";
    std::vector<Bytes> burst;
    for (const auto& f : FRig.owner.Frames()) {
        if (LCmd(f.bytes, kFramed).Command() == Code::Meters) burst.push_back(f.bytes);
    }
    ASSERT_EQ(burst.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(burst[static_cast<std::size_t>(i)], test::NumberedReply(static_cast<std::uint16_t>(i))) << "frame " << i;
    }
    EXPECT_LE(OnGui([&] { return FWindow->LargestBacklog(); }),
              EventLink::kReceiveBacklog + test::SimHidDevice::kReportDataSize);
    EXPECT_TRUE(FRig.owner.Errors().empty());
}

TEST_F(LinkUsbEndToEnd, DroppingAfterSendingWritesTheFramesQueuedBehindAMissingReply) {
    ASSERT_TRUE(Connect());
    test::ExpectDropAfterSendingWritesTheQueue(FRig, FDevice, *FRig.path->UsbProc());
}

TEST_F(LinkUsbEndToEnd, DroppedRepliesAreResentThenReportedAsNoAnswer) {
    ASSERT_TRUE(Connect());
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(20); });
    FDevice.Inject(sim::SimFault::Drop().Always());
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    const LinkError error = FRig.owner.Errors()[0];
    EXPECT_EQ(error.code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(error.arg, 1);
    EXPECT_EQ(error.link, UsbProc()->Id());
    EXPECT_EQ(ReceivedByDevice(), 3u) << "written, then resent twice";
    EXPECT_TRUE(FRig.owner.Frames().empty());
}

// The program is held up (here: the GUI thread, from the moment it sends a
// command) for more than a reply time-out. A device that answers has its
// reply read, and it waits at the hand-over to the GUI thread: the worker's
// time-outs find it there, so the command is not resent and nothing is
// reported missing, and once the GUI thread goes on the reply is handed on.
// A device that does not answer is resent to and reported as ever.
struct HeldUpCase {
    const char* name;
    bool deviceAnswers;
    std::size_t writes;  // of the command, resends included
};
void PrintTo(const HeldUpCase& c, std::ostream* os) { *os << c.name; }

class LinkUsbHeldUpProgram : public LinkUsbEndToEnd, public ::testing::WithParamInterface<HeldUpCase> {};

constexpr std::size_t kEveryWrite = 1 + LinkCore::kDefaultMaxResends;

TEST_P(LinkUsbHeldUpProgram, ATimeOutCountsOnlyASilentDevice) {
    const HeldUpCase& c = GetParam();
    if (!c.deviceAnswers) FDevice.Inject(sim::SimFault::Drop().Always());
    // The reply time-out starts once the first write has returned: that
    // waits until the reply has been read from the device, so that a slow
    // reply on a loaded machine is not what the time-out sees.
    FRig.owner.usbWrite = [this, waitForReply = std::make_shared<std::atomic<bool>>(c.deviceAnswers)](
                              const std::uint8_t* bytes, std::size_t length) {
        FRig.path->UsbWriteReport(bytes, length);
        if (waitForReply->exchange(false)) {
            test::WaitUntil([this] { return FBackend->ReportsRead(FSimHid->DeviceId()) >= 1; });
        }
    };
    ASSERT_TRUE(Connect());
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(200); });

    std::promise<void> goOn;
    FRig.gui.Post([this, held = goOn.get_future().share()] {
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
        held.wait();
    });
    // Held for two time-outs that find the reply waiting, or until the
    // command has been written as often as it may be.
    EXPECT_TRUE(test::WaitUntil(
        [&] { return FWindow->TimeoutsFindingAReport() >= 2 || ReceivedByDevice() >= kEveryWrite; }));
    goOn.set_value();

    if (c.deviceAnswers) {
        ASSERT_TRUE(FRig.owner.WaitForFrames(1));
        EXPECT_EQ(FRig.owner.Frames()[0].bytes, test::Hex("10 02 01 00 01 10 10 03 11"));
    } else {
        ASSERT_TRUE(FRig.owner.WaitForErrors(1));
        EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::NoAnswer);
        EXPECT_EQ(FWindow->TimeoutsFindingAReport(), 0);
    }
    FRig.gui.Drain();
    EXPECT_EQ(ReceivedByDevice(), c.writes);
    EXPECT_EQ(FRig.owner.Errors().size(), c.deviceAnswers ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Devices, LinkUsbHeldUpProgram,
                         ::testing::Values(HeldUpCase{"Answering", true, 1}, HeldUpCase{"Silent", false, kEveryWrite}),
                         [](const ::testing::TestParamInfo<HeldUpCase>& p) { return p.param.name; });

// A reply the device spoils is still taken as it came: the link judges
// neither check byte nor sender, and skips what is not a frame.
struct FaultCase {
    const char* name;
    sim::SimFault fault;
    std::uint8_t command;
    Bytes expected;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LinkUsbFaultyReply : public LinkUsbEndToEnd, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkUsbFaultyReply, ArrivesOnceAsTheDeviceSentIt) {
    ASSERT_TRUE(Connect());
    FDevice.Inject(GetParam().fault);
    FRig.Send(CM_MCS_CMD(1, GetParam().command));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    EXPECT_EQ(FRig.owner.Frames()[0].bytes, GetParam().expected);
    // Nothing resent, and the link goes on.
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    EXPECT_EQ(FRig.owner.Frames()[1].bytes, test::Hex("10 02 01 00 01 10 10 03 11"));
    EXPECT_EQ(ReceivedByDevice(), 2u);
    EXPECT_TRUE(FRig.owner.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkUsbFaultyReply,
    ::testing::Values(
        FaultCase{"WrongCheck", sim::SimFault::WrongCheck(), Code::Scan, test::Hex("10 02 01 00 01 10 10 03 EE")},
        FaultCase{"OtherSender", sim::SimFault::OtherSender(2), Code::Scan, test::Hex("10 02 02 00 01 10 10 03 12")},
        FaultCase{"ShortPayload", sim::SimFault::ShortPayload(3), Code::Identify, test::Hex("10 02 01 00 04 52 51 56 2D 10 03 7C")},
        // A report of garbage that starts like a frame and announces a long one.
        FaultCase{"GarbageReportFirst", sim::SimFault::Garbage(test::Hex("10 02 01 00 30 10")), Code::Scan,
                  test::Hex("10 02 01 00 01 10 10 03 11")},
        FaultCase{"Delayed", sim::SimFault::Delay(Ms(50)), Code::Scan, test::Hex("10 02 01 00 01 10 10 03 11")}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

// How the device leaves: pulled out, or (the USB form of a hang-up) gone
// from the bus of its own accord.
struct LeaveCase {
    const char* name;
    std::function<void(sim::SimDevice&, test::SimHidDevice&)> leave;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LinkUsbUnplug : public LinkUsbEndToEnd, public ::testing::WithParamInterface<LeaveCase> {};

// The owner hears no error: the pending frame is dropped with the link before
// its resends run out, and an error the dropped link raised is never delivered.
TEST_P(LinkUsbUnplug, ReleasesTheDeviceAndDropsTheLinkWhenTheLinkBrokenTimerFires) {
    ASSERT_TRUE(Connect());
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    // A frame left unanswered when the device goes.
    FDevice.Inject(sim::SimFault::Drop().ForCommand(Code::Identify));
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitFor([](const test::RecordingOwner& o) { return o.UsbWrites().size() >= 2; }));

    GetParam().leave(FDevice, *FSimHid);
    ASSERT_TRUE(FWindow->WaitForReleases(1));
    FRig.gui.Drain();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(OnGui([&] { return FWindow->Controller().DeviceCount(); }), 0) << "checked in and destroyed";
    EXPECT_EQ(FBackend->OpenHandles(FSimHid->DeviceId()), 0);
    EXPECT_NE(UsbProc(), nullptr) << "the link stays until the link-broken timer fires";
    EXPECT_TRUE(OnGui([&] { return FWindow->LinkBrokenPending(); }));

    AdvanceTimers(UsbWindow::kLinkBrokenInterval - Ms(1));
    EXPECT_NE(UsbProc(), nullptr);
    AdvanceTimers(Ms(1));
    EXPECT_EQ(UsbProc(), nullptr);
    EXPECT_FALSE(OnGui([&] { return FWindow->LinkBrokenPending(); }));
    FRig.gui.Drain();
    EXPECT_TRUE(FRig.owner.Errors().empty());
    EXPECT_EQ(FRig.owner.Frames().size(), 1u);

    // Plugged in again: a new device object is taken and the link works again.
    FSimHid->Plug();
    FRig.gui.Drain();
    ASSERT_NE(Held(), nullptr);
    ASSERT_TRUE(Connect());
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    EXPECT_EQ(FWindow->Releases(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LinkUsbUnplug,
    ::testing::Values(LeaveCase{"Unplugged", [](sim::SimDevice&, test::SimHidDevice& hid) { hid.Unplug(); }},
                      LeaveCase{"HungUp", [](sim::SimDevice& device, test::SimHidDevice&) { device.HangUp(); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) { return p.param.name; });

TEST_F(LinkUsbEndToEnd, AnUnplugWithoutALinkReleasesTheDeviceOnly) {
    ASSERT_NE(Held(), nullptr);
    FSimHid->Unplug();
    ASSERT_TRUE(FWindow->WaitForReleases(1));
    FRig.gui.Drain();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_FALSE(OnGui([&] { return FWindow->LinkBrokenPending(); }));
}

TEST_F(LinkUsbEndToEnd, TraceListsReportsOnlyWhileVisible) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Scan)));
    EXPECT_TRUE(FRig.trace.Lines().empty());

    FRig.trace.visible = true;
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Scan)));
    EXPECT_EQ(FRig.trace.Lines(), (std::vector<std::string>{"W 00  10 02 00 01 01 10 10 03 11 ",
                                                           "R 00  10 02 01 00 01 10 10 03 11 "}));
}

// The reply can be read, and its line made, while the write that it answers
// has yet to return; the monitor must still list the write first.
TEST(LinkUsbTrace, TheWriteIsListedBeforeAReplyReadDuringTheWrite) {
    test::LinkRig rig;
    rig.trace.visible = true;
    const Bytes reply = test::Hex("00 10 02 01 00 01 10 10 03 11");
    rig.gui.Run([&] {
        rig.path->SetUsbProc(std::make_unique<LUsbProc>(rig.owner, rig.gui, rig.timers));
        rig.path->SetHidOutput(HidOutput{65, [&](const Bytes&) {
                                             rig.gui.Run([&] { rig.path->TraceUsbRead(reply.data(), reply.size()); });
                                         }});
    });
    const Bytes frame = CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed);
    rig.path->UsbWriteReport(frame.data(), frame.size());
    rig.gui.Drain();
    EXPECT_EQ(rig.trace.Lines(), (std::vector<std::string>{"W 00  10 02 00 01 01 10 10 03 11 ",
                                                          "R 00  10 02 01 00 01 10 10 03 11 "}));
}

TEST_F(LinkUsbEndToEnd, ReportsBeforeTheLinkExistsGoNowhere) {
    // An unsolicited lamp reply reaches the window before any link is open.
    FDevice.SendCompressorLamps(1);
    ASSERT_TRUE(FWindow->WaitForReports(1));
    ASSERT_TRUE(Connect());
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    FRig.gui.Drain();
    ASSERT_EQ(FRig.owner.Frames().size(), 1u);
    EXPECT_EQ(LCmd(FRig.owner.Frames()[0].bytes, kFramed).Command(), Code::Scan);
}

}  // namespace
}  // namespace qv8
