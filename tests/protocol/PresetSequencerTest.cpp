/*
 * Checks the byte-level exchanges of the preset sequencer without hardware or a window. The
 * sequencer under test sends commands into a recording sink and calls a fake host that logs each
 * request as text. A scripted device walks the recorded commands and calls the sequencer back with
 * replies, which makes it record further commands until none is left to answer. Tests then compare
 * the command codes, the payloads and the host's log, order included. The failure tests leave the
 * device out and call the reply methods by hand, so an operation can be stopped at a chosen step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "protocol/PresetSequencer.h"
#include "support/RecordingSink.h"

namespace qv8 {
namespace {

using test::RecordingSink;
using test::SentCommand;
using Calls = std::vector<std::string>;

// Stands in for the main window: every call is kept as one line of text.
class FakeHost : public PresetOperationsHost {
public:
    // Starts as connected, so just the tests about a missing link have to change it.
    bool linked = true;
    Calls calls;
    // Holds whole copies, one per save, so a test can check both the number of saves and the bytes
    // after the sequencer's span is gone.
    std::vector<Bytes> savedUnitFiles;

    bool IsLinked() const override { return linked; }
    void SetLinkTimeout(int ms) override { Add("Timeout " + std::to_string(ms)); }
    void SetLinkWatchdogLimit(int ticks) override { Add("Watchdog " + std::to_string(ticks)); }
    void StopMeterTimers() override { Add("StopMeters"); }
    void StartMeterTimers() override { Add("StartMeters"); }
    void ResetLevelMeters() override { Add("ResetMeters"); }
    void RestartPolling() override { Add("RestartPolling"); }
    void StartUploadTimer() override { Add("StartUploadTimer"); }
    void StartDisconnectTimer() override { Add("StartDisconnectTimer"); }
    // The line packs all four arguments, for example "ShowProgress SID_STORE_PRESET 0/2 modal", so
    // one string comparison covers the key, the range and the modality.
    void ShowProgress(std::string_view key, int position, int maximum, bool modal) override {
        Add("ShowProgress " + std::string(key) + " " + std::to_string(position) + "/" + std::to_string(maximum) +
            (modal ? " modal" : " modeless"));
    }
    void SetProgressPosition(int position) override { Add("Progress " + std::to_string(position)); }
    void FinishProgress() override { Add("FinishProgress"); }
    void CloseProgress() override { Add("CloseProgress"); }
    void HideProgress() override { Add("HideProgress"); }
    void ShowInformation(std::string_view key) override { Add("Info " + std::string(key)); }
    // The slot arrives counted from 1: storing into row 0 must give "Stored U01". The name is
    // written with its padding, so expected lines have to carry the trailing spaces too.
    void ShowStoredPreset(int slot, std::span<const std::uint8_t, kNameLength> name) override {
        char label[8];
        std::snprintf(label, sizeof label, "U%02d", slot);
        Add("Stored " + std::string(label) + " " + std::string(name.begin(), name.end()));
    }
    void ShowWorkingStatus(int status) override { Add("WorkingStatus " + std::to_string(status)); }
    // Noted with the state the sequencer gives the window.
    void UpdateMainWindowEnabled() override {
        // The null check serves hosts used without the back pointer. The state is read at the
        // moment of the call, so the log also proves that the sequencer changed it before asking
        // for the update.
        Add(sequencer != nullptr && sequencer->DisablesMainWindow() ? "MainWindow off" : "MainWindow on");
    }
    // Set after construction, because the sequencer needs a finished host first. It is not owned
    // and must point to the sequencer that uses this host.
    const PresetSequencer* sequencer = nullptr;
    void OperationFailed(std::string_view key) override { Add("Failed " + std::string(key)); }
    // The step watch is state, not a call: it is restarted at every step.
    void StartStepWatch() override {
        // Kept out of the call log so that the exact log comparisons need no entry per step. The
        // counter shows how many steps ran, the flag whether one is still being watched.
        stepWatchRunning = true;
        ++stepWatchStarts;
    }
    void StopStepWatch() override { stepWatchRunning = false; }

    bool stepWatchRunning = false;
    int stepWatchStarts = 0;
    void SaveUnitFile(std::span<const std::uint8_t> bytes) override {
        Add("SaveUnitFile");
        savedUnitFiles.emplace_back(bytes.begin(), bytes.end());
    }

    // Calls that contain the given text.
    std::size_t Count(std::string_view text) const {
        // Matches a part of a line, so "Stored" finds "Stored U01 Party  ". A short text can hit
        // more than intended: "Progress" would also count "ShowProgress", "FinishProgress" and the
        // like.
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [text](const std::string& c) {
            return c.find(text) != std::string::npos;
        }));
    }

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

// The data a device slot holds: 9 pages of 50 bytes, page data byte 0 being
// 0xFF for a stored preset, then its setting block.
using SlotData = std::array<std::uint8_t, kPageBufferSize>;

// A stored preset of its own per slot: the default settings with the slot's
// number in the name and as the microphone volume, and a pattern in the
// page bytes past the block.
SlotData PatternSlot(int slot) {
    // Builds the slot from a settings object's own file form, so the bytes hold a block the model
    // can read, then fills the rest with a pattern. Because the name, the volume and the pattern
    // all depend on the slot, a record read from the wrong slot cannot compare equal.
    LUnitControl settings;
    settings.SetGain(Channel::Mic, static_cast<std::uint16_t>(slot), 0);
    // Adding 100 keeps the number at three digits, so the name has exactly seven characters for
    // slots 1 to 17: slot 3 gives "SLOT103". The span below reads kNameLength characters and would
    // run past a shorter name.
    const std::string name = "SLOT" + std::to_string(100 + slot);
    settings.SetName(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), kNameLength));
    const Bytes file = settings.ToFileString();
    SlotData data{};
    // Marks the slot as holding a stored preset. The settings therefore start at byte 1, not at
    // byte 0.
    data[0] = 0xFF;
    // The marker at the head of the file form is no part of a device slot, so copying starts
    // behind it.
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(kFileMarker.size()), file.end(), data.begin() + 1);
    // The cast keeps the low eight bits. For slot 3 the last byte, i = 449, is 93 + 3143 = 3236,
    // which becomes 164.
    for (std::size_t i = 1 + kBlockSize; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(slot * 31 + i * 7);
    return data;
}

// A small device: answers each command the editor sent with the reply the
// device would give, in order, until the exchange comes to rest.
class ScriptedDevice {
public:
    // Keeps references to both, so the sink and the sequencer must outlive the device. Both are
    // needed because commands are read from the one and replies go to the other.
    ScriptedDevice(RecordingSink& sink, PresetSequencer& sequencer) : FSink(sink), FSequencer(sequencer) {}

    // Zero by default, which tells an upload that slot 17 is not used. A test sets the first byte
    // to 1 to have it read.
    SystemBlock systemBlock{};
    // A slot missing here is read as all zeros, so a test that just counts commands need not fill
    // it.
    std::map<int, SlotData> slots;         // what an upload reads, by slot 1..17
    std::map<int, SlotData> written;       // what a download wrote, by the slot byte of command 37
    Bytes writtenSystemBlock;
    bool silent = false;

    // Answering a command usually makes the sequencer send the next one, which lands at the end of
    // the same list, so the loop runs on until a command brings no new one. The position is kept
    // between calls: a second operation in the same test goes on behind the first.
    void Run() {
        while (FNext < FSink.sent.size()) {
            // Copied rather than referenced, because the answer can append to the sent list, and a
            // vector that grows may move its elements.
            const SentCommand command = FSink.sent[FNext++];
            // A silent device still steps over the command, so it will not answer it later if the
            // flag is cleared.
            if (!silent) Answer(command);
        }
    }

private:
    // Called for one command at a time and gives at most one reply, through the sequencer method
    // that belongs to that kind of command.
    void Answer(const SentCommand& c) {
        const auto& p = c.payload;
        switch (c.code) {
            case Code::PresetName:
            case Code::StoreSlot:
            case Code::RecallSlot:
            case Code::WorkingStatus:
            case Code::FactoryReset:
            case Code::SelectSlot:
                // Page reads carry just a page number, so the slot has to be remembered from the
                // select command that precedes them.
                if (c.code == Code::SelectSlot) FSelected = p.at(0);
                FSequencer.OnAcknowledge();
                break;
            case Code::ReadEeprom:
                FSequencer.OnSystemBlock(systemBlock);
                break;
            // Cuts the asked page out of the slot's 450 bytes. Pages 0 to 7 give 50 bytes each;
            // page 8 gives 422 - 1 - 400 = 21, the end of the record.
            case Code::ReadSlotPage: {
                const std::size_t page = p.at(0);
                const SlotData data = slots.count(FSelected) ? slots[FSelected] : SlotData{};
                // The last page carries the rest of a record: 21 bytes.
                const std::size_t size = page == kLastPage ? kImageSize - 1 - kLastPage * kPageSize : kPageSize;
                // The reply begins with its page number, by which the sequencer tells whether it
                // is the page it asked for. Data follows from byte 1.
                Bytes reply{static_cast<std::uint8_t>(page)};
                reply.insert(reply.end(), data.begin() + static_cast<std::ptrdiff_t>(page * kPageSize),
                             data.begin() + static_cast<std::ptrdiff_t>(page * kPageSize + size));
                FSequencer.OnSlotPage(reply);
                break;
            }
            case Code::WriteEeprom:
                // The whole payload is kept, with the three bytes that precede the block itself.
                writtenSystemBlock = p;
                FSequencer.OnAcknowledge();
                break;
            // The payload is the page, the slot byte, then the data. The slot byte is the key as
            // sent, counted from 0, so record 4 of a file appears under 3.
            case Code::Download: {
                const std::size_t page = p.at(0);
                // The first page for a slot creates a zeroed entry, and later pages fill in their
                // own 50-byte stretch. The number of entries is thus the number of slots written.
                SlotData& data = written[p.at(1)];
                std::copy(p.begin() + 2, p.end(), data.begin() + static_cast<std::ptrdiff_t>(page * kPageSize));
                FSequencer.OnPageDownloaded(Bytes{static_cast<std::uint8_t>(page)});
                break;
            }
            // With no reply here, Run stops while the read that a recall or a factory reset
            // started is still open. A test that wants it finished calls OnReadFinished itself.
            default:  // 34, 39 and the reset start sequences of the connect code
                break;
        }
    }

    RecordingSink& FSink;
    PresetSequencer& FSequencer;
    std::size_t FNext = 0;
    int FSelected = 0;
};

// The call's parentheses keep the commas of a byte list together. In bare braces the preprocessor
// would split the list into separate arguments of EXPECT_EQ.
Bytes Payload(std::initializer_list<std::uint8_t> bytes) { return Bytes(bytes); }

// Takes the list by value and returns it longer, so calls can be nested: two codes followed by
// nine page reads give eleven entries.
std::vector<std::uint8_t> Repeat(std::vector<std::uint8_t> codes, std::uint8_t code, int times) {
    codes.insert(codes.end(), static_cast<std::size_t>(times), code);
    return codes;
}

// Wires one sequencer to a model, a sink, a host and a device. GoogleTest builds a new fixture for
// each test, so nothing carries over from one to the next.
class PresetSequencerTest : public ::testing::Test {
protected:
    PresetSequencerTest() {
        // An address that the tests can recognise in each recorded command; ExpectAllSentUnmerged
        // compares against it.
        sink.deviceId = 7;
        host.sequencer = &sequencer;
    }

    // Every command of the preset operations goes to the device address,
    // framed and never merged with a queued one.
    void ExpectAllSentUnmerged() const {
        for (const auto& c : sink.sent) {
            EXPECT_EQ(c.address, 7) << "code " << int(c.code);
            EXPECT_EQ(c.noMerge, kNoMerge) << "code " << int(c.code);
            EXPECT_FALSE(c.viaMute) << "code " << int(c.code);
        }
        // Checked once after the loop: the sink offers the framing as its last value, not per
        // command.
        EXPECT_EQ(sink.lastFramed, kFramed);
    }

    // Slots are given from 1 but the flags are indexed from 0, so slots 3 and 7 set entries 2 and
    // 6 to 255. The whole set is replaced, so an empty list marks every slot as unused.
    void MarkUsed(std::initializer_list<int> userSlots) {
        Bytes flags(kPresetFlagCount, 0);
        for (int slot : userSlots) flags[static_cast<std::size_t>(slot - 1)] = 255;
        model.SetPresetFlags(flags);
    }

    // The order of these members matters. They are built from top to bottom, and the sequencer is
    // given the three above it, the device the sink and the sequencer.
    RecordingSink sink;
    LUnitControl model;
    FakeHost host;
    PresetSequencer sequencer{model, sink, host};
    ScriptedDevice device{sink, sequencer};
};

// Padded with spaces to the full name length. The padding is stored and shown, so it reappears in
// the expected log line.
const std::array<std::uint8_t, kNameLength> kName = {'P', 'a', 'r', 't', 'y', ' ', ' '};

TEST_F(PresetSequencerTest, StoreIntoRowZeroSendsTheNameThenSlotOne) {
    sequencer.StorePreset(0, kName);
    // Looked at before the device runs: the first command is out but unanswered, so the sequencer
    // must be waiting on the name step.
    EXPECT_EQ(sequencer.StepState(), StepState::StoreName);
    device.Run();

    ASSERT_EQ(sink.Codes(), (std::vector<std::uint8_t>{Code::PresetName, Code::StoreSlot}));
    const auto nameBytes = model.GetPresetNameBytes();
    // The command carries the model's whole name field, of which the given name is the beginning.
    // The two checks together cover both.
    EXPECT_EQ(sink.sent[0].payload, Bytes(nameBytes.begin(), nameBytes.end()));
    EXPECT_TRUE(std::equal(kName.begin(), kName.end(), sink.sent[0].payload.begin()));
    // Rows count from 0, the device's store slots from 1, so row 0 is sent as 1.
    EXPECT_EQ(sink.sent[1].payload, Payload({1}));
    ExpectAllSentUnmerged();

    // The exact order is the point. "Stored U01" may come only after the second acknowledgement,
    // since a store that failed in between must not show a filled slot.
    EXPECT_EQ(host.calls, (Calls{"StopMeters", "ResetMeters", "Timeout 10000",
                                 "ShowProgress SID_STORE_PRESET 0/2 modal",
                                 // acknowledgement of the name
                                 "Watchdog 5", "Timeout 10000", "Watchdog 15", "Progress 1",
                                 // acknowledgement of the store: only now is U01 shown
                                 "Watchdog 5", "Stored U01 Party  ", "RestartPolling", "FinishProgress",
                                 "StartMeters"}));
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
    EXPECT_EQ(sequencer.PresetNo(), 1);
    // The flag is indexed from 0, like the row, while the current preset number just above counts
    // from 1.
    EXPECT_EQ(model.IsPresetUsed(0), 1);
    EXPECT_TRUE(std::equal(kName.begin(), kName.end(), model.GetName().begin()));
}

// The upper end of the row range: 15 + 1 = 16, and nothing past it is sent.
TEST_F(PresetSequencerTest, StoreIntoTheLastRowUsesSlotSixteen) {
    sequencer.StorePreset(15, kName);
    device.Run();
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[1].payload, Payload({16}));
    EXPECT_EQ(model.IsPresetUsed(15), 1);
    EXPECT_EQ(host.Count("Stored U16"), 1u);
}

TEST_F(PresetSequencerTest, RecallSendsTheSlotThenReadsTheFirstPage) {
    sequencer.RecallPreset(5);
    device.Run();

    ASSERT_EQ(sink.Codes(), (std::vector<std::uint8_t>{Code::RecallSlot, Code::ReadPage}));
    // Unlike a store, a recall sends its number unchanged, because 0 is itself a valid choice here
    // (F01) and the user slots follow from 1.
    EXPECT_EQ(sink.sent[0].payload, Payload({5}));
    EXPECT_EQ(sink.sent[1].payload, Payload({0}));
    ExpectAllSentUnmerged();
    // The log stops here because the device leaves the page read unanswered. The progress window
    // is still open and the long time-out has already gone back to 5000 for the read.
    EXPECT_EQ(host.calls, (Calls{"StopMeters", "ResetMeters", "Timeout 10000",
                                 "ShowProgress SID_LOAD_PRESET 0/9 modal", "Watchdog 5", "Timeout 5000"}));
    EXPECT_EQ(sequencer.PresetNo(), 5);
    // An idle step state does not mean the recall is over: the operation stays active until its
    // read is finished.
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
}

TEST_F(PresetSequencerTest, WorkingStatusIsStoredSentAndAcknowledgedInStateZero) {
    // This runs outside the step machinery. No step state is set, so the acknowledgement finds the
    // idle state and does no more than put the watchdog limit back to 5.
    sequencer.SetWorkingStatus(2);
    device.Run();

    ASSERT_EQ(sink.Codes(), (std::vector<std::uint8_t>{Code::WorkingStatus}));
    EXPECT_EQ(sink.sent[0].payload, Payload({2}));
    ExpectAllSentUnmerged();
    EXPECT_EQ(model.GetWorkingStatus(), 2);
    EXPECT_EQ(host.calls, (Calls{"WorkingStatus 2", "Timeout 10000", "Watchdog 15", "Watchdog 5"}));
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
}

// A sink that notes each frame in the host's log, so that the log shows what
// the link had been told when the frame went.
class FrameNotingSink : public RecordingSink {
public:
    explicit FrameNotingSink(FakeHost& host) : FHost(host) {}
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        // Noted before the base class records the command, so the line falls behind whatever the
        // sequencer had told the host by then.
        FHost.calls.push_back("Frame " + std::to_string(cmd.Command()));
        RecordingSink::SendCommand(cmd, noMerge, framed);
    }

private:
    FakeHost& FHost;
};

// The frame's first wait already runs on the long time-out and limit.
TEST(PresetSequencerWorkingStatus, TheFrameGoesOutOnTheLongTimeOutAndLimit) {
    // Declared before the sink, which keeps a reference to it. No device runs here, so the log
    // ends with the frame itself.
    FakeHost host;
    FrameNotingSink sink(host);
    LUnitControl model;
    PresetSequencer sequencer{model, sink, host};
    sequencer.SetWorkingStatus(1);
    EXPECT_EQ(host.calls, (Calls{"WorkingStatus 1", "Timeout 10000", "Watchdog 15",
                                 "Frame " + std::to_string(Code::WorkingStatus)}));
}

TEST_F(PresetSequencerTest, FactoryResetSendsThirtyFiveThenRereadsEverything) {
    sequencer.FactoryReset();
    EXPECT_EQ(sequencer.StepState(), StepState::FactoryReset);
    device.Run();

    // The second command starts the new read. It goes out on the acknowledgement of the reset, not
    // together with it, and the device script leaves it open.
    ASSERT_EQ(sink.Codes(), (std::vector<std::uint8_t>{Code::FactoryReset, Code::PresetFlags}));
    EXPECT_TRUE(sink.sent[0].payload.empty());
    EXPECT_TRUE(sink.sent[1].payload.empty());
    ExpectAllSentUnmerged();
    EXPECT_EQ(host.calls, (Calls{"StopMeters", "ResetMeters", "Watchdog 15", "Timeout 10000", "Watchdog 5",
                                 "Timeout 5000", "Watchdog 15"}));
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
}

// --- Upload ---

class PresetSequencerUpload : public PresetSequencerTest {
protected:
    // The record the upload of a device slot must produce.
    static SlotRecord ExpectedRecord(int slot, const SlotData& data) {
        // Byte 0 of a record is the slot number and the slot's data follows from byte 1. Of the
        // 450 bytes in a slot just the first 421 belong to the record.
        SlotRecord record{};
        record[0] = static_cast<std::uint8_t>(slot);
        std::copy_n(data.begin(), kImageSize - 1, record.begin() + 1);
        return record;
    }

    // Covers ten commands, the select and then pages 0 to 8 in order. The index is not checked, so
    // a test must first assert the full list of codes.
    void ExpectSlotReadsFrom(std::size_t first, int slot) const {
        EXPECT_EQ(sink.sent[first].code, Code::SelectSlot);
        EXPECT_EQ(sink.sent[first].payload, Payload({static_cast<std::uint8_t>(slot)}));
        for (std::uint8_t page = 0; page <= kLastPage; ++page) {
            EXPECT_EQ(sink.sent[first + 1 + page].code, Code::ReadSlotPage);
            EXPECT_EQ(sink.sent[first + 1 + page].payload, Payload({page}));
        }
    }

    // GoogleTest's ASSERT macros need a function that returns void, so this one uses EXPECT and
    // returns empty contents when there is no file or it cannot be decoded. The caller's
    // comparisons then fail instead of reading past the end.
    UnitFileContents SavedFile() const {
        EXPECT_EQ(host.savedUnitFiles.size(), 1u);
        if (host.savedUnitFiles.empty()) return {};
        EXPECT_EQ(host.savedUnitFiles[0].size(), kUnitFileSize);
        return DecodeUnitFile(host.savedUnitFiles[0]).value_or(UnitFileContents{});
    }
};

TEST_F(PresetSequencerUpload, ReadsTheUsedSlotsAndSavesThemInAUnitFile) {
    MarkUsed({3, 7});
    // All 17 slots hold data although two are marked as used, so reading one slot too many, or the
    // wrong one, would show.
    for (int slot = 1; slot <= 17; ++slot) device.slots[slot] = PatternSlot(slot);
    device.systemBlock = {0, 0x11, 0x22};

    sequencer.UploadUnit();
    device.Run();

    // One system block read, then a select and nine pages for each used slot: 1 + 2 * 10 = 21
    // commands. Slot 3 starts at index 1 and slot 7 at index 11.
    auto expected = Repeat({Code::ReadEeprom, Code::SelectSlot}, Code::ReadSlotPage, 9);
    expected = Repeat(Repeat(expected, Code::SelectSlot, 1), Code::ReadSlotPage, 9);
    ASSERT_EQ(sink.Codes(), expected);
    EXPECT_EQ(sink.sent[0].payload, Payload({0, 0, 22}));
    ExpectSlotReadsFrom(1, 3);
    ExpectSlotReadsFrom(11, 7);
    ExpectAllSentUnmerged();
    // The progress range is the number of used slots, 2. The pair "Watchdog 5", "Timeout 5000"
    // comes once per slot, with the acknowledgement of its select command.
    EXPECT_EQ(host.calls, (Calls{"StopMeters", "ResetMeters", "ShowProgress SID_UPLOAD_PRESET 0/2 modal",
                                 "Watchdog 5", "Timeout 5000", "Progress 1", "Watchdog 5", "Timeout 5000",
                                 "RestartPolling", "CloseProgress", "StartUploadTimer"}));

    // The file is written when the upload timer fires, once.
    EXPECT_TRUE(host.savedUnitFiles.empty());
    // Fired twice on purpose: the second call must neither save another file nor start the meters
    // again.
    sequencer.OnUploadTimer();
    sequencer.OnUploadTimer();
    EXPECT_EQ(host.Count("StartMeters"), 1u);
    const UnitFileContents file = SavedFile();
    EXPECT_EQ(file.systemBlock, device.systemBlock);
    for (int slot = 1; slot <= 17; ++slot) {
        const auto& record = file.records[static_cast<std::size_t>(slot - 1)];
        if (slot == 3 || slot == 7) {
            EXPECT_EQ(record, ExpectedRecord(slot, device.slots[slot])) << "slot " << slot;
        } else {
            // A slot that was not read keeps the filler in its whole record, slot byte included.
            EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0x64; }))
                << "slot " << slot;
        }
    }
}

TEST_F(PresetSequencerUpload, ReadsSlotSeventeenWhenTheSystemBlockSaysItIsUsed) {
    MarkUsed({1});
    device.slots[1] = PatternSlot(1);
    device.slots[17] = PatternSlot(17);
    // Slot 17 has no entry in the preset flags. Its use is told by the first byte of the system
    // block, which the sequencer learns just after the upload has begun.
    device.systemBlock = {1};

    sequencer.UploadUnit();
    device.Run();

    auto expected = Repeat({Code::ReadEeprom, Code::SelectSlot}, Code::ReadSlotPage, 9);
    expected = Repeat(Repeat(expected, Code::SelectSlot, 1), Code::ReadSlotPage, 9);
    ASSERT_EQ(sink.Codes(), expected);
    ExpectSlotReadsFrom(1, 1);
    ExpectSlotReadsFrom(11, 17);

    sequencer.OnUploadTimer();
    const UnitFileContents file = SavedFile();
    EXPECT_EQ(file.records[0], ExpectedRecord(1, device.slots[1]));
    EXPECT_EQ(file.records[16], ExpectedRecord(17, device.slots[17]));
}

TEST_F(PresetSequencerUpload, RefusesWithoutALinkOrWithoutAUsedSlot) {
    host.linked = false;
    MarkUsed({2});
    sequencer.UploadUnit();
    EXPECT_EQ(host.calls, (Calls{"Info SID_INFO_CON_FIRST"}));

    host.calls.clear();
    host.linked = true;
    // Clears the flag set for slot 2 above, which leaves slot 17 as the single used one.
    MarkUsed({});
    device.systemBlock = {1};  // slot 17 alone does not start an upload
    // Puts the block into the model beforehand, so the refusal is not due to the model lacking it.
    model.SetHeaderBytes(device.systemBlock);
    sequencer.UploadUnit();
    EXPECT_EQ(host.calls, (Calls{"Info SID_INFO_NO_SAVE_EXIST"}));
    EXPECT_TRUE(sink.sent.empty());
}

// A slot page other than the one asked for is not stored: the page is asked
// for again, and the third refusal fails the upload (the main window drops
// the link). The old upload asked for "the reply's page + 1", so a device
// always answering page 7 was asked for page 8 for ever.
TEST_F(PresetSequencerUpload, SlotPagesOtherThanTheOneAskedForAreAskedAgainThenFailTheUpload) {
    MarkUsed({2});
    device.slots[2] = PatternSlot(2);
    // The replies in this test are made by hand, since the scripted device answers with the right
    // page.
    device.silent = true;
    sequencer.UploadUnit();
    // A zero block leaves slot 17 out. The acknowledgement after it answers the select command, so
    // page 0 is now the one awaited.
    sequencer.OnSystemBlock(Bytes(kSystemBlockSize, 0));
    sequencer.OnAcknowledge();
    const std::size_t sentBefore = sink.sent.size();
    const auto bufferBefore = model.GetPageBuffer();

    Bytes farPage(1 + kPageSize, 0xAB);
    // Page 200 would start at byte 200 * 50 = 10000, far outside the 450-byte buffer, so it must
    // be refused before anything is copied.
    farPage[0] = 200;
    sequencer.OnSlotPage(farPage);  // past the last page
    sequencer.OnSlotPage(Bytes{});  // no page number at all
    // Two refusals, two repeats, both for page 0: the page asked for is the one still missing and
    // does not depend on the number in the reply.
    ASSERT_EQ(sink.sent.size(), sentBefore + 2);
    for (std::size_t i = sentBefore; i < sink.sent.size(); ++i) {
        EXPECT_EQ(sink.sent[i].code, Code::ReadSlotPage);
        EXPECT_EQ(sink.sent[i].payload, Payload({0}));
    }
    // This one is a valid page number with a full page of data, and is refused all the same,
    // because page 0 is awaited.
    Bytes page7(1 + kPageSize, 0xCD);
    page7[0] = 7;
    sequencer.OnSlotPage(page7);
    EXPECT_EQ(sink.sent.size(), sentBefore + 2) << "the third refusal asks nothing more";
    EXPECT_EQ(host.calls.back(), "Failed SID_INFO_UPLOAD_FAILED");
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
    // None of the refused replies may leave a trace in the buffer, not even the one whose page
    // would have fitted.
    EXPECT_EQ(model.GetPageBuffer(), bufferBefore);
    // Once the upload is given up, further replies are ignored instead of starting new requests.
    sequencer.OnSlotPage(page7);
    EXPECT_EQ(sink.sent.size(), sentBefore + 2);
}

TEST_F(PresetSequencerUpload, ARefusedSlotPageFollowedByTheRightOneGoesOn) {
    MarkUsed({2});
    device.silent = true;
    sequencer.UploadUnit();
    sequencer.OnSystemBlock(Bytes(kSystemBlockSize, 0));
    sequencer.OnAcknowledge();
    Bytes page(1 + kPageSize, 0x11);
    page[0] = 3;
    sequencer.OnSlotPage(page);
    page[0] = 0;
    sequencer.OnSlotPage(page);
    // The refusal of page 3 cost one repeat and no progress. After the right page 0, the next
    // request is for page 1.
    EXPECT_EQ(sink.sent.back().payload, Payload({1}));
    // The page number is stripped off: buffer byte 0 is the first data byte of page 0.
    EXPECT_EQ(model.GetPageBuffer()[0], 0x11);
}

TEST_F(PresetSequencerUpload, StrayRepliesOutsideAnUploadNeitherSendNorSave) {
    // The last page is chosen because within an upload it completes a slot, so it would have the
    // most to set off if it were taken.
    Bytes lastPage(1 + kPageSize, 0);
    lastPage[0] = kLastPage;
    sequencer.OnSlotPage(lastPage);
    sequencer.OnSystemBlock(Bytes(kSystemBlockSize, 1));
    sequencer.OnUploadTimer();
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(host.calls.empty());
}

// --- Download ---

class PresetSequencerDownload : public PresetSequencerTest {
protected:
    // Makes a file whose bytes differ by record and by position, so a page sent from the wrong
    // place is noticed. Record numbers count from 1.
    static UnitFileContents FileWithRecords(std::initializer_list<int> usedRecords) {
        UnitFileContents file;
        for (std::size_t i = 0; i < kSystemBlockSize; ++i) file.systemBlock[i] = static_cast<std::uint8_t>(0xA0 + i);
        for (auto& record : file.records) record.fill(kUnusedRecordByte);
        for (int r : usedRecords) {
            SlotRecord& record = file.records[static_cast<std::size_t>(r - 1)];
            record[0] = static_cast<std::uint8_t>(r);
            // Starts at 1 to keep the slot byte set above. For record 4 byte 2 is 52 + 6 = 58.
            for (std::size_t i = 1; i < kImageSize; ++i) record[i] = static_cast<std::uint8_t>(r * 13 + i * 3);
            // Has to follow the loop, which also writes byte 1. This value marks the record as
            // used; without it the download would skip the record.
            record[1] = 0xFF;
        }
        return file;
    }

    // The pages of record r: page p carries record bytes 1 + 50p on, 50 bytes,
    // the last page 16 bytes (record bytes 401 to 416); all to slot r - 1.
    void ExpectRecordPages(std::size_t first, const UnitFileContents& file, int r) const {
        // Worked from the record, not from the sent data: page 0 starts at record byte 1, page 1
        // at 51 and page 8 at 1 + 400 = 401. As with the upload check, the commands must be known
        // to exist before they are indexed.
        const SlotRecord& record = file.records[static_cast<std::size_t>(r - 1)];
        for (std::uint8_t page = 0; page <= kLastPage; ++page) {
            const SentCommand& c = sink.sent[first + page];
            EXPECT_EQ(c.code, Code::Download);
            const std::size_t size = page == kLastPage ? 16 : 50;
            Bytes expected{page, static_cast<std::uint8_t>(r - 1)};
            const auto from = record.begin() + 1 + 50 * page;
            expected.insert(expected.end(), from, from + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(c.payload, expected) << "record " << r << " page " << int(page);
        }
    }
};

TEST_F(PresetSequencerDownload, FileWithoutUsedRecordsSendsResetSystemBlockAndRestart) {
    const UnitFileContents file = FileWithRecords({});
    sequencer.DownloadUnit(file);
    EXPECT_EQ(sequencer.StepState(), StepState::DownloadReset);
    device.Run();

    ASSERT_EQ(sink.Codes(), (std::vector<std::uint8_t>{Code::FactoryReset, Code::WriteEeprom, Code::McuReset}));
    // The same three leading bytes as in the read of the system block, here followed by the block
    // from the file.
    Bytes block{0, 0, 22};
    block.insert(block.end(), file.systemBlock.begin(), file.systemBlock.end());
    EXPECT_EQ(sink.sent[1].payload, block);
    EXPECT_TRUE(sink.sent[2].payload.empty());
    ExpectAllSentUnmerged();

    // The main window is switched off before anything else, and the progress window is modeless.
    // The two "Watchdog 5" lines belong to the acknowledgements of the reset and of the system
    // block.
    Calls expected{"MainWindow off", "StopMeters", "ResetMeters", "Timeout 10000", "Watchdog 15",
                   "ShowProgress SID_DOWNLOAD_PRESET 0/16 modeless", "Watchdog 5", "Watchdog 5"};
    // Seventeen positions, one for each record of the file: a skipped record moves the progress on
    // as well.
    for (int r = 2; r <= 18; ++r) expected.push_back("Progress " + std::to_string(r));
    // The window is enabled again before the timer that ends the connection is started.
    expected.insert(expected.end(), {"HideProgress", "MainWindow on", "StartDisconnectTimer"});
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
}

TEST_F(PresetSequencerDownload, TwoUsedRecordsCrossAsNinePagesEach) {
    const UnitFileContents file = FileWithRecords({4, 12});
    sequencer.DownloadUnit(file);
    device.Run();

    // Two commands to begin with, 2 * 9 pages and the restart, 21 in all. The pages of record 4
    // take indexes 2 to 10 and those of record 12 indexes 11 to 19.
    auto expected = Repeat({Code::FactoryReset, Code::WriteEeprom}, Code::Download, 18);
    expected.push_back(Code::McuReset);
    ASSERT_EQ(sink.Codes(), expected);
    ExpectRecordPages(2, file, 4);
    ExpectRecordPages(11, file, 12);
    ExpectAllSentUnmerged();

    // The device holds record bytes 1 to 416 of each record in its slot.
    ASSERT_EQ(device.written.size(), 2u);
    for (int r : {4, 12}) {
        const auto& record = file.records[static_cast<std::size_t>(r - 1)];
        const auto& data = device.written[r - 1];
        // Eight pages of 50 bytes and one of 16 make 416. The upload reads 421 bytes per slot, so
        // the last five of a record are not sent back.
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + 416, record.begin() + 1)) << "record " << r;
    }
    EXPECT_EQ(host.Count("Watchdog 15"), 3u);  // the download's start and each record's first page
    EXPECT_EQ(host.calls.back(), "StartDisconnectTimer");
}

TEST_F(PresetSequencerDownload, ARecordIsSentToTheSlotOfItsPlaceInTheFile) {
    UnitFileContents file = FileWithRecords({5});
    file.records[4][0] = 0;  // a damaged slot byte would name slot 255 for the first page
    sequencer.DownloadUnit(file);
    device.Run();
    ASSERT_EQ(device.written.size(), 1u);
    // The fifth record has index 4, and that index is the slot byte, whatever the record's own
    // first byte says.
    EXPECT_EQ(device.written.begin()->first, 4);
}

TEST_F(PresetSequencerDownload, AShortFileAfterAFullOneSendsOnlyTheRecordsItHoldsWhole) {
    LUnitControl full;
    // Marks every user slot as used. The header byte 1 set below does the same for slot 17, so the
    // file holds 17 used records.
    Bytes flags(kPresetFlagCount, 255);
    full.SetPresetFlags(flags);
    full.SetHeaderBytes(Bytes{1});
    for (int slot = 1; slot <= 17; ++slot) {
        const SlotData data = PatternSlot(slot);
        for (std::uint8_t page = 0; page <= kLastPage; ++page) {
            Bytes reply{page};
            // Every page is given 50 bytes here, the last one too, so the model's page buffer
            // receives the whole slot.
            reply.insert(reply.end(), data.begin() + 50 * page, data.begin() + 50 * page + 50);
            full.OnPresetPage(reply);
        }
        // Takes the record from the page buffer, so it has to come after the slot's nine pages and
        // before the next slot overwrites them.
        full.StoreSlotRecord(slot);
    }
    const Bytes fullFile = EncodeUnitFile(full);

    sequencer.DownloadUnit(DecodeUnitFile(fullFile).value());
    device.Run();
    EXPECT_EQ(device.written.size(), 17u);

    // Emptied so that the second download is counted alone. A record left over from the first file
    // would otherwise hide in the old entries.
    device.written.clear();
    // Seventeen records of 422 bytes need 7174 bytes, so 7000 cannot hold the last one whole,
    // while the first sixteen take 6752.
    const Bytes shortFile(fullFile.begin(), fullFile.begin() + 7000);  // record 17 is cut
    sequencer.DownloadUnit(DecodeUnitFile(shortFile).value());
    device.Run();
    EXPECT_EQ(device.written.size(), 16u);
    // Slot byte 16 is record 17, the one cut off. It must be left out entirely instead of being
    // sent in part or from the file before.
    EXPECT_EQ(device.written.count(16), 0u);
}

TEST_F(PresetSequencerDownload, RefusedWithoutALink) {
    host.linked = false;
    sequencer.DownloadUnit(FileWithRecords({1}));
    // The single line also shows that the main window was not switched off for a download that
    // never started.
    EXPECT_EQ(host.calls, (Calls{"Info SID_INFO_CON_FIRST"}));
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(PresetSequencerDownload, AcknowledgementsOfAnotherPageSendItAgainThenFailTheDownload) {
    device.silent = true;
    sequencer.DownloadUnit(FileWithRecords({2}));
    // The first acknowledgement answers the reset, the second the system block. After that page 0
    // is under way.
    sequencer.OnAcknowledge();
    sequencer.OnAcknowledge();
    ASSERT_EQ(sink.sent.size(), 3u);  // 35, the system block, page 0 of record 2
    const std::size_t sentBefore = sink.sent.size();
    const std::size_t callsBefore = host.calls.size();

    // Another page than the one sent: the page goes out again.
    sequencer.OnPageDownloaded(Bytes{200});
    sequencer.OnPageDownloaded(Bytes{7});
    ASSERT_EQ(sink.sent.size(), sentBefore + 2);
    // Compares the whole command, so the repeat must carry the same slot and data, not just the
    // same page number.
    EXPECT_EQ(sink.sent.back(), sink.sent[sentBefore - 1]);
    // A repeat is invisible to the user: no progress, no message, no new limits.
    EXPECT_EQ(host.calls.size(), callsBefore);

    // The download goes on once the page is taken, with fresh tries.
    sequencer.OnPageDownloaded(Bytes{0});
    ASSERT_EQ(sink.sent.size(), sentBefore + 3);
    EXPECT_EQ(sink.sent.back().payload.at(0), 1);
    sequencer.OnPageDownloaded(Bytes{});
    sequencer.OnPageDownloaded(Bytes{9});
    // Page 0 was right a moment ago, but page 1 is now awaited, so a late copy of the old
    // acknowledgement counts as a refusal too.
    sequencer.OnPageDownloaded(Bytes{0});
    EXPECT_EQ(sink.sent.size(), sentBefore + 5) << "the third refusal sends nothing";
    EXPECT_EQ(host.calls.back(), "Failed SID_INFO_DOWNLOAD_FAILED");
    sequencer.OnPageDownloaded(Bytes{1});
    EXPECT_EQ(sink.sent.size(), sentBefore + 5) << "a failed download writes nothing more";
}

TEST_F(PresetSequencerDownload, PageAcknowledgementsOutsideADownloadAreIgnored) {
    sequencer.OnPageDownloaded(Bytes{0});
    // Page 8 would finish a record within a download, so it is tried as well as page 0.
    sequencer.OnPageDownloaded(Bytes{8});
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(host.calls.empty());
}

// --- Link and state handling ---

// Without a link nothing starts and no step state is left behind for the next
// connection's first acknowledgement to act on.
TEST_F(PresetSequencerTest, StoreAndRecallWithoutALinkStartNothing) {
    host.linked = false;
    // The false result lets a caller tell a refused start from one that is under way.
    EXPECT_FALSE(sequencer.StorePreset(3, kName));
    EXPECT_FALSE(sequencer.RecallPreset(3));
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
    EXPECT_TRUE(sink.sent.empty());
    // One line for two refused calls: a store and a recall without a link do not each show the
    // message.
    EXPECT_EQ(host.calls, Calls{"Info SID_INFO_CON_FIRST"});
    // The model may be changed only by a store the device has confirmed, so the row stays free.
    EXPECT_EQ(model.IsPresetUsed(3), 0);

    host.linked = true;
    // With the link back, a leftover store step would send its slot command here.
    sequencer.OnAcknowledge();
    EXPECT_TRUE(sink.sent.empty());
}

// A store or a download cut off by a lost link: the next connection's
// acknowledgements and page replies write no device slot.
TEST_F(PresetSequencerTest, ResetForgetsAnOperationCutOffByADisconnect) {
    ASSERT_TRUE(sequencer.StorePreset(2, kName));
    EXPECT_EQ(sequencer.FailureMessageKey(), "SID_INFO_STORE_FAILED");
    sequencer.ResetOperations();
    EXPECT_EQ(sequencer.StepState(), StepState::Idle);
    EXPECT_TRUE(sequencer.FailureMessageKey().empty());
    sequencer.OnAcknowledge();
    // Still just the name: the late acknowledgement did not lead to the slot command, so nothing
    // was written on the device.
    EXPECT_EQ(sink.Codes(), std::vector<std::uint8_t>{Code::PresetName});

    UnitFileContents file;
    // This also sets byte 1 of each record to 0xFF, so all count as used and a download that went
    // on would have pages to send.
    for (auto& record : file.records) record.fill(0xFF);
    sequencer.DownloadUnit(file);
    sequencer.OnAcknowledge();  // the reset: the system block goes out
    // Clears what was rightly sent before the reset, so the final check sees only what the late
    // replies cause.
    sink.Clear();
    sequencer.ResetOperations();
    sequencer.OnAcknowledge();
    sequencer.OnPageDownloaded(Bytes{0});
    sequencer.OnPageDownloaded(Bytes{8});
    sequencer.OnSlotPage(Bytes{8});
    EXPECT_TRUE(sink.sent.empty());
}

// A store the device never acknowledged shows no slot and keeps the name;
// until it is forgotten it names itself for the lost link to tell.
TEST_F(PresetSequencerTest, AStoreCutOffAtEitherStepShowsNothingStoredAndSaysSo) {
    const auto nameBefore = model.GetName();
    // Copied out into a vector, so later changes in the model cannot alter the bytes to compare
    // with.
    const std::vector<std::uint8_t> before(nameBefore.begin(), nameBefore.end());
    // 0 stops the store while its name is unanswered, 1 while its slot command is. The second case
    // matters most: the device has the new name by then, yet the editor must keep the old one.
    for (const int acknowledged : {0, 1}) {
        SCOPED_TRACE(acknowledged);
        host.calls.clear();
        ASSERT_TRUE(sequencer.StorePreset(2, kName));
        for (int i = 0; i < acknowledged; ++i) sequencer.OnAcknowledge();
        EXPECT_EQ(sequencer.FailureMessageKey(), "SID_INFO_STORE_FAILED");
        sequencer.ResetOperations();
        EXPECT_EQ(host.Count("Stored"), 0u);
        EXPECT_TRUE(sequencer.FailureMessageKey().empty());
        EXPECT_EQ(sequencer.PresetNo(), 0);
        EXPECT_EQ(model.IsPresetUsed(2), 0);
        const auto name = model.GetName();
        EXPECT_EQ(std::vector<std::uint8_t>(name.begin(), name.end()), before);
    }
    host.calls.clear();
    // A reset with nothing running must be silent, since it can be called on any disconnect.
    sequencer.ResetOperations();
    EXPECT_TRUE(sequencer.FailureMessageKey().empty()) << "nothing was under way";
    EXPECT_TRUE(host.calls.empty());
}

// --- Steps refused or never completed ---

// A sequencer of its own for each case of a table.
struct SequencerBench {
    // The same wiring as the fixture, as a plain struct: a loop can then make a new one for each
    // table row, where a fixture would give one per test.
    SequencerBench() {
        sink.deviceId = 7;
        host.sequencer = &sequencer;
    }
    void MarkUsed(int userSlot) {
        Bytes flags(kPresetFlagCount, 0);
        flags[static_cast<std::size_t>(userSlot - 1)] = 255;
        model.SetPresetFlags(flags);
    }

    // Built in this order for the same reason as in the fixture: the sequencer is handed the three
    // members above it.
    RecordingSink sink;
    LUnitControl model;
    FakeHost host;
    PresetSequencer sequencer{model, sink, host};
};

// Each operation brought to one of its steps: what starts it and answers
// the steps before, what the user is told when it fails and how the
// progress window goes.
struct FailingStep {
    const char* name;
    // Gets the bench as well as the sequencer, because an upload is refused unless a slot has
    // first been marked as used.
    std::function<void(PresetSequencer&, SequencerBench&)> reach;
    // Used for both ways of ending: the failure passes this key to the host, and a lost link finds
    // it through FailureMessageKey.
    const char* messageKey;
    // Also tells the tests whether the row is a download, the one operation that hides its window
    // and turns the main window off.
    const char* progressClose;
};

UnitFileContents FileWithRecordTwo() {
    UnitFileContents file;
    for (auto& record : file.records) record.fill(kUnusedRecordByte);
    // Fills byte 0 as well, so the record's own slot byte is 0x21 and not 2. The in-use mark must
    // be set afterwards, or the fill would overwrite it.
    file.records[1].fill(0x21);
    file.records[1][1] = kRecordInUse;
    return file;
}

// Each row stops with one command unanswered. Together they cover the first step of each operation
// and later ones too, including the reads that go on after the step state is idle again.
std::vector<FailingStep> FailingSteps() {
    return {
        {"store, its name", [](PresetSequencer& s, SequencerBench&) { s.StorePreset(2, kName); },
         "SID_INFO_STORE_FAILED", "CloseProgress"},
        {"store, its slot",
         [](PresetSequencer& s, SequencerBench&) {
             s.StorePreset(2, kName);
             s.OnAcknowledge();
         },
         "SID_INFO_STORE_FAILED", "CloseProgress"},
        {"recall of F01", [](PresetSequencer& s, SequencerBench&) { s.RecallPreset(0); },
         "SID_INFO_RECALL_FAILED", "CloseProgress"},
        {"recall, its first page",
         [](PresetSequencer& s, SequencerBench&) {
             s.RecallPreset(4);
             s.OnAcknowledge();
         },
         "SID_INFO_RECALL_FAILED", "CloseProgress"},
        {"recall, a later page of its read",
         [](PresetSequencer& s, SequencerBench&) {
             s.RecallPreset(4);
             s.OnAcknowledge();
             // Takes the answer to the first page as awaited, which brings the recall to a later
             // page. The step state no longer tells this part of the operation apart.
             s.TakeAwaited(Code::SelectSlot);
         },
         "SID_INFO_RECALL_FAILED", "CloseProgress"},
        {"factory reset", [](PresetSequencer& s, SequencerBench&) { s.FactoryReset(); },
         "SID_INFO_RESET_FAILED", "CloseProgress"},
        {"factory reset, a slot name of its read",
         [](PresetSequencer& s, SequencerBench&) {
             s.FactoryReset();
             s.OnAcknowledge();
             s.TakeAwaited(Code::PresetFlags);
         },
         "SID_INFO_RESET_FAILED", "CloseProgress"},
        {"upload, the system block",
         [](PresetSequencer& s, SequencerBench& b) {
             // Without a used slot the upload would stop at its message and there would be no step
             // to fail.
             b.MarkUsed(2);
             s.UploadUnit();
         },
         "SID_INFO_UPLOAD_FAILED", "CloseProgress"},
        {"upload, a slot page",
         [](PresetSequencer& s, SequencerBench& b) {
             b.MarkUsed(2);
             s.UploadUnit();
             // The zero block keeps slot 17 out, and the acknowledgement that follows is for
             // selecting slot 2, so the row ends with page 0 awaited.
             s.OnSystemBlock(Bytes(kSystemBlockSize, 0));
             s.OnAcknowledge();
         },
         "SID_INFO_UPLOAD_FAILED", "CloseProgress"},
        {"download, the reset", [](PresetSequencer& s, SequencerBench&) { s.DownloadUnit(FileWithRecordTwo()); },
         "SID_INFO_DOWNLOAD_FAILED", "HideProgress"},
        {"download, a page",
         [](PresetSequencer& s, SequencerBench&) {
             s.DownloadUnit(FileWithRecordTwo());
             // One acknowledgement for the reset, one for the system block. Page 0 is then
             // confirmed, which leaves page 1 open.
             s.OnAcknowledge();
             s.OnAcknowledge();
             s.OnPageDownloaded(Bytes{0});
         },
         "SID_INFO_DOWNLOAD_FAILED", "HideProgress"},
    };
}

// After the failure the operation is over: the editor waits for nothing, the
// host is asked to drop the link and name the operation, and late answers of
// every kind send nothing and show nothing.
void ExpectGivenUp(SequencerBench& b, const FailingStep& step) {
    // An ASSERT in here leaves just this function, not the test that called it, so checks after
    // the call still run.
    EXPECT_EQ(b.sequencer.Operation(), PresetOperation::None);
    EXPECT_EQ(b.sequencer.StepState(), StepState::Idle);
    EXPECT_FALSE(b.host.stepWatchRunning);
    ASSERT_EQ(b.host.Count("Failed"), 1u);
    EXPECT_TRUE(b.sequencer.FailureMessageKey().empty()) << "told once, by the failure: the link it drops names nothing";
    EXPECT_EQ(b.host.Count("StartMeters"), 0u) << "the link goes: the meters stay off";
    const bool download = std::string(step.progressClose) == "HideProgress";
    // Link limits go back to normal before the window closes, and the failure is reported last,
    // because the host drops the link on it. For a store this gives "Timeout 5000", "Watchdog 5",
    // "CloseProgress", "Failed SID_INFO_STORE_FAILED".
    Calls ending{"Timeout 5000", "Watchdog 5", step.progressClose, std::string("Failed ") + step.messageKey};
    if (download) ending.insert(ending.begin(), "MainWindow on");
    // Keeps the subtraction below from reaching in front of the log's first line.
    ASSERT_GE(b.host.calls.size(), ending.size());
    // Only the tail is compared, since the lines before it differ with the operation and the step
    // reached.
    EXPECT_EQ(Calls(b.host.calls.end() - static_cast<std::ptrdiff_t>(ending.size()), b.host.calls.end()), ending);
    EXPECT_EQ(b.host.Count("Stored"), 0u);

    // Taken after the failure, so that everything below is measured as a difference: no new
    // command and a single new log line.
    const std::size_t sent = b.sink.sent.size();
    const std::size_t calls = b.host.calls.size();
    b.sequencer.OnAcknowledge();
    b.sequencer.OnSystemBlock(Bytes(kSystemBlockSize, 0));
    b.sequencer.OnPageDownloaded(Bytes{0});
    b.sequencer.OnSlotPage(Bytes(1 + kPageSize, 0));
    EXPECT_FALSE(b.sequencer.TakeAwaited(Code::SelectSlot));
    EXPECT_FALSE(b.sequencer.TakeAwaited(Code::PresetFlags));
    // Running out twice must not report twice, and the reset that follows on the dropped link must
    // add nothing either.
    b.sequencer.OnStepTimeout();
    b.sequencer.ResetOperations();
    EXPECT_EQ(b.sink.sent.size(), sent);
    EXPECT_EQ(b.host.calls.size(), calls + 1) << "only the acknowledgement's watchdog limit";
}

TEST(PresetSequencerFailingStep, AStepThatNeverCompletesGivesTheOperationUpWhenTheWatchRunsOut) {
    for (const FailingStep& step : FailingSteps()) {
        SCOPED_TRACE(step.name);
        // Made inside the loop, so a failure in one row cannot influence the next.
        SequencerBench b;
        const auto nameBefore = b.model.GetName();
        step.reach(b.sequencer, b);
        // Proves that the row really started something. Without it a refused start could pass for
        // a failure handled well.
        ASSERT_NE(b.sequencer.Operation(), PresetOperation::None);
        EXPECT_TRUE(b.host.stepWatchRunning);
        EXPECT_EQ(b.host.Count("StartMeters"), 0u);
        // Stands for the host's timer running out; no test waits for real time.
        b.sequencer.OnStepTimeout();
        ExpectGivenUp(b, step);
        const auto nameAfter = b.model.GetName();
        EXPECT_TRUE(std::equal(nameAfter.begin(), nameAfter.end(), nameBefore.begin())) << "a store keeps the name shown";
        EXPECT_EQ(b.sequencer.PresetNo(), 0) << "a recall keeps the preset shown";
    }
}

// A link lost at any step of an operation: until the operation is forgotten
// it names itself with the message its failure would show, and forgetting
// it tells nothing, so a lost link is told once, by the window. A download
// cut off so gives the main window back, as every other ending of it does.
TEST(PresetSequencerFailingStep, AnOperationCutOffByALostLinkNamesItselfAndIsForgottenSilently) {
    for (const FailingStep& step : FailingSteps()) {
        SCOPED_TRACE(step.name);
        SequencerBench b;
        step.reach(b.sequencer, b);
        EXPECT_EQ(b.sequencer.FailureMessageKey(), step.messageKey);
        const bool download = std::string(step.progressClose) == "HideProgress";
        EXPECT_EQ(b.sequencer.DisablesMainWindow(), download);
        // Marks the place in the log after the steps were reached, so only the lines the reset
        // itself adds are compared.
        const std::size_t calls = b.host.calls.size();
        b.sequencer.ResetOperations();
        EXPECT_TRUE(b.sequencer.FailureMessageKey().empty());
        EXPECT_EQ(Calls(b.host.calls.begin() + static_cast<std::ptrdiff_t>(calls), b.host.calls.end()),
                  download ? Calls{"MainWindow on"} : Calls{});
        EXPECT_FALSE(b.sequencer.DisablesMainWindow());
        EXPECT_FALSE(b.host.stepWatchRunning);
    }
}

// Every step restarts the watch, and the operation's end stops it: the
// acknowledged operations never meet it.
TEST_F(PresetSequencerTest, TheStepWatchRunsFromTheFirstStepToTheLast) {
    sequencer.StorePreset(0, kName);
    device.Run();
    // One start for the name and one for the slot command. The final acknowledgement stops the
    // watch instead of starting it again.
    EXPECT_EQ(host.stepWatchStarts, 2);
    EXPECT_FALSE(host.stepWatchRunning);

    // Replaces all flags, including the one the store has just set for slot 1. With that slot
    // still marked, the upload would read three slots and take 31 steps.
    MarkUsed({3, 7});
    sequencer.UploadUnit();
    device.Run();
    // The system block read and ten commands for each of two slots: 1 + 2 * 10 = 21.
    EXPECT_EQ(host.stepWatchStarts, 2 + 21);
    EXPECT_FALSE(host.stepWatchRunning);

    UnitFileContents file;
    for (auto& record : file.records) record.fill(kUnusedRecordByte);
    file.records[4][1] = kRecordInUse;
    sequencer.DownloadUnit(file);
    device.Run();
    EXPECT_EQ(host.stepWatchStarts, 2 + 21 + 11) << "35, the system block and nine pages; not the restart";
    EXPECT_FALSE(host.stepWatchRunning);

    // A recall and a factory reset run until the read they start has its last page.
    for (auto start : {+[](PresetSequencer& s) { s.RecallPreset(2); }, +[](PresetSequencer& s) { s.FactoryReset(); }}) {
        // The two starters are function pointers, which the unary plus makes of the lambdas. Two
        // lambdas have different types and could not share one list.
        start(sequencer);
        device.Run();
        EXPECT_TRUE(host.stepWatchRunning);
        EXPECT_NE(sequencer.Operation(), PresetOperation::None);
        // The device script leaves the read open, so its end is reported by hand. This, and not
        // the idle step state, is what closes the operation.
        sequencer.OnReadFinished();
        EXPECT_FALSE(host.stepWatchRunning);
        EXPECT_EQ(sequencer.Operation(), PresetOperation::None);
    }
    EXPECT_EQ(host.Count("Failed"), 0u);

    // Without an operation the watch does nothing.
    const std::size_t calls = host.calls.size();
    // The device is not run afterwards, so the three lines are the status, the time-out and the
    // limit. The two calls below must add none.
    sequencer.SetWorkingStatus(1);
    sequencer.OnReadFinished();
    sequencer.OnStepTimeout();
    EXPECT_FALSE(host.stepWatchRunning);
    EXPECT_EQ(host.calls.size(), calls + 3) << "the working status' own calls only";
}

// A link dropped under an operation ends it without a message of the
// sequencer's own: the window names the operation the lost link cut off.
TEST_F(PresetSequencerTest, ADisconnectStopsTheStepWatch) {
    sequencer.RecallPreset(3);
    ASSERT_TRUE(host.stepWatchRunning);
    sequencer.ResetOperations();
    EXPECT_FALSE(host.stepWatchRunning);
    EXPECT_EQ(sequencer.Operation(), PresetOperation::None);
    // A watch that fires after the reset finds no operation and so must not report a failure.
    sequencer.OnStepTimeout();
    EXPECT_EQ(host.Count("Failed"), 0u);
}

TEST_F(PresetSequencerTest, AcknowledgementInAnUnexpectedStateOnlyResetsTheState) {
    // Mixes named states that expect no acknowledgement with numbers that may name no state at
    // all, negative and large ones included. None of them may be kept or send a command.
    for (int state : {StepState::Idle, StepState::Unlock, 6, 7, 11, -1, 1000}) {
        sequencer.SetStepState(state);
        sequencer.OnAcknowledge();
        EXPECT_EQ(sequencer.StepState(), StepState::Idle) << state;
    }
    EXPECT_TRUE(sink.sent.empty());
    // Says that every logged line is this one: each acknowledgement resets the watchdog limit and
    // does nothing else.
    EXPECT_EQ(host.Count("Watchdog 5"), host.calls.size());
}

TEST_F(PresetSequencerTest, NumbersOutsideTheirRangeAreIgnored) {
    // One below and one above the rows 0 to 15. For a recall 17 is refused, although an upload
    // does read a slot 17.
    sequencer.StorePreset(-1, kName);
    sequencer.StorePreset(16, kName);
    sequencer.RecallPreset(17);
    sequencer.RecallPreset(-1);
    sequencer.SetWorkingStatus(3);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(host.calls.empty());
    // Comparing the whole image shows that the refused working status was not stored either,
    // besides not being sent.
    EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
}

}  // namespace
}  // namespace qv8
