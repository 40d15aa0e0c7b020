/*
 * Checks how IPv4 addresses are packed, parsed from four text fields and applied to the device and
 * the client socket. The conversion functions are called directly; ApplyAddressWindow runs against
 * a fake host and a recording sink. The host logs its calls as text and notes how many messages
 * the sink holds when the socket is re-pointed, so one list shows the order across both objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/NetworkAddress.h"
#include "protocol/Commands.h"
#include "../support/RecordingSink.h"

namespace qv8 {
namespace {

// The main window's address fields and socket, with every call in order.
class FakeAddressHost : public NetworkAddressHost {
public:
    LanAddress address = 0;
    // Starts at -1, a value no test expects to be set, so a test can tell "never called" from
    // automatic mode switched off (0).
    int lanAuto = -1;
    std::vector<std::string> calls;
    // Borrowed, not owned. It must be set before RepointClientSocket runs, which dereferences it;
    // the fixture's constructor does so.
    test::RecordingSink* sink = nullptr;

    LanAddress GetLanAddress() const override { return address; }
    void SetLanAddress(LanAddress a) override {
        address = a;
        calls.push_back("SetLanAddress " + AddressText(a));
    }
    // Leaves no entry in calls, so the tests check the value but not its order among the other
    // calls.
    void SetLanAuto(int automatic) override { lanAuto = automatic; }
    void RepointClientSocket(const std::string& ipv4) override {
        // What was on the wire when the socket was re-pointed.
        calls.push_back("Repoint " + ipv4 + " after " + std::to_string(sink->sent.size()) + " sent");
    }
    void ShowConversionError(const std::string& message) override { calls.push_back("Error " + message); }
};

class NetworkAddressTest : public ::testing::Test {
protected:
    NetworkAddressTest() { host.sink = &sink; }
    test::RecordingSink sink;
    FakeAddressHost host;
};

TEST(NetworkAddress, OctetsPackFirstOctetHighestAndPrintInOrder) {
    const LanAddress address = PackAddress({192, 168, 2, 1});
    // One byte per octet: 192 is C0, 168 is A8, 2 is 02 and 1 is 01.
    EXPECT_EQ(address, 0xC0A80201u);
    EXPECT_EQ(AddressText(address), "192.168.2.1");
    EXPECT_EQ(AddressOctets(address), (Octets{192, 168, 2, 1}));
    EXPECT_EQ(AddressText(0), "0.0.0.0");
}

TEST(NetworkAddress, FieldsClampAboveTwoHundredFiftyFiveAndRefuseEmptyText) {
    EXPECT_EQ(OctetOfField("0"), 0);
    EXPECT_EQ(OctetOfField("007"), 7);
    EXPECT_EQ(OctetOfField("255"), 255);
    EXPECT_EQ(OctetOfField("256"), 255);
    EXPECT_EQ(OctetOfField("999"), 255);
    // Twenty digits exceed even an unsigned 64-bit integer, so the clamp must hold for numbers
    // that overflow while being parsed.
    EXPECT_EQ(OctetOfField("99999999999999999999"), 255);
    EXPECT_FALSE(OctetOfField(""));
    EXPECT_FALSE(OctetOfField("1a"));
    EXPECT_FALSE(OctetOfField("-1"));

    // A replacement is given only when the text has to change: "256" becomes "255", while "255" is
    // left as typed.
    EXPECT_EQ(CheckAddressField("256").replacement, "255");
    EXPECT_FALSE(CheckAddressField("255").replacement);
    EXPECT_FALSE(CheckAddressField("12").error);
    EXPECT_EQ(CheckAddressField("").error, "'' is not a valid integer value");
}

TEST_F(NetworkAddressTest, ChangeAddressGoesOutOnTheCurrentLinkBeforeTheSocketMoves) {
    host.address = PackAddress({192, 168, 2, 1});
    ASSERT_TRUE(ApplyAddressWindow(AddressWindow::ChangeDeviceAddress, {"10", "0", "0", "300"}, host, sink));
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0].address, 253);
    EXPECT_EQ(sink.sent[0].code, Code::SetNetworkAddress);
    EXPECT_EQ(sink.sent[0].payload, (Bytes{10, 0, 0, 255}));  // clamped on OK as on leaving the field
    EXPECT_EQ(sink.sent[0].noMerge, kNoMerge);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetLanAddress 10.0.0.255", "Repoint 10.0.0.255 after 1 sent"}));
    EXPECT_EQ(host.lanAuto, 0);
}

TEST_F(NetworkAddressTest, UnchangedAddressSendsNothingButTheSocketIsStillRepointed) {
    host.address = PackAddress({10, 0, 0, 5});
    ASSERT_TRUE(ApplyAddressWindow(AddressWindow::ChangeDeviceAddress, {"10", "0", "0", "5"}, host, sink));
    EXPECT_TRUE(sink.sent.empty());
    // The address is not stored again either: the log holds no SetLanAddress entry, only the
    // re-pointing.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Repoint 10.0.0.5 after 0 sent"}));
}

TEST_F(NetworkAddressTest, ConnectAddressWindowStoresEvenWhenUnchangedAndSendsNothing) {
    host.address = PackAddress({127, 0, 0, 1});
    ASSERT_TRUE(ApplyAddressWindow(AddressWindow::ConnectAddress, {"127", "0", "0", "1"}, host, sink));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetLanAddress 127.0.0.1", "Repoint 127.0.0.1 after 0 sent"}));
}

TEST_F(NetworkAddressTest, AnEmptyFieldShowsTheConversionMessageAndChangesNothing) {
    for (AddressWindow window : {AddressWindow::ConnectAddress, AddressWindow::ChangeDeviceAddress}) {
        // Both rounds share one host, so the log is emptied, or the second round would find two
        // errors. The address and lanAuto are not reset: neither window may touch them.
        host.calls.clear();
        EXPECT_FALSE(ApplyAddressWindow(window, {"10", "", "0", "1"}, host, sink));
        EXPECT_EQ(host.calls, (std::vector<std::string>{"Error '' is not a valid integer value"}));
        EXPECT_EQ(host.address, 0u);
        EXPECT_EQ(host.lanAuto, -1);
    }
    EXPECT_TRUE(sink.sent.empty());
}

}  // namespace
}  // namespace qv8
