#include <gtest/gtest.h>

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

    // Answers every request of the read with what a factory device says.
    void AnswerTheRead() {
        for (std::size_t i = 0; i < sink.sent.size(); ++i) {
            const auto& c = sink.sent[i];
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

    Reply(Code::PresetFlags, Bytes(16, 0));
    EXPECT_TRUE(logic.connect.ParameterReadRunning());
    logic.connect.OnDisconnected();
    EXPECT_FALSE(logic.connect.ParameterReadRunning());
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

TEST_F(ConnectSequenceTest, NameRepliesOutsideTheUserSlotsStoreNothingAndTheReadGoesOn) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, Bytes(6, 0));
    Reply(Code::PresetFlags, Bytes(16, 0));
    Reply(Code::AfterFlags, {0});
    const PresetNameTable before;
    for (std::uint8_t slot : {std::uint8_t{16}, std::uint8_t{17}, std::uint8_t{255}}) {
        sink.Clear();
        Reply(Code::SlotName, NameReply(slot, "XXXXXXX"));
        ASSERT_EQ(sink.Codes(), Codes{Code::ReadPage}) << int(slot);
        EXPECT_EQ(sink.sent[0].payload, Bytes{0});
    }
    EXPECT_EQ(logic.names.StoreRows(), before.StoreRows());
    EXPECT_EQ(logic.names.RecallRows(), before.RecallRows());
}

TEST_F(ConnectSequenceTest, TheNameOfTheCurrentPresetBecomesTheCurrentName) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, Bytes(6, 0));
    Reply(Code::PresetFlags, Bytes(16, 0));
    Reply(Code::AfterFlags, {3});
    Reply(Code::SlotName, NameReply(1, "OTHER  "));
    Reply(Code::SlotName, NameReply(2, "ABC"));  // short: the missing bytes read as 0
    const auto name = logic.model.GetName();
    EXPECT_EQ(Bytes(name.begin(), name.end()), (Bytes{'A', 'B', 'C', 0, 0, 0, 0}));
    EXPECT_EQ(logic.names.StoreRows()[2].deviceName, "ABC    ");
    EXPECT_EQ(logic.names.StoreRows()[1].deviceName, "OTHER  ");
}

TEST_F(ConnectSequenceTest, ShortRepliesReadMissingBytesAsZeroAndGoOn) {
    ConnectUpToIdentity(TransportKind::Serial);
    Reply(Code::LockStatus, {0, 0, 0});  // too short to hold the lock flag: unlocked
    EXPECT_EQ(sink.Codes().back(), Code::PresetFlags);
    Reply(Code::PresetFlags);
    Reply(Code::AfterFlags);
    EXPECT_EQ(logic.presets.PresetNo(), 0);
    Reply(Code::SlotName);  // slot 0, no name bytes: blanks
    EXPECT_EQ(logic.names.StoreRows()[0].deviceName, "       ");
    EXPECT_EQ(sink.sent.back().payload, Bytes{1});
    Reply(Code::SelectSlot);  // page 0 without data
    EXPECT_EQ(sink.sent.back().code, Code::ReadPage);
    EXPECT_EQ(sink.sent.back().payload, Bytes{1});
    Reply(Code::Identify);  // an empty identity: wrong device
    EXPECT_EQ(host.Count("Refused SID_INFO_ERROR_UNIT"), 1u);
    for (std::uint8_t code : {Code::Ack, Code::ReadEeprom, Code::Download, Code::ReadSlotPage, Code::PassSubmit,
                              Code::Meters, Code::Lamps, Code::MicMute, Code::NetworkModule, std::uint8_t{200}}) {
        Reply(code);
    }
    EXPECT_EQ(host.Count("Meter 4 0"), 1u);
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

}  // namespace
}  // namespace qv8
