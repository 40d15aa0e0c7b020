#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/Hex.h"
#include "LinkTestSupport.h"
#include "links/EventLink.h"
#include "links/SendQueue.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

using test::Frame;
using test::Hex;
using test::Reply;
using test::VirtualLink;
using Ms = std::chrono::milliseconds;

// --- Resend schedules of an unanswered frame ---

struct ResendCase {
    std::string name;
    const LinkProfile* profile;
    int timeoutMs;
    int maxResends;
    std::uint8_t command;
    int skipCount;
    std::vector<long long> writeTimes;
    long long reportAt;
};

class LinkResendSchedule : public ::testing::TestWithParam<ResendCase> {};

TEST_P(LinkResendSchedule, WritesResendsAndReportsNoAnswerOnce) {
    const ResendCase& c = GetParam();
    VirtualLink link(*c.profile);
    link.core.SetTimeout(c.timeoutMs);
    link.core.SetMaxResends(c.maxResends);
    link.core.SetSkipCount(c.skipCount);
    const Bytes frame = Frame(c.command, {}, 7);
    link.Send(frame);
    link.Advance(Ms(c.reportAt + 20 * c.timeoutMs));

    EXPECT_EQ(link.WriteTimes(), c.writeTimes);
    for (const auto& w : link.writes) EXPECT_EQ(w.bytes, frame);
    const auto errors = link.Errors();
    ASSERT_EQ(errors.size(), 1u) << "reported once, and not again without a new frame";
    EXPECT_EQ(errors[0].atMs, c.reportAt);
    EXPECT_EQ(errors[0].error.code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(errors[0].error.arg, 7) << "the receiver byte of the frame";
    EXPECT_EQ(errors[0].error.link, link.core.Id());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkResendSchedule,
    ::testing::Values(
        ResendCase{"SerialDefaults", &kSerialProfile, 800, 2, 52, 0, {0, 800, 1600}, 2400},
        ResendCase{"SerialScan", &kSerialProfile, 100, 0, 16, 0, {0}, 100},
        ResendCase{"SerialSkipBridgesOneTimeout", &kSerialProfile, 800, 2, 52, 1, {0, 800, 1600, 2400}, 3200},
        // USB and network: four more time-outs after the resends, the fifth reports.
        ResendCase{"UsbDefaults", &kUsbProfile, 800, 2, 52, 0, {0, 800, 1600}, 5600},
        ResendCase{"UsbScan", &kUsbProfile, 100, 3, 16, 0, {0, 100, 200, 300}, 800},
        ResendCase{"UsbHasNoSkipCount", &kUsbProfile, 800, 2, 52, 1, {0, 800, 1600}, 5600},
        ResendCase{"UsbCommandFiveReportsAfterItsResends", &kUsbProfile, 800, 2, 5, 0, {0, 800, 1600}, 2400},
        ResendCase{"NetworkScan", &kNetProfile, 4000, 0, 16, 0, {0}, 20000}),
    [](const ::testing::TestParamInfo<ResendCase>& p) { return p.param.name; });

TEST(LinkResend, ANewFrameGetsItsFullResends) {
    VirtualLink link(kSerialProfile);
    link.Send(Frame(52));
    link.Advance(Ms(1000));  // written at 0 and 800
    link.core.Write(Frame(51));  // a new pending frame while resending
    link.Advance(Ms(10000));
    EXPECT_EQ(link.WriteTimes(), (std::vector<long long>{0, 800, 1000, 1800, 2600}));
    ASSERT_EQ(link.Errors().size(), 1u);
    EXPECT_EQ(link.Errors()[0].atMs, 3400);
}

TEST(LinkResend, AfterNoAnswerTheNextFrameResendsNormally) {
    VirtualLink link(kSerialProfile);
    link.Send(Frame(52));
    link.Advance(Ms(3000));  // reported at 2400
    link.writes.clear();
    link.core.Write(Frame(51));
    link.Advance(Ms(1000));
    EXPECT_EQ(link.WriteTimes(), (std::vector<long long>{3000, 3800}));
}

TEST(LinkResend, NetworkExtraCountOutlivesAReport) {
    // The extra count restarts only at a counted resend: with no resends, a
    // frame after a report is reported at its first time-out.
    VirtualLink link(kNetProfile);
    link.core.SetTimeout(4000);
    link.core.SetMaxResends(0);
    link.Send(Frame(16));
    link.Advance(Ms(20000));
    ASSERT_EQ(link.Errors().size(), 1u);
    link.core.Write(Frame(16));
    link.Advance(Ms(4000));
    ASSERT_EQ(link.Errors().size(), 2u);
    EXPECT_EQ(link.Errors()[1].atMs, 24000);
}

// A reply clears the pending frame: the serial link never echoes the device's
// reply back, and USB and network never repeat an answered store or reset.
class LinkAnsweredFrame : public ::testing::TestWithParam<const LinkProfile*> {};

TEST_P(LinkAnsweredFrame, IsNeverWrittenAgain) {
    VirtualLink link(*GetParam());
    for (const std::uint8_t command : {Code::StoreSlot, Code::FactoryReset, Code::McuReset}) {
        link.writes.clear();
        link.Send(Frame(command, {3}));
        link.Advance(Ms(50));
        link.Receive(Reply(Code::Ack, {command}));
        link.Advance(Ms(30000));
        ASSERT_EQ(link.writes.size(), 1u) << int(command);
        EXPECT_EQ(link.writes[0].bytes, Frame(command, {3}));
    }
    EXPECT_TRUE(link.Errors().empty());
    EXPECT_EQ(link.owner.Frames().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkAnsweredFrame, ::testing::Values(&kSerialProfile, &kUsbProfile),
                         [](const auto& tested) { return tested.param == &kSerialProfile ? "Serial" : "UsbAndNetwork"; });

TEST(LinkAssembly, ATimeoutDropsAPartialReply) {
    VirtualLink link(kUsbProfile);
    link.Send(Frame(16));
    link.Receive(Hex("10 02 01 00 05 10"));  // a cut reply
    link.Advance(Ms(800));                   // time-out: resent
    link.Receive(Reply(16));
    ASSERT_EQ(link.owner.Frames().size(), 1u);
    EXPECT_EQ(link.owner.Frames()[0].bytes, Reply(16));
}

// A device's reply is whole within the reply time-out. On the network
// link, which no watchdog watches, bytes that keep coming for a whole
// time-out without completing a frame (a peer sending endless frame heads or
// noise) end the link; a reply cut by a pause, a stray byte after a silence,
// and frames with noise between them do not. Serial and USB links are left
// to the watchdog: no stream ends them.
struct StreamCase {
    std::string name;
    std::vector<std::pair<long long, Bytes>> arrivals;  // ms after the last, bytes
    bool endsTheNetworkLinkAtLast;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LinkByteStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(LinkByteStream, EndsOnlyTheNetworkLinkWhenBytesKeepComingWithoutAFrameForAWholeTimeout) {
    const StreamCase& c = GetParam();
    for (const auto& [name, profile] : {std::pair{"serial", &kSerialProfile}, std::pair{"USB", &kUsbProfile},
                                        std::pair{"network", &kNetProfile}}) {
        SCOPED_TRACE(name);
        const bool ends = c.endsTheNetworkLinkAtLast && profile == &kNetProfile;
        VirtualLink link(*profile);
        link.core.SetTimeout(800);
        link.Send(Frame(16));
        for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
            link.Advance(Ms(c.arrivals[i].first));
            const bool last = i + 1 == c.arrivals.size();
            ASSERT_EQ(link.Receive(c.arrivals[i].second), !(last && ends)) << "arrival " << i;
        }
    }
}

std::vector<std::pair<long long, Bytes>> Repeated(int times, long long everyMs, const Bytes& bytes) {
    return std::vector<std::pair<long long, Bytes>>(static_cast<std::size_t>(times), {everyMs, bytes});
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkByteStream,
    ::testing::Values(
        StreamCase{"EndlessFrameHeads", Repeated(9, 100, Hex("10 02 01 00 FF")), true},
        StreamCase{"EndlessNoise", Repeated(9, 100, Hex("55 AA 00")), true},
        StreamCase{"NoiseJustShortOfATimeout", Repeated(8, 100, Hex("55 AA 00")), false},
        StreamCase{"FramesWithHeadsBetweenThem", Repeated(40, 100, Concat(Reply(64, {1, 2}), Hex("10 02 01"))), false},
        StreamCase{"ACutReplyThenASilence",
                   {{0, Hex("10 02 01 00 05 10")}, {850, Hex("02 03")}, {100, Reply(16)}},
                   false},
        StreamCase{"AStrayByteAfterALongSilence", {{60000, Hex("55")}}, false}),
    [](const ::testing::TestParamInfo<StreamCase>& p) { return p.param.name; });

// The program itself held up in the middle of a reply is neither a silent
// nor a babbling device: the reply whose bytes had all come meanwhile is
// handed on, and the network link stays. Bytes that make no frame for a
// whole time-out after the hold-up still end it, and a device that falls
// silent in the middle of a reply still has it dropped at the time-out.
struct HoldUpStep {
    enum class Kind {
        Arrive,        // after ms of the worker waiting, the bytes are pushed
        HoldUp,        // ms in which neither the worker nor the GUI thread runs
        SourceBehind,  // ms of the worker waiting while the bytes wait unread at the source
        Silence,       // ms of the worker waiting with nothing sent
    };
    Kind kind;
    long long ms;
    Bytes bytes;
};

HoldUpStep Arrive(long long ms, Bytes bytes) { return {HoldUpStep::Kind::Arrive, ms, std::move(bytes)}; }
HoldUpStep HoldUp(long long ms) { return {HoldUpStep::Kind::HoldUp, ms, {}}; }
HoldUpStep SourceBehind(long long ms) { return {HoldUpStep::Kind::SourceBehind, ms, {}}; }
HoldUpStep Silence(long long ms) { return {HoldUpStep::Kind::Silence, ms, {}}; }

struct HoldUpCase {
    std::string name;
    std::vector<HoldUpStep> steps;
    std::size_t framesHandedOn;        // all of them the reply
    std::optional<std::size_t> endsAt;  // the step whose bytes end the link
};

void PrintTo(const HoldUpCase& c, std::ostream* os) { *os << c.name; }

// The longest reply there is: 263 bytes.
Bytes LongestReply() { return Reply(Code::ReadSlotPage, Bytes(254, 0x20)); }
Bytes ShortReply() { return Reply(Code::Meters, Bytes(28, 0x20)); }

Bytes Part(const Bytes& bytes, std::size_t from, std::size_t to = std::string::npos) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(to, bytes.size())));
}

