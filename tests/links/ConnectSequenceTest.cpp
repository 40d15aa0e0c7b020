#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LinkLogicSupport.h"
#include "LinkTestSupport.h"
#include "links/LinkOwner.h"
#include "protocol/Commands.h"
#include "../support/RecordingSink.h"

namespace qv8 {
namespace {

using Codes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes NameReply(std::uint8_t slot, const std::string& name) {
    Bytes payload(1 + name.size(), slot);
    std::copy(name.begin(), name.end(), payload.begin() + 1);
    return payload;
}

// The device's side played by the test: each reply goes through the reply
// dispatch as a frame from address 1.
class ConnectSequenceTest : public ::testing::Test {
protected:
    void Reply(std::uint8_t code, const Bytes& payload = {}, std::uint8_t sender = kDeviceAddress) {
        logic.dispatcher.OnFrame(test::RawFrame(sender, kEditorAddress, code, payload));
    }

    // From the start of a search to the identified device.
    void ConnectUpToIdentity(TransportKind kind) {
        host.transport = kind;
        logic.connect.StartSearch();
        logic.connect.BeginTry(kind);
        logic.connect.TryOpened(kind);
        Reply(Code::Scan);
        Reply(Code::Identify, Text("QV-8 V010"));
    }

    // What a factory device answers to a request of the read.
    void AnswerRequest(const test::SentCommand c) {
        switch (c.code) {
            case Code::LockStatus: Reply(Code::LockStatus, Bytes(6, 0)); break;
            case Code::PresetFlags: Reply(Code::PresetFlags, Bytes(16, 0)); break;
            case Code::AfterFlags: Reply(Code::AfterFlags, {3}); break;
            case Code::NetworkModule: Reply(Code::NetworkModule, {192, 168, 2, 1}); break;
            case Code::SlotName: Reply(Code::SlotName, NameReply(c.payload.at(0), c.payload[0] == 2 ? "ABC    " : "Default")); break;
            case Code::ReadPage: {
                Bytes page{c.payload.at(0)};
                page.resize(c.payload[0] == 8 ? 17 : 51, 0);
                Reply(Code::SelectSlot, page);
                break;
            }
            default: break;
        }
    }
    // Answers every request of the read, one after the other.
    void AnswerTheRead() {
        for (std::size_t i = 0; i < sink.sent.size(); ++i) AnswerRequest(sink.sent[i]);
    }

