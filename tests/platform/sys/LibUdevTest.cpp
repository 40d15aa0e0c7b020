/*
 * Checks the counted loading of libudev and the table of its functions that Udev() gives out.
 * LoadUdev and UnloadUdev change one process-wide count, and the function pointers are valid only
 * while that count is above zero. The fixture therefore requires a count of zero at the start and
 * brings the library name and the count back afterwards, so that tests do not affect one another.
 */
#include <gtest/gtest.h>

#include "qv8/platform/sys/LibUdev.h"
#include "qv8/platform/sys/ModuleLoader.h"
#include "qv8/platform/sys/UdevMonitor.h"

namespace qv8 {
namespace {

class LibUdevTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(UdevLoadCount(), 0);
        if (!TModuleLoader::IsAvaliable(kDefaultUdevLibrary, "udev_new")) {
            GTEST_SKIP() << "no libudev here";
        }
    }
    void TearDown() override {
        SetUdevLibraryName(kDefaultUdevLibrary);
        while (UdevLoadCount() > 0) UnloadUdev();
    }
};

TEST_F(LibUdevTest, LoadCounterKeepsTheLibraryUntilTheLastUnload) {
    ASSERT_TRUE(LoadUdev());
    ASSERT_TRUE(LoadUdev());
    EXPECT_EQ(UdevLoadCount(), 2);
    EXPECT_NE(Udev().udev_new, nullptr);
    UnloadUdev();
    EXPECT_TRUE(IsUdevLoaded());
    // One of the two loads is still open, so the pointers must remain bound.
    EXPECT_NE(Udev().udev_monitor_receive_device, nullptr);
    UnloadUdev();
    EXPECT_FALSE(IsUdevLoaded());
    EXPECT_EQ(Udev().udev_new, nullptr);
    EXPECT_EQ(Udev().udev_monitor_receive_device, nullptr);
}

// A failed load must not raise the count, and it must not be remembered either: with the right
// name set, the next LoadUdev succeeds.
TEST_F(LibUdevTest, MissingLibraryLeavesNothingAndIsTriedAgain) {
    SetUdevLibraryName("libudev-missing.so.0");
    EXPECT_FALSE(LoadUdev());
    EXPECT_EQ(UdevLoadCount(), 0);
    EXPECT_FALSE(IsUdevLoaded());
    SetUdevLibraryName(kDefaultUdevLibrary);
    EXPECT_TRUE(LoadUdev());
    UnloadUdev();
}

TEST_F(LibUdevTest, LibraryWithoutTheNamesIsNeverHalfBound) {
    // The test module can be opened but exports no udev functions, so this fails at binding the
    // names rather than at finding the file.
    SetUdevLibraryName(QV8_TEST_MODULE);
    EXPECT_FALSE(LoadUdev());
    EXPECT_EQ(UdevLoadCount(), 0);
    EXPECT_FALSE(IsUdevLoaded());
    EXPECT_EQ(Udev().udev_new, nullptr);
}

TEST_F(LibUdevTest, MonitorTakesItsOwnShare) {
    {
        UdevMonitor monitor;
        // The share is expected even if the monitor could not be opened, which is why only the
        // checks on its descriptor depend on IsOpen.
        EXPECT_EQ(UdevLoadCount(), 1);
        if (monitor.IsOpen()) {
            EXPECT_GE(monitor.Fd(), 0);
            EXPECT_FALSE(monitor.Receive());  // nothing waits, and it never blocks
        }
    }
    EXPECT_EQ(UdevLoadCount(), 0);
}

}  // namespace
}  // namespace qv8
