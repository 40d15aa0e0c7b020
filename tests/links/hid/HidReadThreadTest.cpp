#include <cerrno>
#include <functional>
#include <future>
#include <mutex>

#include "HidControllerFixture.h"

namespace qv8::test {
namespace {

constexpr const char* kQv8Id = "/sys/devices/fake/hidraw0";

// Reports as the data handler received them.
struct ReceivedReports {
    std::mutex mutex;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> reports;
    std::atomic<int> count{0};
    std::atomic<int> errors{0};
    std::atomic<std::uint32_t> lastError{0};

    THidDataEvent DataHandler() {
        return [this](THidDevice&, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t size) {
            std::lock_guard lock(mutex);
            reports.emplace_back(reportId, std::vector<std::uint8_t>(data, data + size));
            ++count;
        };
    }
    THidDataErrorEvent ErrorHandler() {
        return [this](THidDevice&, std::uint32_t error) {
            lastError = error;
            ++errors;
        };
    }
};

class HidReadThreadTest : public HidControllerTest {
protected:
    THidDevice* PlugAndTake(FakeHidDeviceSpec spec = HidSpec("hidraw0")) {
        Configure([&] {
            ctl->SetOnDeviceData(received.DataHandler());
            ctl->SetOnDeviceDataError(received.ErrorHandler());
        });
        fake->Plug(std::move(spec));
        StartUp();
        return CheckOutIndex(0);
    }

    ReceivedReports received;
};

TEST_F(HidReadThreadTest, InputReportsReachTheDataHandlerWithoutTheIdByte) {
    THidDevice* device = PlugAndTake();
    ASSERT_TRUE(device->HasReadThread());
    std::vector<std::uint8_t> report(65, 0);
    report[1] = 0x10;
    report[64] = 0x99;
    fake->QueueInput(kQv8Id, report);
    fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(200, 7));  // longer than the report: cut
    ASSERT_TRUE(WaitFor([&] { return received.count == 2; }));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.reports[0].first, 0);
    ASSERT_EQ(received.reports[0].second.size(), 64u);
    EXPECT_EQ(received.reports[0].second.front(), 0x10);
    EXPECT_EQ(received.reports[0].second.back(), 0x99);
    EXPECT_EQ(received.reports[1].second.size(), 64u);
}

TEST_F(HidReadThreadTest, OutputReportsGoToTheResponderAndItsAnswersComeBack) {
    THidDevice* device = PlugAndTake();
    fake->SetResponder(kQv8Id, [](std::span<const std::uint8_t> out) {
        std::vector<std::uint8_t> answer(65, 0);
        answer[1] = static_cast<std::uint8_t>(out[1] + 1);
        return std::vector<HidBytes>{answer};
    });
    std::vector<std::uint8_t> out(65, 0);
    out[1] = 0x41;
    std::size_t written = 0;
    // Written from another thread, as the USB transport's worker does.
    std::thread writer([&] { device->WriteFile(out.data(), out.size(), written); });
    writer.join();
    EXPECT_EQ(written, 65u);
    ASSERT_TRUE(WaitFor([&] { return received.count == 1; }));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.reports[0].second[0], 0x42);
    EXPECT_EQ(fake->Written(kQv8Id).size(), 1u);
}

TEST_F(HidReadThreadTest, FailedReadStartIsReportedAndBacksOff) {
    THidDevice* device = PlugAndTake();
    OnGui([&] { device->SetThreadSleepTime(50); });
    const int before = fake->ReadAttempts(kQv8Id);
    fake->FailReads(kQv8Id, EPROTO, 1000000);
    ASSERT_TRUE(WaitFor([&] { return received.errors >= 3; }));
    // Three failures took at least two sleep times; a spinning reader would
    // have tried thousands of times meanwhile.
    EXPECT_LE(fake->ReadAttempts(kQv8Id) - before, 10);
    EXPECT_EQ(received.lastError.load(), static_cast<std::uint32_t>(EPROTO));
    EXPECT_TRUE(device->IsPluggedIn());
}

class HidVanishTest : public HidReadThreadTest, public ::testing::WithParamInterface<int> {};

TEST_P(HidVanishTest, DeviceGoneWhileReadingCountsAsUnplugged) {
    LogEvents();
    THidDevice* device = PlugAndTake();
    fake->FailReads(kQv8Id, GetParam(), 1);
    ASSERT_TRUE(WaitFor([&] { return OnGui([&] { return log.Count("Unplug:/dev/hidraw0"); }) == 1; }));
    EXPECT_FALSE(device->IsPluggedIn());
    EXPECT_FALSE(device->HasReadThread());
    EXPECT_EQ(received.errors, 0);  // a vanished device is not a read error
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 1);
}