    test::RecordingSink sink;
    test::RecordingLinkHost host;
    test::LinkLogic logic{sink, host};
};

TEST_F(ConnectSequenceTest, SerialConnectReadsEverythingOneRequestAfterTheOther) {
    ConnectUpToIdentity(TransportKind::Serial);
    EXPECT_TRUE(logic.connect.Linked());
    EXPECT_TRUE(logic.connect.Connected());
    AnswerTheRead();

    Codes expected{Code::Scan, Code::Identify, Code::LockStatus, Code::PresetFlags, Code::AfterFlags};
    expected.insert(expected.end(), 16, Code::SlotName);
    expected.insert(expected.end(), 9, Code::ReadPage);
    EXPECT_EQ(sink.Codes(), expected);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(sink.sent[5 + i].payload, Bytes{static_cast<std::uint8_t>(i)});
    for (std::size_t p = 0; p < 9; ++p) EXPECT_EQ(sink.sent[21 + p].payload, Bytes{static_cast<std::uint8_t>(p)});
    for (const auto& c : sink.sent) {
        EXPECT_EQ(c.address, kDeviceAddress) << int(c.code);
        // Only the preset-flags request may merge with a queued one.
        EXPECT_EQ(c.noMerge, c.code == Code::PresetFlags ? kMayMerge : kNoMerge) << int(c.code);
    }
    EXPECT_EQ(host.Count("ParametersRead"), 1u);
    EXPECT_EQ(host.Count("ShowProgress SID_UPLOAD_PARAMETER 0/9"), 1u);
    EXPECT_EQ(logic.presets.PresetNo(), 3);
    EXPECT_EQ(logic.names.StoreRows()[2].deviceName, "ABC    ");
    EXPECT_EQ(logic.names.RecallRows()[3].deviceName, "ABC    ");

    // The link settings of the try, the scan and the identification.
    const auto calls = host.Calls();
    const std::vector<std::string> start(calls.begin(), calls.begin() + 10);
    EXPECT_EQ(start, (std::vector<std::string>{"Timeout 100", "Resends 0", "Timeout 100", "LinkFlag 0", "Resends 2",
                                               "Timeout 5000", "Found 1", "Connected", "Timeout 1000",
                                               "ShowProgress SID_UPLOAD_PARAMETER 0/9"}));
}

// The progress window's show timer may show the window only while the read
// runs: a read that ends, or a link that drops, before it fires leaves none.
TEST_F(ConnectSequenceTest, TheParameterReadRunsFromTheFlagsToTheLastPage) {
    ConnectUpToIdentity(TransportKind::Serial);
    EXPECT_FALSE(logic.connect.ParameterReadRunning());
    Reply(Code::LockStatus, Bytes(6, 0));
    Reply(Code::PresetFlags, Bytes(16, 0));
    EXPECT_TRUE(logic.connect.ParameterReadRunning());
    AnswerTheRead();
    EXPECT_FALSE(logic.connect.ParameterReadRunning());

    logic.connect.RequestPresetFlags();
    Reply(Code::PresetFlags, Bytes(16, 0));
    EXPECT_TRUE(logic.connect.ParameterReadRunning());
    logic.connect.OnDisconnected();
    EXPECT_FALSE(logic.connect.ParameterReadRunning());
}

// Once the read is done, the preset flags and a page of the current settings
// are taken only when asked for: by the unlock window, or after a factory
// reset or a recall (asked for by the preset operations). Unasked, they ask
// for nothing and change nothing.
TEST_F(ConnectSequenceTest, AfterTheReadFlagsAndPagesAreTakenOnlyWhenAskedFor) {
    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    host.linked = true;
    Bytes page0(51, 0x5A);
    page0[0] = 0;
    const Image before = logic.model.GetImage();
    sink.Clear();
    Reply(Code::PresetFlags, Bytes(16, 0xFF));
    Reply(Code::SelectSlot, page0);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(logic.model.GetImage(), before);
    EXPECT_EQ(logic.model.IsPresetUsed(0), 0);

    logic.presets.FactoryReset();
    Reply(Code::Ack);
    ASSERT_EQ(sink.Codes(), (Codes{Code::FactoryReset, Code::PresetFlags}));
    Reply(Code::PresetFlags, Bytes(16, 0));
    EXPECT_EQ(sink.Codes().back(), Code::AfterFlags);
    Reply(Code::PresetFlags, Bytes(16, 0));
    EXPECT_EQ(sink.Codes().back(), Code::AfterFlags) << "the flags are taken once";
    logic.connect.OnDisconnected();

    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    sink.Clear();
    ASSERT_TRUE(logic.presets.RecallPreset(2));
    Reply(Code::Ack);
    ASSERT_EQ(sink.Codes(), (Codes{Code::RecallSlot, Code::ReadPage}));
    Reply(Code::SelectSlot, page0);
    ASSERT_EQ(sink.Codes().back(), Code::ReadPage);
    EXPECT_EQ(sink.sent.back().payload, Bytes{1});
    Reply(Code::SelectSlot, page0);
    EXPECT_EQ(sink.Codes().back(), Code::ReadPage) << "another page 0 asks for page 1 again";
    EXPECT_EQ(sink.sent.back().payload, Bytes{1});
}

// The read a recall starts is the recall's: each request restarts its step
// watch and the last page ends it. A reply with code 2 means nothing, even
// one naming the step's command; a step still unanswered when the watch
// runs out gives the recall and its read up.
TEST_F(ConnectSequenceTest, ARecallsReadIsPartOfTheRecallUntilItsLastPageOrTheBound) {
    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    const std::size_t from = sink.sent.size();
    ASSERT_TRUE(logic.presets.RecallPreset(3));
    for (std::size_t i = from; i < sink.sent.size(); ++i) {
        EXPECT_TRUE(host.stepWatchRunning) << "request " << i;
        if (sink.sent[i].code == Code::RecallSlot) Reply(Code::Ack);
        AnswerRequest(sink.sent[i]);
    }
    EXPECT_EQ(host.Count("ParametersRead"), 2u);
    EXPECT_FALSE(host.stepWatchRunning);
    EXPECT_EQ(logic.presets.Operation(), PresetOperation::None);

    Bytes page0(51, 0);
    ASSERT_TRUE(logic.presets.RecallPreset(2));
    Reply(Code::Ack);
    Reply(Code::SelectSlot, page0);
    ASSERT_EQ(sink.sent.back().payload, Bytes{1});
    const std::size_t sent = sink.sent.size();
    for (const Bytes& payload : {Bytes{Code::Gain}, Bytes{}, Bytes{Code::ReadPage}}) Reply(Code::Edit, payload);
    host.AdvanceClock(PresetSequencer::kStepTimeoutMs - 1);
    EXPECT_EQ(host.Count("Failed"), 0u) << "code 2 naming the step's command changes nothing";
    EXPECT_TRUE(logic.connect.Awaits(Code::SelectSlot)) << "page 1 is still awaited";
    EXPECT_EQ(sink.sent.size(), sent);

    host.AdvanceClock(1);
    EXPECT_EQ(host.Count("Failed SID_INFO_RECALL_FAILED"), 1u);
    EXPECT_EQ(host.Count("ReadFailed"), 0u) << "the recall's read fails as the recall";
    EXPECT_FALSE(logic.connect.Awaits(Code::SelectSlot));
    const Image before = logic.model.GetImage();
    for (std::uint8_t page = 1; page <= 8; ++page) {
        Bytes late(page == 8 ? 17 : 51, 0x11);
        late[0] = page;
        Reply(Code::SelectSlot, late);
    }
    EXPECT_EQ(sink.sent.size(), sent) << "the read is over";
    EXPECT_EQ(logic.model.GetImage(), before);
    EXPECT_EQ(host.Count("ParametersRead"), 2u);
}

TEST_F(ConnectSequenceTest, ConnectedMeansLinkedWithATransport) {
    EXPECT_FALSE(logic.connect.IsConnected());
    ConnectUpToIdentity(TransportKind::Serial);
    EXPECT_TRUE(logic.connect.IsConnected());
    host.transport = TransportKind::None;
    EXPECT_FALSE(logic.connect.IsConnected());
    host.transport = TransportKind::Serial;
    logic.connect.OnDisconnected();
    EXPECT_FALSE(logic.connect.IsConnected());
}

TEST_F(ConnectSequenceTest, UsbAsksTheNetworkModuleBeforeTheNames) {
    ConnectUpToIdentity(TransportKind::Usb);
    AnswerTheRead();
    const Codes codes = sink.Codes();
    ASSERT_GE(codes.size(), 7u);
    EXPECT_EQ(Codes(codes.begin() + 4, codes.begin() + 7), (Codes{Code::AfterFlags, Code::NetworkModule, Code::SlotName}));
    EXPECT_EQ(sink.sent[5].address, kNetworkModuleAddress);
    EXPECT_EQ(host.Count("Resends 3"), 1u);
    EXPECT_EQ(host.Count("Timeout 5000"), 2u) << "the identification and the USB link";
    EXPECT_EQ(host.Count("ParametersRead"), 1u);
}

TEST_F(ConnectSequenceTest, NetworkTryWaitsLongerForTheScan) {
    host.transport = TransportKind::Network;
    logic.connect.BeginTry(TransportKind::Network);
    logic.connect.TryOpened(TransportKind::Network);
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Timeout 4000", "Resends 0"}));
    EXPECT_TRUE(logic.connect.Scanning());
}

TEST_F(ConnectSequenceTest, RefusedIdentityReleasesTheDeviceAndEndsTheLink) {
    struct Case {
        const char* identity;
        std::uint8_t releaseAddress;
        const char* message;
    };
    for (const Case& c : {Case{"QV-7 V010", 1, "Refused SID_INFO_ERROR_UNIT"},
                          Case{"QV-8 V011", 255, "Refused SID_INFO_ERROR_VERSION"}, Case{"QV", 1, "Refused SID_INFO_ERROR_UNIT"}}) {
        sink.Clear();
        host.Clear();
        logic.connect.StartSearch();
        logic.connect.TryOpened(TransportKind::Serial);
        Reply(Code::Scan);
        Reply(Code::Identify, Text(c.identity));
        ASSERT_EQ(sink.Codes(), (Codes{Code::Scan, Code::Identify, Code::Release})) << c.identity;
        EXPECT_EQ(sink.sent[2].address, c.releaseAddress) << c.identity;
        EXPECT_FALSE(logic.connect.Linked());
        EXPECT_FALSE(logic.connect.Connected());
        EXPECT_EQ(host.Count(c.message), 1u) << c.identity;
        EXPECT_EQ(host.Count("LinkFlag 1"), 1u);
    }
}

TEST_F(ConnectSequenceTest, LockedDeviceWaitsForTheUnlockWindow) {
    for (auto [kind, delay] : {std::pair{TransportKind::Serial, 100}, std::pair{TransportKind::Network, 1200}}) {
        sink.Clear();
        host.Clear();
        ConnectUpToIdentity(kind);
        Reply(Code::LockStatus, {0, 0, 0, 0, 0, 1});
        EXPECT_EQ(sink.Codes().back(), Code::LockStatus) << "no 34 before the password";
        EXPECT_EQ(logic.presets.StepState(), StepState::Unlock);
        EXPECT_EQ(host.Count("UnlockTimer " + std::to_string(delay)), 1u);
    }
    Reply(Code::PassSubmit, {0, 1});
    Reply(Code::PassSubmit, {1, 0});  // another lock's verdict: not the unlock window's
    EXPECT_EQ(host.Count("UnlockResult"), 1u);
    EXPECT_EQ(host.Count("UnlockResult 1"), 1u);
}

TEST_F(ConnectSequenceTest, TheNameOfTheCurrentPresetBecomesTheCurrentName) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, Bytes(6, 0));
    Reply(Code::PresetFlags, Bytes(16, 0));
    Reply(Code::AfterFlags, {2});
    Reply(Code::SlotName, NameReply(0, "OTHER  "));
    Reply(Code::SlotName, NameReply(1, "ABC    "));
    const auto name = logic.model.GetName();
    EXPECT_EQ(Bytes(name.begin(), name.end()), Text("ABC    "));
    EXPECT_EQ(logic.names.StoreRows()[1].deviceName, "ABC    ");
    EXPECT_EQ(logic.names.StoreRows()[0].deviceName, "OTHER  ");
}