// What one push hands the core at a time.
constexpr std::size_t kOnePush = EventLink::kReceiveSlice;

// The reply's head, the pause, then the rest in pieces of at most piece bytes.
std::vector<HoldUpStep> HeldUpReply(const Bytes& reply, std::size_t head, HoldUpStep pause, std::size_t piece) {
    std::vector<HoldUpStep> steps{Arrive(0, Part(reply, 0, head)), std::move(pause)};
    for (std::size_t from = head; from < reply.size(); from += piece) {
        steps.push_back(Arrive(0, Part(reply, from, from + piece)));
    }
    return steps;
}

// Frame heads every 100 ms after a pause in the middle of one.
std::vector<HoldUpStep> HeadsAfter(HoldUpStep pause, int heads) {
    std::vector<HoldUpStep> steps{Arrive(0, Hex("10 02 01 00 FF")), std::move(pause), Arrive(0, Hex("10 02 01 00 FF"))};
    for (int i = 1; i < heads; ++i) steps.push_back(Arrive(100, Hex("10 02 01 00 FF")));
    return steps;
}

class LinkHeldUpProgram : public ::testing::TestWithParam<HoldUpCase> {};

TEST_P(LinkHeldUpProgram, CountsNoHoldUpAgainstTheDevice) {
    const HoldUpCase& c = GetParam();
    VirtualLink link(kNetProfile);
    link.core.SetTimeout(1000);
    link.Send(Frame(Code::ReadSlotPage, {0}));
    std::optional<std::size_t> endedAt;
    for (std::size_t i = 0; i < c.steps.size() && !endedAt; ++i) {
        const HoldUpStep& step = c.steps[i];
        switch (step.kind) {
        case HoldUpStep::Kind::Arrive:
            if (step.ms > 0) link.Advance(Ms(step.ms));
            if (!link.Receive(step.bytes)) endedAt = i;
            break;
        case HoldUpStep::Kind::HoldUp:
            link.HoldUp(Ms(step.ms));
            break;
        case HoldUpStep::Kind::SourceBehind: {
            const std::size_t written = link.writes.size();
            link.bytesAtTheSource = true;
            link.Advance(Ms(step.ms));
            link.bytesAtTheSource = false;
            EXPECT_EQ(link.writes.size(), written) << "resent while the reply waited at the source";
            break;
        }
        case HoldUpStep::Kind::Silence:
            link.Advance(Ms(step.ms));
            break;
        }
    }
    EXPECT_EQ(endedAt, c.endsAt);
    const auto frames = link.owner.Frames();
    EXPECT_EQ(frames.size(), c.framesHandedOn);
    for (const auto& frame : frames) EXPECT_EQ(frame.bytes.size(), frame.bytes[4] + kFrameOverhead);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkHeldUpProgram,
    ::testing::Values(
        // Legitimate: the device sent the whole reply while the program was held up.
        HoldUpCase{"LongestReplyHeldUpAfterFiveBytes", HeldUpReply(LongestReply(), 5, HoldUp(1500), kOnePush), 1, {}},
        HoldUpCase{"LongestReplyHeldUpAfterFiveBytesThenReadInPieces",
                   HeldUpReply(LongestReply(), 5, HoldUp(1500), 100), 1, {}},
        HoldUpCase{"LongestReplyHeldUpAfterTenBytes", HeldUpReply(LongestReply(), 10, HoldUp(1500), kOnePush), 1, {}},
        HoldUpCase{"ShortReplyHeldUpAfterFiveBytes", HeldUpReply(ShortReply(), 5, HoldUp(1500), kOnePush), 1, {}},
        HoldUpCase{"LongestReplyWhileTheSourceIsBehind",
                   HeldUpReply(LongestReply(), 5, SourceBehind(1500), 100), 1, {}},
        // The device itself fell silent: the head is dropped at the time-out.
        HoldUpCase{"LongestReplyCutBySilence", HeldUpReply(LongestReply(), 5, Silence(1500), 100), 0, {}},
        // Hostile: heads keep coming for a whole time-out after the pause.
        HoldUpCase{"EndlessFrameHeadsAfterAHoldUp", HeadsAfter(HoldUp(1500), 11), 0, 12},
        HoldUpCase{"EndlessFrameHeadsWhileTheSourceIsBehind", HeadsAfter(SourceBehind(1500), 11), 0, 12}),
    [](const ::testing::TestParamInfo<HoldUpCase>& p) { return p.param.name; });

