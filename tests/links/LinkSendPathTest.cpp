/*
 * Checks which transport a command takes through the rig's send path and which bytes then reach
 * the HID output. The fixture builds transports on the GUI thread and hands them to the path,
 * which owns them from then on. Sends complete on other threads, so the tests wait on the
 * recording owner, and drain the GUI thread where a trace is read, before they assert. The last
 * test leaves the path out and drives a USB transport directly through many open and close cycles.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include "../support/Hex.h"
#include "EndToEndSupport.h"
#include "protocol/Commands.h"
#include "sim/PtyServer.h"

namespace qv8 {
namespace {

using test::Hex;

class LinkSendPathTest : public ::testing::Test {
protected:
    // The pointer returned is borrowed: the path owns the transport, so it must not be used after
    // DropUsbProc. A failed Open is recorded as a test failure, but the transport is installed all
    // the same.
    LUsbProc* OpenUsb() {
        LUsbProc* usb = nullptr;
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LUsbProc>(FRig.owner, FRig.gui, FRig.timers);
            EXPECT_TRUE(proc->Open());
            usb = proc.get();
            FRig.path->SetUsbProc(std::move(proc));
        });
        return usb;
    }
    LNetProc* OpenNet() {
        LNetProc* net = nullptr;
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LNetProc>(FRig.owner, FRig.gui, FRig.timers, kDeviceAddress);
            EXPECT_TRUE(proc->Open());
            net = proc.get();
            FRig.path->SetNetProc(std::move(proc));
        });
        return net;
    }
    // The callback may run on a thread other than the test's, hence the lock around the list. The
    // report length counts the leading id byte, so a frame may have at most reportLength - 1
    // bytes.
    void HoldHid(std::size_t reportLength) {
        FRig.path->SetHidOutput(HidOutput{reportLength, [this](const Bytes& report) {
                                              std::lock_guard lock(FMutex);
                                              FReports.push_back(report);
                                          }});
    }
    // Hands out a copy, so the assertions work on a fixed list without holding the lock.
    std::vector<Bytes> Reports() {
        std::lock_guard lock(FMutex);
        return FReports;
    }

    test::LinkRig FRig;
    std::mutex FMutex;
    std::vector<Bytes> FReports;
};

TEST_F(LinkSendPathTest, WithNoTransportNothingHappens) {
    FRig.gui.Run([&] {
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
        FRig.path->SetLinkTimeout(100);
        FRig.path->SetLinkResends(0);
        FRig.path->SetLinkFlag(1);
    });
    EXPECT_TRUE(FRig.owner.UsbWrites().empty());
    EXPECT_TRUE(FRig.owner.NetWrites().empty());
}

TEST_F(LinkSendPathTest, UsbComesBeforeNetwork) {
    LUsbProc* usb = OpenUsb();
    LNetProc* net = OpenNet();
    FRig.gui.Run([&] {
        FRig.path->SetLinkTimeout(1234);
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
    });
    ASSERT_TRUE(FRig.owner.WaitFor([](const test::RecordingOwner& o) { return !o.UsbWrites().empty(); }));
    EXPECT_TRUE(FRig.owner.NetWrites().empty());
    // The time-out follows the same choice as the frame: only the USB transport takes 1234, while
    // the network transport, though open, keeps its default.
    EXPECT_EQ(usb->Timeout(), 1234);
    EXPECT_EQ(net->Timeout(), LinkCore::kDefaultTimeoutMs);
}

TEST_F(LinkSendPathTest, SerialComesFirst) {
    sim::SimDevice device;
    sim::PtyServer server{device};
    test::OnePortLister lister;
    lister.path = server.Path();
    OpenUsb();
    FRig.gui.Run([&] {
        auto proc = std::make_unique<LCommProc>(FRig.owner, FRig.gui, FRig.timers, lister);
        ASSERT_TRUE(proc->Open(1, 115200, 8, 0, 0));
        FRig.path->SetCommProc(std::move(proc));
        FRig.path->SetLinkTimeout(321);
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
    });
    // A frame coming back from the simulated device proves that the command went out over the
    // pseudo-terminal, so the USB list can be checked without a race.
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    EXPECT_TRUE(FRig.owner.UsbWrites().empty());
    FRig.gui.Run([&] {
        EXPECT_EQ(FRig.path->CommProc()->Timeout(), 321);
        EXPECT_EQ(FRig.path->UsbProc()->Timeout(), LinkCore::kDefaultTimeoutMs);
        // The server and the lister are locals and are destroyed before the fixture's rig, so the
        // transport built on them is dropped while both still exist.
        FRig.path->DropCommProc();
    });
}

TEST_F(LinkSendPathTest, UsbReportIsIdZeroTheFrameAndZeros) {
    HoldHid(65);
    FRig.trace.visible = true;
    OpenUsb();
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitFor([](const test::RecordingOwner& o) { return !o.UsbWrites().empty(); }));
    FRig.gui.Drain();
    const std::vector<Bytes> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    Bytes expected{0};
    const Bytes frame = CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed);
    // The id byte and the 9 frame bytes make 10, so the resize adds 55 zeros to reach the 65 of
    // the report.
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.resize(65, 0);
    EXPECT_EQ(reports[0], expected);
    // The trace sets the id byte apart with two spaces and leaves out the 55 padding zeros.
    EXPECT_EQ(FRig.trace.Lines(), std::vector<std::string>{"W 00  10 02 00 01 01 10 10 03 11 "});
}

TEST_F(LinkSendPathTest, UsbWriteWithoutADeviceOrTooLongForTheReportWritesNothing) {
    OpenUsb();
    // A transport is open here but no HID output is set, so there is nowhere to write the report.
    FRig.path->UsbWriteReport(Hex("10 02 00 01 01 10 10 03 11").data(), 9);
    HoldHid(9);  // room for 8 frame bytes only
    // With the id byte the frame needs 10 bytes and the report has 9; it is refused whole, not cut
    // to fit.
    FRig.path->UsbWriteReport(Hex("10 02 00 01 01 10 10 03 11").data(), 9);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LinkSendPathTest, UsbWriteWithoutAUsbTransportWritesNothing) {
    HoldHid(65);
    const Bytes frame = Hex("10 02 00 01 01 10 10 03 11");
    FRig.path->UsbWriteReport(frame.data(), frame.size());
    EXPECT_TRUE(Reports().empty()) << "no USB transport yet";
    OpenUsb();
    FRig.path->UsbWriteReport(frame.data(), frame.size());
    EXPECT_EQ(Reports().size(), 1u);
    // The HID output stays set after the drop, so the unchanged count below shows that the write
    // depends on the transport as well.
    FRig.gui.Run([&] { FRig.path->DropUsbProc(); });
    FRig.path->UsbWriteReport(frame.data(), frame.size());
    EXPECT_EQ(Reports().size(), 1u) << "the USB transport was dropped";
}

TEST_F(LinkSendPathTest, NoTraceWhileTheMonitorIsHidden) {
    HoldHid(65);
    OpenUsb();
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitFor([](const test::RecordingOwner& o) { return !o.UsbWrites().empty(); }));
    FRig.gui.Drain();
    EXPECT_EQ(Reports().size(), 1u) << "the frame is still sent";
    EXPECT_TRUE(FRig.trace.Lines().empty());
}

TEST_F(LinkSendPathTest, UsbReadTraceListsTheFrameInsideTheReport) {
    OpenUsb();
    FRig.trace.visible = true;
    Bytes report{0};
    const Bytes frame = Hex("10 02 01 00 01 10 10 03 11");
    report.insert(report.end(), frame.begin(), frame.end());
    // The report is 64 bytes: the id, the 9 frame bytes and 54 zeros. The trace must find where
    // the frame ends and list nothing after it.
    report.resize(64, 0);
    FRig.gui.Run([&] { FRig.path->TraceUsbRead(report.data(), report.size()); });
    FRig.gui.Drain();
    EXPECT_EQ(FRig.trace.Lines(), std::vector<std::string>{"R 00  10 02 01 00 01 10 10 03 11 "});
}

// The count includes the entries "." and ".." and the descriptor that opendir itself uses, so only
// the difference between two calls means anything. It is 0 if the directory can't be opened.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) ++count;
        ::closedir(dir);
    }
    return count;
}

// Close while the worker waits for the GUI thread to take a frame: the
// device answers from inside the raw write, so every cycle has a reply on its
// way to a GUI thread that is busy closing the transport.
TEST(LinkLifecycle, OpenCloseCyclesDuringFrameDeliveryNeitherDeadlockNorLeak) {
    constexpr int kCycles = 10000;
    test::TestGuiThread gui;
    test::ManualTimerFactory timers;
    test::RecordingOwner owner;
    LUsbProc* current = nullptr;
    owner.usbWrite = [&](const std::uint8_t*, std::size_t) {
        const Bytes reply = test::Reply(Code::Scan);
        current->OnReceive(reply.data(), reply.size());
    };
    // Taken once the GUI thread, timers and owner exist, so that whatever descriptors they hold
    // are in both counts.
    const std::size_t descriptorsBefore = OpenDescriptors();
    gui.Run([&] {
        for (int i = 0; i < kCycles; ++i) {
            auto usb = std::make_unique<LUsbProc>(owner, gui, timers);
            // Must be set before Send, because the write callback passes its reply to the
            // transport through this pointer.
            current = usb.get();
            ASSERT_TRUE(usb->Open());
            usb->Send(test::Frame(Code::Scan), kNoMerge);
            if (i % 2 == 0) usb->Close();  // else the destructor closes
            usb.reset();
        }
    });
    // Work posted during the loop may still be queued; it has to run before the descriptors and
    // timers are counted.
    gui.Drain();
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_EQ(timers.TimerCount(), 0u);
}

}  // namespace
}  // namespace qv8