// Up to the read's step whose reply the case spoils, answered well.
class RefusedReplyTest : public ConnectSequenceTest {
protected:
    // Answers every request up to (not including) the first one of code.
    void AnswerUpTo(std::uint8_t request, std::uint8_t payloadByte) {
        ConnectUpToIdentity(TransportKind::Serial);
        std::size_t answered = 2;  // the scan and the identification
        while (answered < sink.sent.size()) {
            const auto c = sink.sent[answered++];
            if (c.code == request && c.payload.at(0) == payloadByte) return;
            AnswerRequest(c);
        }
        FAIL() << "never asked";
    }
};

// A reply for another page or slot than asked for, or whose length is not
// what its command carries, is not taken: the request goes out again, and
// after the third refusal the read fails (the main window drops the link).
// Nothing of a refused page or name is stored.
TEST_F(RefusedReplyTest, ARefusedReplyIsAskedForAgainAndTheThirdFailsTheRead) {
    struct Case {
        const char* name;
        std::uint8_t request;
        std::uint8_t requestByte;
        std::uint8_t reply;
        Bytes payload;
    };
    Bytes page0(51, 0x33);
    page0[0] = 0;
    Bytes page3(51, 0x33);
    page3[0] = 3;
    Bytes lastPage(17, 0x33);
    lastPage[0] = 8;
    const Case cases[] = {
        {"page 7 for page 0", Code::ReadPage, 0, Code::SelectSlot, [] { Bytes p(51, 0x33); p[0] = 7; return p; }()},
        {"page 3 again for page 4", Code::ReadPage, 4, Code::SelectSlot, page3},
        {"page 0 cut to 10 bytes", Code::ReadPage, 0, Code::SelectSlot, Bytes(page0.begin(), page0.begin() + 10)},
        {"page 0 with a byte too many", Code::ReadPage, 0, Code::SelectSlot, [&] { Bytes p = page0; p.push_back(0); return p; }()},
        {"last page with 50 data bytes", Code::ReadPage, 8, Code::SelectSlot, [] { Bytes p(51, 0x33); p[0] = 8; return p; }()},
        {"last page cut to 16 bytes", Code::ReadPage, 8, Code::SelectSlot, Bytes(lastPage.begin(), lastPage.end() - 1)},
        {"page past the last", Code::ReadPage, 0, Code::SelectSlot, [] { Bytes p(51, 0x33); p[0] = 9; return p; }()},
        {"name of slot 3 for slot 0", Code::SlotName, 0, Code::SlotName, NameReply(3, "XXXXXXX")},
        {"name of slot 16", Code::SlotName, 15, Code::SlotName, NameReply(16, "XXXXXXX")},
        {"name cut to 3 bytes", Code::SlotName, 0, Code::SlotName, NameReply(0, "AB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        host.Clear();
        logic.connect.OnDisconnected();
        logic.names = PresetNameTable();
        AnswerUpTo(c.request, c.requestByte);
        const Image image = logic.model.GetImage();
        const auto storeRows = logic.names.StoreRows();
        const std::size_t asked = sink.sent.size();
        for (int reply = 1; reply <= 3; ++reply) {
            Reply(c.reply, c.payload);
            if (reply < 3) {
                ASSERT_EQ(sink.sent.size(), asked + static_cast<std::size_t>(reply)) << reply;
                EXPECT_EQ(sink.sent.back().code, c.request);
                EXPECT_EQ(sink.sent.back().payload, Bytes{c.requestByte});
            }
        }
        EXPECT_EQ(sink.sent.size(), asked + 2) << "two more tries, then no more";
        EXPECT_EQ(host.Count("ReadFailed"), 1u);
        EXPECT_EQ(host.Count("ParametersRead"), 0u);
        EXPECT_FALSE(logic.connect.ParameterReadRunning());
        EXPECT_EQ(logic.model.GetImage(), image);
        EXPECT_EQ(logic.names.StoreRows(), storeRows);
        Reply(c.reply, c.payload);
        EXPECT_EQ(sink.sent.size(), asked + 2) << "a read that failed asks nothing more";
    }
}

TEST_F(RefusedReplyTest, ARightReplyAfterARefusedOneGoesOnWithTheRead) {
    AnswerUpTo(Code::ReadPage, 2);
    Bytes wrong(51, 0);
    wrong[0] = 1;
    Reply(Code::SelectSlot, wrong);
    Reply(Code::SelectSlot, wrong);
    for (std::uint8_t page = 2; page <= 8; ++page) {
        // Each page has its own tries.
        if (page > 2) Reply(Code::SelectSlot, wrong);
        ASSERT_EQ(sink.sent.back().payload, Bytes{page});
        Bytes reply(page == 8 ? 17 : 51, 0x22);
        reply[0] = page;
        Reply(Code::SelectSlot, reply);
    }
    EXPECT_EQ(host.Count("ReadFailed"), 0u);
    EXPECT_EQ(host.Count("ParametersRead"), 1u);
    // The main output's mono flag, which no range holds (the read holds the
    // others): the pages were taken.
    EXPECT_EQ(logic.model.GetImage()[ImageOffset::OutputBlock[0] + OutputOffset::Mono], 0x22)
        << "the pages were taken";
}

// Whatever the device answers, it cannot keep the editor asking: a device
// that answers every request with one and the same reply gets at most a few
// requests (the old read asked for "its page + 1" for ever, a thousand
// times a second).
TEST_F(ConnectSequenceTest, ADeviceAnsweringEveryRequestAlikeCannotKeepTheEditorAsking) {
    Bytes page7(51, 0);
    page7[0] = 7;
    Bytes page0(51, 0);
    const struct {
        const char* name;
        std::uint8_t code;
        Bytes payload;
    } cases[] = {
        {"scan answer", Code::Scan, {}},
        {"identity", Code::Identify, Text("QV-8 V010")},
        {"lock status", Code::LockStatus, Bytes(6, 0)},
        {"preset flags", Code::PresetFlags, Bytes(16, 0)},
        {"preset number", Code::AfterFlags, {1}},
        {"name of slot 3", Code::SlotName, NameReply(3, "XXXXXXX")},
        {"page 7", Code::SelectSlot, page7},
        {"page 0", Code::SelectSlot, page0},
        {"acknowledgement", Code::Ack, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        logic.connect.OnDisconnected();
        host.transport = TransportKind::Serial;
        logic.connect.StartSearch();
        logic.connect.BeginTry(TransportKind::Serial);
        logic.connect.TryOpened(TransportKind::Serial);
        std::size_t answered = 0;
        while (answered < sink.sent.size() && answered < 1000) {
            ++answered;
            Reply(c.code, c.payload);
        }
        EXPECT_LE(sink.sent.size(), 8u);
    }
}

// Replies nobody asked for change nothing and ask for nothing.
TEST_F(ConnectSequenceTest, UnaskedRepliesAreIgnored) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, Bytes(6, 0));
    sink.Clear();
    host.Clear();
    Reply(Code::Scan);
    Reply(Code::Identify, Text("QV-8 V010"));
    Reply(Code::LockStatus, Bytes(6, 0));
    Reply(Code::AfterFlags, {1});
    Reply(Code::NetworkModule, {192, 168, 2, 1});
    Reply(Code::SlotName, NameReply(0, "XXXXXXX"));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(host.Count("Found 1"), 0u) << "an unasked identity does not end the search's try";
    EXPECT_EQ(logic.names.StoreRows()[0].deviceName, PresetNameTable().StoreRows()[0].deviceName);
}

// Replies whose payload is not read take any length; the others are refused
// unless they have the length their command carries, and a refused reply
// neither restarts the watchdog nor reaches its handler.
TEST_F(ConnectSequenceTest, RepliesOfTheWrongLengthAreRefusedOutsideTheReadToo) {
    host.linked = true;
    for (const auto& [code, length] : {std::pair{Code::Meters, std::size_t{27}}, std::pair{Code::Meters, std::size_t{29}},
                                       std::pair{Code::Lamps, std::size_t{0}}, std::pair{Code::MicMute, std::size_t{2}},
                                       std::pair{Code::PassSubmit, std::size_t{1}}}) {
        host.Clear();
        logic.watchdog.Tick(true, true);
        Reply(code, Bytes(length, 0xFF));
        EXPECT_TRUE(host.Calls().empty()) << int(code) << " of " << length;
        EXPECT_EQ(logic.watchdog.Count(), 1) << int(code) << " of " << length;
        logic.watchdog.Reset();
    }
    Reply(Code::Ack, Bytes(5, 0));
    Reply(Code::Edit, Bytes(40, 0));
    logic.watchdog.Tick(true, true);
    Reply(Code::LockStatus, Bytes(8, 0));  // at least six bytes: taken, though not asked for
    EXPECT_EQ(logic.watchdog.Count(), 0);
}

TEST_F(ConnectSequenceTest, ForeignSenderIsDroppedWithoutRestartingTheWatchdog) {
    logic.watchdog.Tick(true, true);
    Reply(Code::Scan, {}, 2);
    EXPECT_EQ(host.Calls(), std::vector<std::string>{"ForeignSender"});
    EXPECT_EQ(logic.watchdog.Count(), 1);
    EXPECT_TRUE(sink.sent.empty());
    Reply(Code::Edit);
    EXPECT_EQ(logic.watchdog.Count(), 0);
}

TEST_F(ConnectSequenceTest, DisconnectClearsTheLinkStateAndForgetsOperations) {
    ConnectUpToIdentity(TransportKind::Serial);
    host.linked = true;
    const std::array<std::uint8_t, kNameLength> name{'A', 'B', 'C', ' ', ' ', ' ', ' '};
    ASSERT_TRUE(logic.presets.StorePreset(4, name));
    logic.connect.OnDisconnected();
    EXPECT_FALSE(logic.connect.Linked());
    EXPECT_FALSE(logic.connect.Scanning());
    EXPECT_FALSE(logic.connect.Connected());
    EXPECT_EQ(logic.presets.StepState(), StepState::Idle);

    // Scanning without an answer: the disconnect also ends the scanning state.
    logic.connect.TryOpened(TransportKind::Serial);
    EXPECT_TRUE(logic.connect.Scanning());
    logic.connect.OnDisconnected();
    EXPECT_FALSE(logic.connect.Scanning());
}

TEST_F(ConnectSequenceTest, ScanReplyForgetsAStoreLeftFromTheLastConnection) {
    const std::array<std::uint8_t, kNameLength> name{'A', 'B', 'C', ' ', ' ', ' ', ' '};
    ASSERT_TRUE(logic.presets.StorePreset(4, name));
    logic.connect.TryOpened(TransportKind::Serial);
    Reply(Code::Scan);
    sink.Clear();
    Reply(Code::Ack);
    EXPECT_TRUE(sink.sent.empty()) << "no slot is written";
}

TEST_F(ConnectSequenceTest, LinkErrorsEndTheTryWhileScanningAndDropTheLinkWhileLinked) {
    using Response = LinkLossResponse;
    auto check = [&](int code, bool endTry, bool dropLink) {
        const Response r = logic.connect.OnLinkError(code);
        EXPECT_EQ(r.endTry, endTry) << code;
        EXPECT_EQ(r.dropLink, dropLink) << code;
    };
    check(LinkErrorCode::NoAnswer, false, false);  // neither scanning nor linked
    logic.connect.TryOpened(TransportKind::Serial);
    check(LinkErrorCode::NoAnswer, true, false);
    check(LinkErrorCode::PortError, false, false);
    Reply(Code::Scan);
    check(LinkErrorCode::NoAnswer, false, true);
    check(5, false, true);
    logic.connect.OnDisconnected();
    check(5, false, false);  // after the drop: ignored
}

TEST_F(ConnectSequenceTest, MeterRepliesReachMetersAndLampsAndSettleAPresetFile) {
    CompressorWords comp;
    comp.ratio = 5;
    host.linked = true;
    sink.noSend = true;
    logic.model.SetComp(2, comp);
    logic.model.SetComp(4, comp);
    logic.model.SetComp(3, CompressorWords{});
    Bytes payload;
    for (int k = 0; k < 8; ++k) payload.insert(payload.end(), {0x00, 0x80, 0x00});
    payload.insert(payload.end(), {0, 0, 0, 0x06});
    logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark);
    Reply(Code::Meters, payload);
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Meter 0 9 -24.08", "Meter 1 9 -24.08", "Meter 2 9 -24.08",
                                                      "Meter 3 9 -24.08", "Meter 4 9 -24.08", "Lamp 0 on",
                                                      "Lamp 1 off", "Lamp 2 off",
                                                      "PresetFileSettled"}));
    EXPECT_EQ(logic.dispatcher.PresetFileMark(), 0);
    host.Clear();
    Reply(Code::Lamps, {0x07});
    Reply(Code::MicMute, {0x04});
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"Lamp 0 on", "Colours 65535 0"}));
}