TEST(LinkAssembly, RoundTripIsMeasuredFromTheWrite) {
    VirtualLink link(kSerialProfile);
    link.Send(Frame(16));
    link.Advance(Ms(250));
    link.Receive(Reply(16));
    ASSERT_EQ(link.owner.Frames().size(), 1u);
    EXPECT_EQ(link.owner.Frames()[0].roundTripMs, 250u);
    EXPECT_EQ(link.owner.Frames()[0].link, link.core.Id());
}

TEST(LinkAssembly, RoundTripBeyondTheCounterRangeIsCapped) {
    VirtualLink link(kSerialProfile);
    link.core.SetTimeout(1'000'000'000);
    link.Send(Frame(16));
    link.timers.Advance(Ms(50LL * 24 * 3600 * 1000));  // fifty days
    link.Receive(Reply(16));
    ASSERT_EQ(link.owner.Frames().size(), 1u);
    EXPECT_EQ(link.owner.Frames()[0].roundTripMs, 0xFFFFFFFFu);
}

// --- Queue and merging ---

std::vector<std::uint8_t> Codes(const std::deque<Bytes>& frames) {
    std::vector<std::uint8_t> codes;
    for (const Bytes& f : frames) codes.push_back(f[5]);
    return codes;
}

TEST(LinkSendQueue, IdleLinkWritesAtOnce) {
    SendQueue queue;
    EXPECT_TRUE(queue.Offer(Frame(52), kMayMerge));
    EXPECT_TRUE(queue.Busy());
    EXPECT_TRUE(queue.Empty());
}

TEST(LinkSendQueue, SameCodeMergesIntoTheLastEntry) {
    SendQueue queue;
    queue.Offer(Frame(16), kNoMerge);  // pending
    queue.Offer(Frame(60), kNoMerge);
    queue.Offer(Frame(52, {1}), kMayMerge);
    queue.Offer(Frame(52, {2}), kMayMerge);
    queue.Offer(Frame(52, {3}), kMayMerge);
    ASSERT_EQ(Codes(queue.Frames()), (std::vector<std::uint8_t>{60, 52}));
    EXPECT_EQ(queue.Frames().back(), Frame(52, {3}));
}

TEST(LinkSendQueue, OtherCodeInBetweenKeepsAll) {
    SendQueue queue;
    queue.Offer(Frame(16), kNoMerge);
    for (const std::uint8_t code : {std::uint8_t{52}, std::uint8_t{51}, std::uint8_t{52}}) queue.Offer(Frame(code), kMayMerge);
    EXPECT_EQ(Codes(queue.Frames()), (std::vector<std::uint8_t>{52, 51, 52}));
}

TEST(LinkSendQueue, NoMergeFramesAreNeverReplaced) {
    SendQueue queue;
    queue.Offer(Frame(16), kNoMerge);
    for (std::uint8_t i = 0; i < 3; ++i) queue.Offer(Frame(41, {i}), kNoMerge);
    queue.Offer(Frame(41, {9}), kMayMerge);
    ASSERT_EQ(queue.Size(), 4u);
    EXPECT_EQ(queue.Frames()[2], Frame(41, {2}));
    EXPECT_EQ(queue.Frames()[3], Frame(41, {9}));
}

TEST(LinkSendQueue, AWrittenFrameIsNeverReplaced) {
    SendQueue queue;
    queue.Offer(Frame(16), kNoMerge);
    queue.Offer(Frame(52, {1}), kMayMerge);
    EXPECT_EQ(queue.TakeNext(), Frame(52, {1}));  // the reply came; it is written
    queue.Offer(Frame(52, {2}), kMayMerge);
    EXPECT_EQ(Codes(queue.Frames()), (std::vector<std::uint8_t>{52}));
    EXPECT_EQ(queue.Frames()[0], Frame(52, {2}));
}

TEST(LinkSendQueue, AThousandEditsWhileAReplyIsPendingLeaveOneFrame) {
    SendQueue queue;
    queue.Offer(Frame(16), kNoMerge);
    for (int i = 0; i < 1000; ++i) queue.Offer(Frame(52, {static_cast<std::uint8_t>(i)}), kMayMerge);
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Frames()[0], Frame(52, {static_cast<std::uint8_t>(999)}));
}

