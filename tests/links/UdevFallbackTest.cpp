/*
 * Gives the HID controller a udev library name that cannot be loaded, then checks that it finds no
 * device while a serial and a network link each still get a scan answered. The name is set before
 * the controller and its backend are built, and put back once they are gone. The two links run one
 * after the other on the same rig, each to its own simulated device, so the frames each device
 * received show which way a scan went.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>

#include "EndToEndSupport.h"
#include "links/hid/Qv8HidDevice.h"
#include "links/hid/THidDeviceController.h"
#include "links/hid/UdevHidBackend.h"
#include "protocol/Commands.h"
#include "qv8/platform/sys/LibUdev.h"
#include "sim/PtyServer.h"
#include "sim/TcpServer.h"

namespace qv8 {
namespace {

using Clock = std::chrono::steady_clock;

// A machine without libudev: the editor still runs, finds no HID device, and
// its serial and network links work as anywhere else.
class LinkUdevFallback : public ::testing::Test {
protected:
    void SetUp() override {
        SetUdevLibraryName("libudev-missing.so.0");
        FRig.gui.Run([&] {
            FController = std::make_unique<THidDeviceController>(std::make_unique<UdevHidBackend>(), FRig.gui);
            FHolder = std::make_unique<Qv8DeviceHolder>(*FController);
            FController->OnEnumerate = [this](THidDevice& hidDev, int idx) { return FHolder->Enumerate(hidDev, idx); };
            FController->SetOnDeviceChange([this](THidDeviceController& sender) {
                ++FDeviceChanges;
                sender.Enumerate();
            });
        });
        // Lets the controller's start-up pass finish, so the test looks at a settled state.
        FRig.gui.Drain();
    }
    // Links, holder and controller are destroyed on the GUI thread that made them, the holder
    // before the controller it was built on. The load count is read only after that, and the
    // default name is restored last so that later tests in the process get the usual library.
    void TearDown() override {
        FRig.gui.Run([&] {
            FRig.path->DropCommProc();
            FRig.path->DropNetProc();
            FHolder.reset();
            FController.reset();
        });
        EXPECT_EQ(UdevLoadCount(), 0);
        SetUdevLibraryName(kDefaultUdevLibrary);
    }

    bool OpenSerial(const std::string& ptyPath) {
        FLister.path = ptyPath;
        bool opened = false;
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LCommProc>(FRig.owner, FRig.gui, FRig.timers, FLister);
            opened = proc->Open(1, 115200, 8, 0, 0);
            // A link that failed to open never reaches the path; it is destroyed at the end of
            // this GUI task.
            if (opened) FRig.path->SetCommProc(std::move(proc));
        });
        return opened;
    }

    bool OpenNetwork() {
        bool started = false;
        FRig.gui.Run([&] { started = FRig.path->ActivateClientSocket("127.0.0.1"); });
        if (!started) return false;
        const auto deadline = Clock::now() + test::kWait;
        bool connected = false;
        while (!connected && Clock::now() < deadline) {
            FRig.gui.Run([&] { connected = FRig.path->ClientSocketConnect(); });
            if (connected) break;
            // The test thread does the waiting, so the GUI thread stays free between attempts. The
            // result of poll is not needed: after at most 100 ms the loop asks the socket again,
            // until the deadline.
            pollfd p{FRig.path->ClientSocketFd(), POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
        if (!connected) return false;
        FRig.WatchClientSocket();
        bool opened = false;
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LNetProc>(FRig.owner, FRig.gui, FRig.timers, kDeviceAddress);
            opened = proc->Open();
            if (opened) FRig.path->SetNetProc(std::move(proc));
        });
        return opened;
    }

    // Sends a scan and waits for its reply as the next frame.
    void ExpectScanAnswered() {
        // The owner's list keeps growing across both links, so the reply is found by position: the
        // serial scan waits for 1 frame and reads index 0, the network scan waits for 2 and reads
        // index 1.
        const std::size_t before = FRig.owner.Frames().size();
        FRig.Send(CM_MCS_CMD(1, Code::Scan));
        ASSERT_TRUE(FRig.owner.WaitForFrames(before + 1));
        EXPECT_EQ(LCmd(FRig.owner.Frames()[before].bytes, kFramed).Command(), Code::Scan);
    }

    sim::SimDevice FSerialDevice;
    sim::SimDevice FNetDevice;
    sim::PtyServer FPty{FSerialDevice};
    // Port 0 lets the system pick a free port. The rig below asks for the number chosen, so the
    // server has to be declared before it.
    sim::TcpServer FTcp{FNetDevice, "127.0.0.1", 0};
    test::OnePortLister FLister;
    test::LinkRig FRig{FTcp.Port()};
    std::unique_ptr<THidDeviceController> FController;  // GUI thread only
    std::unique_ptr<Qv8DeviceHolder> FHolder;
    int FDeviceChanges = 0;
};

TEST_F(LinkUdevFallback, NoHidDeviceIsFoundAndSerialAndNetworkStillWork) {
    // Asks for a change pass outright; the handler's count must still be 0 afterwards.
    FRig.gui.Run([&] { FController->DeviceChange(); });
    FRig.gui.Run([&] {
        EXPECT_FALSE(IsUdevLoaded());
        EXPECT_EQ(FController->DeviceCount(), 0);
        EXPECT_EQ(FController->ChangeFd(), -1) << "nothing to watch";
        EXPECT_EQ(FHolder->Device(), nullptr);
        EXPECT_EQ(FDeviceChanges, 0);
    });

    ASSERT_TRUE(OpenSerial(FPty.Path()));
    ExpectScanAnswered();
    // With the serial link dropped, the second scan has only the network link to travel by, which
    // the count of one frame for each device confirms.
    FRig.gui.Run([&] { FRig.path->DropCommProc(); });

    ASSERT_TRUE(OpenNetwork());
    ExpectScanAnswered();
    EXPECT_EQ(FSerialDevice.ReceivedFrames().size(), 1u);
    EXPECT_EQ(FNetDevice.ReceivedFrames().size(), 1u);
    EXPECT_TRUE(FRig.owner.Errors().empty());
}

}  // namespace
}  // namespace qv8
