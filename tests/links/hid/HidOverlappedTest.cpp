/*
 * Checks the overlapped reads and writes of a checked-out device, a few of its settings, and the
 * report functions that use the parameters stored on it. A request starts on the GUI thread, and
 * its routine fills a Completion that the test thread polls with WaitFor. Where no completion may
 * come, the test drains the GUI thread and checks that the count is still 0. The buffer and the
 * Completion are passed by address, so both must outlive the request.
 */
#include <atomic>
#include <thread>

#include "HidControllerFixture.h"
#include "HidGamepadDescriptor.h"
#include "links/hid/HidErrors.h"

namespace qv8::test {
namespace {

class HidDeviceOperationsTest : public HidControllerTest {
protected:
    THidDevice* Take(HidBytes descriptor = kVendor64Descriptor) {
        FakeHidDeviceSpec spec = HidSpec("hidraw0");
        spec.reportDescriptor = std::move(descriptor);
        fake->Plug(std::move(spec));
        StartUp();
        return CheckOutIndex(0);
    }
    // Has to match the deviceId that HidSpec builds for hidraw0, since the fake finds the device
    // by it.
    const std::string id = "/sys/devices/fake/hidraw0";
};

// What a completion routine saw, and on which thread.
struct Completion {
    // The fields are atomic because the routine writes them on the GUI thread while the test
    // thread reads them.
    std::atomic<int> calls{0};
    // Starts at a value other than 0, so that success can be told from a routine that has not run.
    std::atomic<std::uint32_t> error{0xFFFF};
    std::atomic<std::uint32_t> bytes{0};
    std::atomic<bool> onGui{false};

