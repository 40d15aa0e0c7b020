/*
 * Checks the search for a device across the possible connections. ScanTryPlan turns the USB
 * choice, the network address and the list of serial ports into an ordered list of tries;
 * ScanSearch walks through it. Start places the search on the first try, and each EndTry reports
 * whether the device was found, the next try is up or the list is exhausted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/ScanTryPlan.h"

namespace qv8 {
namespace {

const std::vector<SerialPortEntry> kTwoPorts = {{1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}};

// Kind, counter, label (with the English texts) and time limit of each try.
std::vector<std::string> Describe(const ScanTryPlan& plan) {
    // One line per try, such as "1/3 Scan USB 6000". A serial label puts the port name straight
    // behind the text, hence "ScaningttyS0 ......".
    std::vector<std::string> out;
    for (const ScanTry& t : plan.Tries()) {
        const std::string text = t.LabelKey() == "SID_SCAN_USB" ? "Scan USB"
                                 : t.LabelKey() == "SID_SCAN_NET" ? "Scan Ethernet"
                                                                  : "Scaning";
        out.push_back(t.Counter() + " " + t.Label(text) + " " + std::to_string(t.TimeLimitMs()));
    }
    return out;
}

TEST(ScanTryPlan, UsbOrNetworkFirstThenEachListedPort) {
    // With USB chosen the network address is ignored, though one is given. Without USB a nonzero
    // address yields the Ethernet try, and address 0 yields none, which brings the total down to
    // 2.
    EXPECT_EQ(Describe(ScanTryPlan(true, 0x7F000001, kTwoPorts)),
              (std::vector<std::string>{"1/3 Scan USB 6000", "2/3 ScaningttyS0 ...... 10000",
                                        "3/3 ScaningttyUSB0 ...... 10000"}));
    EXPECT_EQ(Describe(ScanTryPlan(false, 0x7F000001, kTwoPorts)),
              (std::vector<std::string>{"1/3 Scan Ethernet 6000", "2/3 ScaningttyS0 ...... 10000",
                                        "3/3 ScaningttyUSB0 ...... 10000"}));
    EXPECT_EQ(Describe(ScanTryPlan(false, 0, kTwoPorts)),
              (std::vector<std::string>{"1/2 ScaningttyS0 ...... 10000", "2/2 ScaningttyUSB0 ...... 10000"}));
    EXPECT_TRUE(ScanTryPlan(false, 0, {}).Empty());
}

TEST(ScanTryPlan, SerialTriesOpenByPathAndShowTheDeviceName) {
    // Tries are numbered from 1 by position; the list's own numbers 7 and 9 play no part. Only a
    // leading "/dev/" is dropped from the shown name, so "pts/3" keeps its slash.
    const ScanTryPlan plan(false, 0, {{7, "/dev/pts/3"}, {9, "ttyACM0"}});
    EXPECT_EQ(plan.Try(1).kind, TransportKind::Serial);
    EXPECT_EQ(plan.Try(1).portPath, "/dev/pts/3");
    EXPECT_EQ(plan.Try(1).portName, "pts/3");
    EXPECT_EQ(plan.Try(2).portPath, "ttyACM0");
    EXPECT_EQ(plan.Try(2).portName, "ttyACM0");
}

// A port is found by its path, whatever number the list gives it now.
TEST(ScanTryPlan, ATryIsListedWhileItsPathIs) {
    const ScanTryPlan plan(true, 0, {{1, "/dev/ttyUSB0"}, {2, "/dev/ttyUSB1"}});
    // ttyUSB1 has moved from number 2 to number 1. Matching by number would take it for the
    // unplugged ttyUSB0.
    const std::vector<SerialPortEntry> afterUnplug{{1, "/dev/ttyUSB1"}};
    EXPECT_TRUE(TryPortListed(plan.Try(1), {})) << "the USB try is no serial port";
    EXPECT_FALSE(TryPortListed(plan.Try(2), afterUnplug));
    EXPECT_TRUE(TryPortListed(plan.Try(3), afterUnplug));
}

TEST(ScanSearch, TriesInTurnUntilFoundOrExhausted) {
    ScanSearch search;
    ASSERT_TRUE(search.Start(ScanTryPlan(true, 0, kTwoPorts)));
    EXPECT_EQ(search.Current().kind, TransportKind::Usb);
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::NextTry);
    EXPECT_EQ(search.Current().portName, "ttyS0");
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::NextTry);
    EXPECT_EQ(search.Current().Counter(), "3/3");
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::Exhausted);
    // Ending a try once more after the last stays exhausted instead of stepping past the list.
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::Exhausted);

    ASSERT_TRUE(search.Start(ScanTryPlan(false, 0, kTwoPorts)));
    search.SetFound(true);
    // A found device keeps the search on its try: the index stays 1. LinkFailed withdraws the
    // find, so the next EndTry moves on to the second port.
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::Found);
    EXPECT_EQ(search.TryIndex(), 1);
    search.LinkFailed();
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::NextTry);
}

TEST(ScanSearch, NothingToTryEndsAtOnce) {
    ScanSearch search;
    search.SetFound(true);
    EXPECT_FALSE(search.Start(ScanTryPlan(false, 0, {})));
    EXPECT_FALSE(search.Found()) << "a new search starts not found";
    // With an empty plan Current still returns a try, one of kind None, so callers need not check
    // for emptiness first.
    EXPECT_EQ(search.Current().kind, TransportKind::None);
    EXPECT_EQ(search.EndTry(), ScanSearch::Outcome::Exhausted);
}

}  // namespace
}  // namespace qv8