TEST(LinkQueue, EachReplyWritesTheNextFrameUntilTheLastIsAnswered) {
    VirtualLink link(kUsbProfile);
    link.Send(Frame(16));
    for (const std::uint8_t code : {std::uint8_t{20}, std::uint8_t{34}, std::uint8_t{44}}) link.Send(Frame(code), kNoMerge);
    EXPECT_EQ(link.core.QueuedFrames(), 3u);
    for (const std::uint8_t code : {std::uint8_t{16}, std::uint8_t{20}, std::uint8_t{34}}) {
        link.Receive(Reply(code));
        EXPECT_TRUE(link.core.Busy());
    }
    link.Receive(Reply(44));
    EXPECT_FALSE(link.core.Busy());
    std::vector<std::uint8_t> written;
    for (const auto& w : link.writes) written.push_back(w.bytes[5]);
    EXPECT_EQ(written, (std::vector<std::uint8_t>{16, 20, 34, 44}));
}

TEST(LinkQueue, AReplyHandlerThatSendsQueuesBehindTheReply) {
    VirtualLink link(kSerialProfile);
    link.owner.onFrame = [&](const Bytes& reply) {
        if (reply[5] == 16) link.core.Send(Frame(82), kNoMerge);
    };
    link.Send(Frame(16));
    link.Receive(Reply(16));
    ASSERT_EQ(link.writes.size(), 2u);
    EXPECT_EQ(link.writes[1].bytes, Frame(82));
    EXPECT_TRUE(link.core.Busy());
}