INSTANTIATE_TEST_SUITE_P(GoneErrors, HidVanishTest, ::testing::Values(ENODEV, EIO),
                         [](const auto& tested) { return tested.param == ENODEV ? "NoDevice" : "InputOutputError"; });

TEST_F(HidReadThreadTest, UnplugStopsTheReaderOfAHeldDevice) {
    LogEvents();
    THidDevice* device = PlugAndTake();
    fake->Unplug(kQv8Id);  // the reader sees ENODEV at once
    ASSERT_TRUE(WaitFor([&] { return OnGui([&] { return log.Count("Unplug:/dev/hidraw0"); }) == 1; }));
    EXPECT_FALSE(device->HasReadThread());
    Pass();
    EXPECT_EQ(OnGui([&] { return log.Count("Unplug:/dev/hidraw0"); }), 1);
}

TEST_F(HidReadThreadTest, CheckInWhileAReportWaitsForTheGuiThreadDoesNotDeadlock) {
    THidDevice* device = PlugAndTake();
    OnGui([&] {
        fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(65, 1));
        // Let the reader block in its hand-over to this (busy) GUI thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ctl->CheckIn(device);
    });
    gui.Drain();
    EXPECT_EQ(received.count, 0);  // the aborted hand-over never ran
    EXPECT_EQ(ctl->NumCheckedInDevices(), 1);
}

// A report read while the GUI thread is busy waits at the hand-over, and
// the device's check says so on any thread until the report has been
// handed on. The check outlives the device: a report that never reached the
// GUI thread because its device was checked in and destroyed waits no more.
TEST_F(HidReadThreadTest, AReportWaitingForTheGuiThreadIsSeenUntilItIsHandedOn) {
    THidDevice* device = PlugAndTake();
    const std::function<bool()> waiting = OnGui([&] { return device->ReportWaitingCheck(); });
    EXPECT_FALSE(waiting());

    std::promise<void> handOn;
    gui.Post([held = handOn.get_future().share()] { held.wait(); });
    fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(65, 1));
    ASSERT_TRUE(WaitFor([&] { return waiting(); }));
    EXPECT_EQ(received.count, 0);
    handOn.set_value();
    ASSERT_TRUE(WaitFor([&] { return received.count == 1 && !waiting(); }));

    std::promise<void> checkIn;
    gui.Post([&, held = checkIn.get_future().share()] {
        held.wait();
        ctl->CheckIn(device);
    });
    fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(65, 2));
    ASSERT_TRUE(WaitFor([&] { return waiting(); }));
    checkIn.set_value();
    Destroy();
    EXPECT_FALSE(waiting());
    EXPECT_EQ(received.count, 1);
}

TEST_F(HidReadThreadTest, DataHandlerMayCheckItsOwnDeviceIn) {
    THidDevice* device = PlugAndTake();
    OnGui([&] {
        device->SetDataEvent([&](THidDevice& d, std::uint8_t, const std::uint8_t*, std::uint16_t) {
            ++received.count;
            THidDevice* self = &d;
            ctl->CheckIn(self);
        });
    });
    fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(65, 1));
    ASSERT_TRUE(WaitFor([&] { return received.count == 1; }));
    gui.Drain();
    EXPECT_FALSE(device->IsCheckedOut());
    EXPECT_FALSE(device->HasReadThread());
    Pass();  // reaps the finished reader
}

// A data handler whose taker is full holds the reader: the reports behind
// stay with the device until the hold is released; a reader held when its
// device is checked in ends all the same.
TEST_F(HidReadThreadTest, AHeldReaderLeavesTheReportsWithTheDeviceUntilReleased) {
    THidDevice* device = PlugAndTake();
    OnGui([&] {
        device->SetDataEvent([&](THidDevice& d, std::uint8_t, const std::uint8_t*, std::uint16_t) {
            if (++received.count == 1) d.HoldReading();
        });
    });
    for (std::uint8_t i = 1; i <= 3; ++i) fake->QueueInput(kQv8Id, std::vector<std::uint8_t>(65, i));
    ASSERT_TRUE(WaitFor([&] { return received.count == 1; }));
    const int readsWhileHeld = fake->ReadAttempts(kQv8Id);
    for (int i = 0; i < 3; ++i) gui.Drain();
    EXPECT_EQ(received.count, 1);
    EXPECT_EQ(fake->ReadAttempts(kQv8Id), readsWhileHeld);
    EXPECT_TRUE(device->IsReadingHeld());

    device->ReleaseReading();
    ASSERT_TRUE(WaitFor([&] { return received.count == 3; }));

    device->HoldReading();
    OnGui([&] {
        THidDevice* checkedIn = device;
        ctl->CheckIn(checkedIn);
    });
    EXPECT_FALSE(device->HasReadThread());
}