TEST_F(ConnectSequenceTest, ConnectedPortTextNamesTheTransport) {
    EXPECT_EQ(ConnectedPortText(TransportKind::Serial, "ttyUSB0", 0), "ttyUSB0");
    EXPECT_EQ(ConnectedPortText(TransportKind::Usb, "ttyUSB0", 0), "USB");
    EXPECT_EQ(ConnectedPortText(TransportKind::Network, "", 0x7F000001), "IP : 127.0.0.1");
}

// --- The one bound on every wait on the device, on a virtual clock ---

// A device that answers everything but the one request: code 2 naming it,
// keep-alives and codes nobody asked for, from the device's own address.
class StepBoundTest : public ConnectSequenceTest {
protected:
    static constexpr int kBound = PresetSequencer::kStepTimeoutMs;

    // Connects over the kind given and answers every request of the read up
    // to (not including) the first one of code whose payload starts with the
    // byte given (when one is).
    void AnswerUpTo(TransportKind kind, std::uint8_t request, std::optional<std::uint8_t> firstByte) {
        ConnectUpToIdentity(kind);
        std::size_t answered = 2;  // the scan and the identification
        while (answered < sink.sent.size()) {
            const auto c = sink.sent[answered++];
            if (c.code == request && (!firstByte || c.payload.at(0) == *firstByte)) return;
            AnswerRequest(c);
        }
        FAIL() << "never asked";
    }
    void AnswerEverythingElse(std::uint8_t request) {
        Reply(Code::Edit, {request});
        Reply(Code::Edit, {});
        Reply(Code::KeepAlive);
        Reply(Code::Polling);
    }
};

