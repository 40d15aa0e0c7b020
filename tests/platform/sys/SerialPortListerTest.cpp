/*
 * Checks how serial ports are found, filtered, ordered and numbered, using a made-up sysfs tree in
 * a temporary folder. The fixture creates devices with their drivers first; each test then adds
 * tty entries that link to them and lists the ports from that root. Extra ports come from a
 * colon-separated list, which can be read from an environment variable, and are appended to those
 * the system has. Apart from that variable, the tests touch no state outside their own folder.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {
namespace {

namespace fs = std::filesystem;

// A made-up /sys/class/tty with the shapes the kernel gives its entries.
class SystemSerialPortListerOnFakeSysfs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv8-sysfs-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's writable
        // buffer, and pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FTop = pattern;
        FRoot = FTop / "class" / "tty";
        fs::create_directories(FRoot);
        MakeDevice("serial8250", "serial8250");  // the 8250 driver's own platform device
        MakeDevice("pnp0501", "serial");          // a real COM port found by PnP
        MakeDevice("usb1", "ftdi_sio");
        MakeDevice("acm", "cdc_acm");
    }
    void TearDown() override { fs::remove_all(FTop); }

    // The driver is known by the name of the folder that the device's "driver" link leads to, as
    // in the real sysfs. The target folders are created before the link.
    void MakeDevice(const std::string& device, const std::string& driver) {
        fs::create_directories(FTop / "devices" / device);
        fs::create_directories(FTop / "drivers" / driver);
        fs::create_directory_symlink(FTop / "drivers" / driver, FTop / "devices" / device / "driver");
    }

    // An empty device leaves out the "device" link, as for a virtual console, and an empty type
    // leaves out the "type" file. A missing type is a different case from type "0". Several
    // entries may link to the same device.
    void AddTty(const std::string& name, const std::string& device = "", const std::string& type = "") {
        const fs::path entry = FRoot / name;
        fs::create_directories(entry);
        if (!device.empty()) fs::create_directory_symlink(FTop / "devices" / device, entry / "device");
        if (!type.empty()) std::ofstream(entry / "type") << type << "\n";
    }

    // Builds a new lister for each call, so entries added between two calls are seen.
    std::vector<SerialPortEntry> List() const { return SystemSerialPortLister(FRoot.string()).ListPorts(); }

    fs::path FTop, FRoot;
};

TEST_F(SystemSerialPortListerOnFakeSysfs, KeepsRealPortsInNumberOrder) {
    AddTty("tty0");                            // a virtual console: no device
    AddTty("console");
    AddTty("ttyS0", "pnp0501", "4");           // real 16550A
    AddTty("ttyS1", "serial8250", "0");        // placeholder slot
    AddTty("ttyS2", "serial8250", "4");        // a UART on the 8250 platform device
    AddTty("ttyS3", "serial8250");             // no type to judge by: kept
    AddTty("ttyS31", "serial8250", "0");
    AddTty("ttyUSB0", "usb1");
    AddTty("ttyACM10", "acm");
    AddTty("ttyACM2", "acm");
    AddTty("ttyUSB2", "usb1");

    // Of eleven entries seven remain: tty0 and console have no device, and ttyS1 and ttyS31 are
    // type 0 on the serial8250 driver. The rest are sorted by the number in their name (0, 0, 2,
    // 2, 2, 3, 10) and, where it is equal, by name, so ttyACM2 comes before ttyS2 and ttyUSB2. As
    // a number, 10 goes last; compared as text, ttyACM10 would come before ttyACM2.
    const std::vector<std::string> expected = {"/dev/ttyS0",    "/dev/ttyUSB0", "/dev/ttyACM2", "/dev/ttyS2",
                                               "/dev/ttyUSB2", "/dev/ttyS3",   "/dev/ttyACM10"};
    const std::vector<SerialPortEntry> ports = List();
    ASSERT_EQ(ports.size(), expected.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].path, expected[i]);
        // The port number is the place in the list counted from 1, not the number in the name:
        // ttyACM10 gets 7.
        EXPECT_EQ(ports[i].number, static_cast<int>(i) + 1);
    }
}

TEST_F(SystemSerialPortListerOnFakeSysfs, FindsNothingWithoutPorts) {
    EXPECT_TRUE(List().empty());
    AddTty("ttyS0", "serial8250", "0");
    EXPECT_TRUE(List().empty());
    // A root folder that does not exist gives an empty list rather than an exception.
    EXPECT_TRUE(SystemSerialPortLister((FTop / "missing").string()).ListPorts().empty());
}

TEST_F(SystemSerialPortListerOnFakeSysfs, ExtraPathsFollowTheSystemsPortsEachOnce) {
    AddTty("ttyS0", "pnp0501", "4");
    // The extras keep the order in which they are given, so 7 stays before 3. /dev/ttyS0 is
    // dropped because the system's list already has it, and so is the second /dev/pts/7, which
    // leaves three ports.
    const SystemSerialPortLister lister(FRoot.string(), {"/dev/pts/7", "/dev/ttyS0", "/dev/pts/3", "/dev/pts/7"});
    const std::vector<SerialPortEntry> ports = lister.ListPorts();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].path, "/dev/ttyS0");
    EXPECT_EQ(ports[1].path, "/dev/pts/7");
    EXPECT_EQ(ports[2].path, "/dev/pts/3");
    EXPECT_EQ(ports[2].number, 3);
}

TEST(ExtraSerialPorts, TheListIsSplitAtColonsWithoutEmptyEntries) {
    struct Case {
        const char* list;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"", {}},
        {"/dev/pts/3", {"/dev/pts/3"}},
        {"/dev/pts/3:/dev/pts/4", {"/dev/pts/3", "/dev/pts/4"}},
        {"::/dev/pts/3::", {"/dev/pts/3"}},
        {":", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitSerialPortPaths(c.list), c.paths) << c.list;
}

TEST(ExtraSerialPorts, AreReadFromTheEnvironmentVariable) {
    // Cleared first so that a value set in the tester's own environment cannot fail the check for
    // an empty list.
    ASSERT_EQ(unsetenv(kExtraSerialPortsVariable), 0);
    EXPECT_TRUE(ExtraSerialPortsFromEnvironment().empty());
    ASSERT_EQ(setenv(kExtraSerialPortsVariable, "/dev/pts/9:/tmp/x", 1), 0);
    EXPECT_EQ(ExtraSerialPortsFromEnvironment(), (std::vector<std::string>{"/dev/pts/9", "/tmp/x"}));
    // The variable belongs to the whole process and would otherwise be visible to tests that run
    // later.
    unsetenv(kExtraSerialPortsVariable);
}

}  // namespace
}  // namespace qv8