TEST(LinkQueue, ClosedLinkIgnoresSends) {
    VirtualLink link(kSerialProfile);
    link.core.SetOpen(false);
    link.Send(Frame(16));
    link.Advance(Ms(5000));
    EXPECT_TRUE(link.writes.empty());
    EXPECT_FALSE(link.core.Busy());
}

TEST(LinkQueue, AReopenedLinkStartsIdleAndForgetsTheLastSessionsFrames) {
    VirtualLink link(kSerialProfile);
    link.Send(Frame(16));                // its reply never comes
    link.Send(Frame(20), kNoMerge);      // waits behind it
    link.core.SetOpen(false);
    link.core.SetOpen(true);
    EXPECT_FALSE(link.core.Busy());
    EXPECT_EQ(link.core.QueuedFrames(), 0u);
    link.Send(Frame(34));
    link.Receive(Reply(34));
    std::vector<std::uint8_t> written;
    for (const auto& w : link.writes) written.push_back(w.bytes[5]);
    EXPECT_EQ(written, (std::vector<std::uint8_t>{16, 34})) << "written at once, and the old frames never";
    EXPECT_FALSE(link.core.Busy());
}

// --- Keep-alive ---

struct KeepAliveCase {
    std::string name;
    const LinkProfile* profile;
    std::uint8_t address;
    std::string bytes;
    int timeoutAfter;
};