// Each request of the read at connect, left unanswered by a device that
// answers everything else: nothing happens until the bound, and then the
// read fails once (the main window drops the link and says so); a late
// answer asks for nothing more.
TEST_F(StepBoundTest, EachRequestOfTheReadEndsAtTheBoundAndNotBefore) {
    const struct {
        const char* name;
        TransportKind kind;
        std::uint8_t request;
        std::optional<std::uint8_t> firstByte;
    } cases[] = {
        {"lock status", TransportKind::Serial, Code::LockStatus, std::nullopt},
        {"preset flags", TransportKind::Serial, Code::PresetFlags, std::nullopt},
        {"preset number", TransportKind::Network, Code::AfterFlags, std::nullopt},
        {"network module", TransportKind::Usb, Code::NetworkModule, std::nullopt},
        {"name of slot 0", TransportKind::Serial, Code::SlotName, 0},
        {"name of slot 15", TransportKind::Usb, Code::SlotName, 15},
        {"page 0", TransportKind::Serial, Code::ReadPage, 0},
        {"page 8", TransportKind::Network, Code::ReadPage, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        host.Clear();
        logic.connect.OnDisconnected();
        AnswerUpTo(c.kind, c.request, c.firstByte);
        const test::SentCommand unanswered = sink.sent.back();
        ASSERT_EQ(unanswered.code, c.request);
        const std::size_t sent = sink.sent.size();
        for (int second = 1; second < kBound / 1000; ++second) {
            AnswerEverythingElse(c.request);
            host.AdvanceClock(1000);
        }
        host.AdvanceClock(kBound % 1000 + 999);
        EXPECT_EQ(host.Count("ReadFailed"), 0u) << "one ms before the bound";
        EXPECT_EQ(sink.sent.size(), sent) << "nothing asked again";

        host.AdvanceClock(1);
        EXPECT_EQ(host.Count("ReadFailed"), 1u);
        EXPECT_FALSE(host.stepWatchRunning);
        EXPECT_FALSE(logic.connect.ParameterReadRunning());
        AnswerRequest(unanswered);
        host.AdvanceClock(kBound);
        EXPECT_EQ(sink.sent.size(), sent) << "a late answer asks for nothing";
        EXPECT_EQ(host.Count("ReadFailed"), 1u);
        EXPECT_EQ(host.Count("ParametersRead"), 0u);
    }
}

// The bound is one step's, not the read's: a device that takes just under
// it for every one of the read's 29 requests is read whole. Once read,
// nothing is awaited and the watch stays off.
TEST_F(StepBoundTest, ASlowDeviceAnsweringEachStepWithinTheBoundIsReadWhole) {
    ConnectUpToIdentity(TransportKind::Serial);
    for (std::size_t i = 2; i < sink.sent.size(); ++i) {
        EXPECT_TRUE(host.stepWatchRunning) << "request " << i;
        host.AdvanceClock(kBound - 1);
        AnswerRequest(sink.sent[i]);
    }
    EXPECT_EQ(host.Count("ParametersRead"), 1u);
    EXPECT_EQ(host.Count("ReadFailed"), 0u);
    EXPECT_FALSE(host.stepWatchRunning);
    host.AdvanceClock(10 * kBound);
    EXPECT_EQ(host.Count("ReadFailed"), 0u);
}

// While the unlock window is open the editor waits on the user, not the
// device; the flags it asks for once the password is taken are bound again.
TEST_F(StepBoundTest, TheUnlockWindowIsNotBoundButTheReadAfterItIs) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, {0, 0, 0, 0, 0, 1});
    EXPECT_FALSE(host.stepWatchRunning);
    host.AdvanceClock(3 * kBound);
    EXPECT_EQ(host.Count("ReadFailed"), 0u);

    logic.connect.RequestPresetFlags();
    EXPECT_TRUE(host.stepWatchRunning);
    host.AdvanceClock(kBound);
    EXPECT_EQ(host.Count("ReadFailed"), 1u);
}