TEST_F(HidReadThreadTest, ManyCheckOutAndCheckInCyclesWhileReportsFlow) {
    THidDevice* device = PlugAndTake();
    fake->SetResponder(kQv8Id, [](std::span<const std::uint8_t>) {
        return std::vector<HidBytes>(4, HidBytes(65, 3));
    });
    for (int i = 0; i < 200; ++i) {
        std::size_t written = 0;
        std::uint8_t out[65] = {};
        device->WriteFile(out, sizeof out, written);
        OnGui([&] {
            ctl->CheckIn(device);
            ctl->CheckOutByIndex(device, 0);
        });
        ASSERT_NE(device, nullptr);
    }
    // A loaded machine may check every report in before it is read; the
    // device still reads once the cycles stop.
    std::size_t written = 0;
    std::uint8_t out[65] = {};
    device->WriteFile(out, sizeof out, written);
    EXPECT_TRUE(WaitFor([&] { return received.count > 0; }));
}

// ------------------------------------------------------------------ the editor's hold on the QV-8

class Qv8HolderTest : public HidControllerTest {
protected:
    void SetUp() override {
        HidControllerTest::SetUp();
        LogEvents();
        Configure([&] {
            holder = std::make_unique<Qv8DeviceHolder>(*ctl);
            ctl->OnEnumerate = [&](THidDevice& d, int idx) { return holder->Enumerate(d, idx); };
            ctl->SetOnDeviceChange([&](THidDeviceController& c) {
                ++log.deviceChanges;
                c.Enumerate();
            });
            ctl->SetOnDeviceUnplug([&](THidDevice& d) {
                log.Add("Unplug", d);
                holder->Unplug(d);
            });
            // Touches the device after its unplug handler checked it in.
            ctl->OnRemoval = [&](THidDevice& d) { log.Add(d.IsPluggedIn() ? "RemovalPlugged" : "Removal", d); };
        });
    }
    void TearDown() override {
        HidControllerTest::TearDown();
        holder.reset();
    }
    std::unique_ptr<Qv8DeviceHolder> holder;
};

TEST_F(Qv8HolderTest, OfTwoQv8sOnlyOneIsTakenAndOnlyItIsReleased) {
    fake->Plug(HidSpec("hidraw0"));
    fake->Plug(HidSpec("hidraw1", 0x1234, kQv8ProductId));  // any vendor is taken
    fake->Plug(HidSpec("hidraw2", 0x046d, 0xc52b));
    StartUp();
    ASSERT_NE(holder->Device(), nullptr);
    EXPECT_EQ(holder->Device()->PnPInfo().DevicePath(), "/dev/hidraw0");
    EXPECT_EQ(ctl->NumCheckedOutDevices(), 1);
    EXPECT_EQ(ctl->NumCheckedInDevices(), 2);

    fake->Unplug("/sys/devices/fake/hidraw1");  // not the one held
    Pass();
    ASSERT_NE(holder->Device(), nullptr);
    EXPECT_EQ(holder->Device()->PnPInfo().DevicePath(), "/dev/hidraw0");

    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    EXPECT_EQ(holder->Device(), nullptr);
    EXPECT_EQ(ctl->DeviceCount(), 1);
    EXPECT_EQ(ctl->NumUnpluggedDevices(), 0);
}

TEST_F(Qv8HolderTest, HeldDeviceUnpluggedDuringThePassLivesUntilThePassEnds) {
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    ASSERT_NE(holder->Device(), nullptr);
    int countSeenByDeviceChange = -1;
    OnGui([&] {
        ctl->SetOnDeviceChange([&](THidDeviceController& c) { countSeenByDeviceChange = c.DeviceCount(); });
    });
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    // The unplug handler checked the device in; the removal handler still got
    // a live object, and the list no longer held it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Arrival:/dev/hidraw0", "Unplug:/dev/hidraw0", "Removal:/dev/hidraw0"}));
    EXPECT_EQ(countSeenByDeviceChange, 0);
    EXPECT_EQ(ctl->DeviceCount(), 0);
    EXPECT_EQ(holder->Device(), nullptr);
}

TEST_F(Qv8HolderTest, ReplugIsTakenAgain) {
    fake->Plug(HidSpec("hidraw0"));
    StartUp();
    fake->Unplug("/sys/devices/fake/hidraw0");
    Pass();
    fake->Plug(HidSpec("hidraw0"));
    Pass();
    ASSERT_NE(holder->Device(), nullptr);
    EXPECT_TRUE(holder->Device()->IsPluggedIn());
    EXPECT_EQ(ctl->DeviceCount(), 1);
}

}  // namespace
}  // namespace qv8::test