class LinkKeepAlive : public ::testing::TestWithParam<KeepAliveCase> {};

TEST_P(LinkKeepAlive, IdleLinkSendsItTwoSecondsAfterTheLastSend) {
    const KeepAliveCase& c = GetParam();
    VirtualLink link(*c.profile, c.address);
    link.core.SetTimeout(100);
    link.core.StartKeepAlive();
    link.Advance(Ms(500));
    link.Send(Frame(52));  // at 500: the keep-alive restarts
    link.Advance(Ms(10));
    link.Receive(Reply(2));
    link.Advance(Ms(1989));
    EXPECT_EQ(link.writes.size(), 1u);
    link.Advance(Ms(1));
    ASSERT_EQ(link.writes.size(), 2u);
    EXPECT_EQ(link.writes[1].atMs, 2500);
    EXPECT_EQ(link.writes[1].bytes, Hex(c.bytes));
    EXPECT_EQ(link.core.Timeout(), c.timeoutAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Transports, LinkKeepAlive,
    ::testing::Values(KeepAliveCase{"Serial", &kSerialProfile, 1, "10 02 00 01 01 12 10 03 13", 2000},
                      KeepAliveCase{"Usb", &kUsbProfile, 1, "10 02 00 01 01 12 10 03 13", 5000},
                      // The network keep-alive goes to the device address the transport was made with.
                      KeepAliveCase{"Network", &kNetProfile, 5, "10 02 00 05 01 12 10 03 17", 5000}),
    [](const ::testing::TestParamInfo<KeepAliveCase>& p) { return p.param.name; });

TEST(LinkKeepAliveQuiet, NotWhileHeldOrAReplyIsPending) {
    VirtualLink link(kSerialProfile);
    link.core.SetTimeout(100'000);
    link.core.StartKeepAlive();
    link.core.SetHold(true);
    link.Advance(Ms(5000));
    EXPECT_TRUE(link.writes.empty());
    link.core.SetHold(false);
    link.Send(Frame(52));  // never answered
    link.Advance(Ms(10000));
    EXPECT_EQ(link.writes.size(), 1u);
}

// --- Errors ---

TEST(LinkErrors, AnErrorFromADeletedTransportIsIgnored) {
    test::RecordingOwner owner;
    test::ManualGuiThread gui;
    test::ManualTimerFactory timers;
    struct NullPort : LinkPort {
        void WakeTransmit() override {}
        void WriteFrame(const Bytes&) override {}
    } port;
    auto core = std::make_unique<LinkCore>(kUsbProfile, owner, gui, timers, port, 1);
    core->OnFailure(LinkErrorCode::WaitFailed);
    core.reset();
    gui.RunPosted();
    EXPECT_TRUE(owner.Errors().empty());
}

TEST(LinkErrors, AFailedWaitIsReportedAndClosesTheLink) {
    VirtualLink link(kUsbProfile);
    link.Send(Frame(52, {}, 1));
    link.core.OnFailure(LinkErrorCode::WaitFailed);
    link.Advance(Ms(0));
    ASSERT_EQ(link.Errors().size(), 1u);
    EXPECT_EQ(link.Errors()[0].error.code, LinkErrorCode::WaitFailed);
    EXPECT_EQ(link.Errors()[0].error.arg, 1);
    EXPECT_FALSE(link.core.IsOpen());
}

}  // namespace
}  // namespace qv8