std::array<std::uint8_t, kNameLength> Name(char c) {
    std::array<std::uint8_t, kNameLength> name{};
    name.fill(static_cast<std::uint8_t>(c));
    return name;
}

// A preset operation's step answered only with code 2 (even naming the
// step's command) is given up at the bound, with the operation named; one
// answered just before the bound goes on.
TEST_F(StepBoundTest, EachPresetOperationEndsAtTheBoundWhateverCode2Says) {
    const struct {
        const char* name;
        std::function<void(PresetSequencer&)> start;
        std::uint8_t command;
        const char* failure;
    } cases[] = {
        {"store", [](PresetSequencer& p) { p.StorePreset(2, Name('A')); }, Code::PresetName,
         "Failed SID_INFO_STORE_FAILED"},
        {"recall", [](PresetSequencer& p) { p.RecallPreset(2); }, Code::RecallSlot, "Failed SID_INFO_RECALL_FAILED"},
        {"factory reset", [](PresetSequencer& p) { p.FactoryReset(); }, Code::FactoryReset,
         "Failed SID_INFO_RESET_FAILED"},
        {"download", [](PresetSequencer& p) { p.DownloadUnit(UnitFileContents{}); }, Code::FactoryReset,
         "Failed SID_INFO_DOWNLOAD_FAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        host.Clear();
        logic.connect.OnDisconnected();
        ConnectUpToIdentity(TransportKind::Serial);
        AnswerTheRead();
        ASSERT_EQ(host.Count("ParametersRead"), 1u);
        c.start(logic.presets);
        ASSERT_EQ(sink.sent.back().code, c.command);
        const std::size_t sent = sink.sent.size();
        Reply(Code::Edit, {c.command});
        host.AdvanceClock(kBound - 1);
        Reply(Code::Edit, {c.command});
        EXPECT_EQ(host.Count("Failed"), 0u);
        EXPECT_NE(logic.presets.Operation(), PresetOperation::None);
        host.AdvanceClock(1);
        EXPECT_EQ(host.Count(c.failure), 1u);
        EXPECT_EQ(logic.presets.Operation(), PresetOperation::None);
        Reply(Code::Ack);
        EXPECT_EQ(sink.sent.size(), sent) << "a late acknowledgement goes on with nothing";
    }

    // The legitimate row: the store's name acknowledged just before the
    // bound, then its slot: stored.
    host.Clear();
    logic.presets.StorePreset(4, Name('B'));
    host.AdvanceClock(kBound - 1);
    Reply(Code::Ack);
    host.AdvanceClock(kBound - 1);
    Reply(Code::Ack);
    EXPECT_EQ(host.Count("StoredPreset"), 1u);
    EXPECT_EQ(host.Count("Failed"), 0u);
    host.AdvanceClock(kBound);
    EXPECT_EQ(host.Count("Failed"), 0u);
}

// The settling of a preset file's settings waits for the next meter reply
// under the same bound (the main window starts the watch with the mark).
TEST_F(StepBoundTest, APresetFilesSettlingIsBoundToo) {
    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    for (const bool meterReplyComes : {true, false}) {
        SCOPED_TRACE(meterReplyComes ? "settled" : "never settled");
        host.Clear();
        logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark);
        host.StartStepWatch();
        Reply(Code::Meters, Bytes(27, 0));  // one byte short: no meter reply
        Reply(Code::Edit, {Code::Meters});
        host.AdvanceClock(kBound - 1);
        if (meterReplyComes) {
            Reply(Code::Meters, Bytes(28, 0));
            host.StopStepWatch();  // as the main window's PresetFileSettled does
        }
        host.AdvanceClock(1);
        EXPECT_EQ(host.Count("PresetFileSettled"), meterReplyComes ? 1u : 0u);
        EXPECT_EQ(host.Count("PresetFileFailed"), meterReplyComes ? 0u : 1u);
        EXPECT_EQ(host.Count("ReadFailed"), 0u);
        EXPECT_EQ(logic.dispatcher.PresetFileMark(), 0);
    }
}