    THidCompletionRoutine Routine(TestGuiThread& gui) {
        std::thread::id guiThread;
        // The tests call Routine from inside OnGui, so this Run must also work when it is already
        // on the GUI thread.
        gui.Run([&] { guiThread = std::this_thread::get_id(); });
        return [this, guiThread](std::uint32_t e, std::uint32_t n) {
            onGui = std::this_thread::get_id() == guiThread;
            error = e;
            bytes = n;
            // Counted last: once WaitFor sees the call, the thread, error and byte count are
            // already stored.
            ++calls;
        };
    }
};

TEST_F(HidDeviceOperationsTest, OverlappedReadCompletesOnTheGuiThread) {
    THidDevice* device = Take();
    std::vector<std::uint8_t> report(65);
    Completion done;
    ASSERT_TRUE(OnGui([&] { return device->ReadFileEx(report.data(), report.size(), done.Routine(gui)); }));
    // A second read is refused while the first is pending, and the first is not disturbed. Until
    // it completes, the read result is 0.
    EXPECT_FALSE(OnGui([&] { return device->ReadFileEx(report.data(), report.size(), nullptr); }));  // one pending
    EXPECT_EQ(OnGui([&] { return device->HidOverlappedReadResult(); }), 0u);

    // The report is shorter than the 65-byte buffer, so the 4 reported below is the number of
    // bytes received, not the buffer's size.
    fake->QueueInput(id, {0, 0x11, 0x22, 0x33});
    ASSERT_TRUE(WaitFor([&] { return done.calls == 1; }));
    EXPECT_TRUE(done.onGui);
    EXPECT_EQ(done.error, 0u);
    EXPECT_EQ(done.bytes, 4u);
    EXPECT_EQ(report[2], 0x22);
    EXPECT_EQ(OnGui([&] { return device->HidOverlappedReadResult(); }), 4u);

    OnGui([&] { device->CloseFileEx(THidOpenExMode::omhRead); });
    EXPECT_EQ(OnGui([&] { return device->HidOverlappedReadResult(); }), 0u);  // closed handle
}

TEST_F(HidDeviceOperationsTest, OverlappedWriteReachesTheDevice) {
    THidDevice* device = Take();
    const std::vector<std::uint8_t> report{0, 0xA5, 0x5A};
    Completion done;
    ASSERT_TRUE(OnGui([&] { return device->WriteFileEx(report.data(), report.size(), done.Routine(gui)); }));
    ASSERT_TRUE(WaitFor([&] { return done.calls == 1; }));
    EXPECT_EQ(done.bytes, 3u);
    // The fake got exactly one write with the bytes unchanged. The leading report ID 0 is part of
    // it and is counted in the 3 bytes.
    EXPECT_EQ(fake->Written(id), std::vector<HidBytes>{report});
    EXPECT_EQ(OnGui([&] { return device->HidOverlappedWriteResult(); }), 3u);
}

TEST_F(HidDeviceOperationsTest, CancelIoStopsThePendingReadWithoutItsRoutine) {
    THidDevice* device = Take();
    std::vector<std::uint8_t> report(65);
    Completion done;
    // The first ReadFileEx opens the read handle, so before it there is nothing to cancel and the
    // call returns false.
    EXPECT_FALSE(OnGui([&] { return device->CancelIO(THidOpenExMode::omhRead); }));  // no handle yet
    ASSERT_TRUE(OnGui([&] { return device->ReadFileEx(report.data(), report.size(), done.Routine(gui)); }));
    EXPECT_TRUE(OnGui([&] { return device->CancelIO(THidOpenExMode::omhRead); }));
    // The report arrives only after the cancel. Draining the GUI thread runs whatever was posted
    // to it, so the zero count and the unchanged buffer show that the read had really ended.
    fake->QueueInput(id, {0, 1});
    gui.Drain();
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(report[1], 0);

    // The handle stays open and takes the next read, which gets the report.
    ASSERT_TRUE(OnGui([&] { return device->ReadFileEx(report.data(), report.size(), done.Routine(gui)); }));
    ASSERT_TRUE(WaitFor([&] { return done.calls == 1; }));
    EXPECT_EQ(report[1], 1);
}

TEST_F(HidDeviceOperationsTest, CheckInEndsAPendingRead) {
    THidDevice* device = Take();
    std::vector<std::uint8_t> report(65);
    Completion done;
    ASSERT_TRUE(OnGui([&] { return device->ReadFileEx(report.data(), report.size(), done.Routine(gui)); }));
    // Checking in also clears device, so the test can only watch the Completion afterwards. The
    // pending read ends without calling its routine.
    OnGui([&] { ctl->CheckIn(device); });
    fake->QueueInput(id, {0, 1});
    gui.Drain();
    EXPECT_EQ(done.calls, 0);
}

TEST_F(HidDeviceOperationsTest, SettingsWithoutALinuxCounterpart) {
    THidDevice* device = Take();
    OnGui([&] {
        device->SetNumInputBuffers(64);
        device->SetNumOverlappedBuffers(32);
    });
    EXPECT_EQ(device->NumInputBuffers(), 64);
    EXPECT_EQ(device->NumOverlappedBuffers(), 32);
    // Closing the read handle resets the number of overlapped buffers, so a value set earlier does
    // not carry over.
    OnGui([&] { device->CloseFileEx(THidOpenExMode::omhRead); });
    EXPECT_EQ(device->NumOverlappedBuffers(), 0);

    EXPECT_EQ(device->Configuration(), HidConfiguration{});
    // The refused call leaves the configuration at its default value.
    EXPECT_FALSE(device->SetConfiguration({1, 12, 128}));
    EXPECT_EQ(device->Configuration(), HidConfiguration{});
    EXPECT_FALSE(THidDeviceController::HidVersion().empty());
}

TEST_F(HidDeviceOperationsTest, ReportFieldsThroughTheDeviceParameters) {
    THidDevice* device = Take(kGamepadDescriptor);
    std::vector<std::uint8_t> report(9);
    // The report ID must be in place before a field is set, because the report functions check it:
    // the value 2 further down is refused.
    report[0] = 1;
    std::vector<std::uint16_t> usages{2, 9};
    std::uint32_t length = 2;
    OnGui([&] {
        device->SetReportTypeParam(HidP_Input);
        device->SetUsagePageParam(kButtonPage);
    });
    EXPECT_EQ(device->MaxUsageListLength(), 8u + 2u);
    ASSERT_EQ(OnGui([&] { return device->SetButtons(usages, length, report); }), HIDP_STATUS_SUCCESS);
    std::vector<HidUsageAndPage> pressed(4);
    // The length is the capacity going in and the number of usages coming out, so it is set again
    // before each call.
    length = 4;
    ASSERT_EQ(OnGui([&] { return device->GetButtonsEx(pressed, length, report); }), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(length, 2u);
    EXPECT_EQ(pressed[1], (HidUsageAndPage{9, kButtonPage}));

    // From here the calls work on the X value instead of the buttons, in the same report.
    OnGui([&] {
        device->SetUsagePageParam(kDesktopPage);
        device->SetUsageParam(kUsageX);
    });
    ASSERT_EQ(OnGui([&] { return device->SetScaledUsageValue(-1000, report); }), HIDP_STATUS_SUCCESS);
    std::uint32_t raw = 0;
    ASSERT_EQ(OnGui([&] { return device->GetUsageValue(raw, report); }), HIDP_STATUS_SUCCESS);
    // GetUsageValue returns the bits of the field without extending the sign. Read as a 12-bit
    // two's complement number, 0xE00 is -512, the raw form of the scaled -1000.
    EXPECT_EQ(raw, 0xE00u);

    // A failing status raises through HidCheck with its message.
    report[0] = 2;
    const HidStatus status = OnGui([&] { return device->GetUsageValue(raw, report); });
    EXPECT_EQ(status, HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
    EXPECT_THROW(HidCheck(status), EHidClientError);

    OnGui([&] { ctl->CheckIn(device); });
    // CheckIn cleared device, so the object has to be found again through the enumeration, which
    // leaves it in the pool and closed.
    THidDevice* pooled = OnGui([&] {
        THidDevice* found = nullptr;
        ctl->OnEnumerate = [&](THidDevice& d, int) { found = &d; return false; };
        ctl->Enumerate();
        ctl->OnEnumerate = nullptr;
        return found;
    });
    EXPECT_EQ(OnGui([&] { return pooled->GetUsageValue(raw, report); }), HIDP_STATUS_NULL);  // not accessible
}

}  // namespace
}  // namespace qv8::test