namespace qv8 {
namespace {

TEST(LinkAnsweredFrameRace, AFrameNotYetWrittenIsNotClearedByAnEarlierArrival) {
    // A frame arrives (the worker sees received bytes before the transmit
    // event) after Send made a new frame pending: that frame must still go out.
    test::VirtualLink link(kUsbProfile);
    link.core.Send(test::Frame(16), kNoMerge);  // pending, transmit not yet handled
    ASSERT_TRUE(link.core.OnBytes(test::Reply(65, {1}), {}));
    link.Advance(std::chrono::milliseconds(0));
    ASSERT_EQ(link.writes.size(), 1u);
    EXPECT_EQ(link.writes[0].bytes, test::Frame(16));
}

// The editor sends while the device's frames keep arriving on the worker. A
// frame that Send found the link idle for must go out even when a frame
// arriving meanwhile finds the queue empty, and the next Send must queue
// behind it rather than take its place. Rounds of thousands of sends against
// a worker that takes frames without pause give that moment many chances.
TEST(LinkAnsweredFrameRace, EveryFrameSentWhileFramesKeepArrivingGoesOutOnceInOrder) {
    struct RecordingPort : LinkPort {
        void WakeTransmit() override {}
        void WriteFrame(const Bytes& frame) override {
            std::lock_guard lock(guard);
            written.push_back(frame);
        }
        bool DeliversFrames() const override { return false; }
        std::mutex guard;
        std::vector<Bytes> written;
    };
    constexpr int kRounds = 30;
    constexpr int kFrames = 20000;
    const auto frame = [](int i) {
        return Frame(16, {static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
    };
    const Bytes arriving = Reply(65, {1});  // unsolicited, read by read
    int roundsAmiss = 0;
    for (int round = 0; round < kRounds; ++round) {
        RecordingPort port;
        test::RecordingOwner owner;
        test::ManualGuiThread gui;
        test::ManualTimerFactory timers;
        LinkCore core(kNetProfile, owner, gui, timers, port, kDeviceAddress);
        core.SetOpen(true);
        std::atomic<bool> allSent{false};
        std::thread worker([&] {
            while (!allSent.load() || core.Busy()) {
                (void)core.OnBytes(arriving, {});
                core.OnTransmitEvent();
            }
        });
        for (int i = 0; i < kFrames; ++i) core.Send(frame(i), kNoMerge);
        allSent.store(true);
        worker.join();
        bool inOrder = port.written.size() == static_cast<std::size_t>(kFrames);
        for (int i = 0; inOrder && i < kFrames; ++i) inOrder = port.written[static_cast<std::size_t>(i)] == frame(i);
        roundsAmiss += !inOrder;
    }
    EXPECT_EQ(roundsAmiss, 0) << "of " << kRounds << " rounds lost or repeated a frame";
}

}  // namespace
}  // namespace qv8