// A preset file's frames, each answered just inside the bound: every one the
// device answers whole starts the watch again, so the settling waits 30 s
// after the last of them and no longer. A frame answered by another sender
// or with a reply of the wrong length is counted out without starting it,
// and replies once the file's frames are all answered (code 2 to the meter
// polls) start nothing.
TEST_F(StepBoundTest, APresetFilesSettlingIsBoundPerFrameAnswered) {
    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    host.Clear();
    logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark, 5);
    host.StartStepWatch();
    for (const std::uint8_t command : {Code::HighPass, Code::Peq, Code::Gain}) {
        host.AdvanceClock(kBound - 1);
        Reply(Code::Edit, {command});
    }
    Reply(Code::Edit, {Code::Mute}, 2);
    Reply(Code::Meters, Bytes(27, 0));  // one byte short: counted, no restart
    host.AdvanceClock(kBound - 1);
    Reply(Code::Edit, {Code::Meters});  // the file's frames are all answered
    EXPECT_EQ(host.Count("PresetFileFailed"), 0u) << "one ms before the bound after the last whole answer";
    host.AdvanceClock(1);
    EXPECT_EQ(host.Count("PresetFileFailed"), 1u);
    EXPECT_EQ(host.Count("PresetFileSettled"), 0u);
    EXPECT_EQ(logic.dispatcher.PresetFileMark(), 0);

    // Forgotten with the mark: a later wait counts only its own frames.
    logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark, 1);
    logic.dispatcher.SetPresetFileMark(0);
    logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark);
    host.StartStepWatch();
    host.AdvanceClock(kBound - 1);
    Reply(Code::Edit, {Code::Meters});
    host.AdvanceClock(1);
    EXPECT_EQ(host.Count("PresetFileFailed"), 2u);
}

// A meter poll awaiting its reply when the file went out, and the replies to
// the file's frames, come before the device has taken the whole file: only
// a meter reply after them settles it.
TEST_F(StepBoundTest, APresetFileSettlesOnlyOnceItsFramesAreAnswered) {
    ConnectUpToIdentity(TransportKind::Serial);
    AnswerTheRead();
    host.Clear();
    logic.dispatcher.SetPresetFileMark(ReplyDispatcher::kPresetFileMark, 3);  // the poll, two of the file's frames
    host.StartStepWatch();
    Reply(Code::Meters, Bytes(28, 0));
    Reply(Code::Edit, {Code::HighPass});
    Reply(Code::Edit, {Code::Peq});
    EXPECT_EQ(host.Count("PresetFileSettled"), 0u);
    EXPECT_EQ(logic.dispatcher.PresetFileMark(), ReplyDispatcher::kPresetFileMark);
    Reply(Code::Meters, Bytes(28, 0));
    EXPECT_EQ(host.Count("PresetFileSettled"), 1u);
    EXPECT_EQ(logic.dispatcher.PresetFileMark(), 0);
}

}  // namespace
}  // namespace qv8
