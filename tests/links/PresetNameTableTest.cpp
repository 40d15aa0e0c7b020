/*
 * Checks the names of the device's presets: their conversion between screen text and seven-byte
 * device names, the store and recall lists that show them, and storing under a new name. The table
 * tests work on a PresetNameTable alone and compare it with a fresh one. The store tests join the
 * table to a real PresetSequencer and LinkWatchdog, with a recording sink in place of the link and
 * a host whose linked flag decides whether the store goes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/LinkWatchdog.h"
#include "links/PresetNameTable.h"
#include "protocol/PresetSequencer.h"
#include "../support/RecordingSink.h"

namespace qv8 {
namespace {

// The screen form is UTF-8 with three bytes for this character, the device form GBK with two, so
// lengths have to be counted after conversion.
const std::string kZhong = "\xe4\xb8\xad";  // one Chinese character: two GBK bytes
const std::string kZhongGbk = "\xd6\xd0";

std::vector<std::string> Numbers(const std::vector<PresetRow>& rows) {
    std::vector<std::string> out;
    for (const PresetRow& row : rows) out.push_back(row.number);
    return out;
}

TEST(PresetNames, DeviceNamesAreSevenBytesCutOnACharacterBoundary) {
    EXPECT_EQ(DeviceNameOf("ABC"), "ABC    ");
    EXPECT_EQ(DeviceNameOf("ABCDEFGHIJ"), "ABCDEFG");
    EXPECT_EQ(DeviceNameOf(kZhong + kZhong + kZhong), kZhongGbk + kZhongGbk + kZhongGbk + " ");
    // Four characters make 8 bytes. A cut at 7 would leave half of the fourth, so it is dropped
    // whole and a space fills the seventh byte. The next line does the same: six letters plus two
    // bytes is one too many.
    EXPECT_EQ(DeviceNameOf(kZhong + kZhong + kZhong + kZhong), kZhongGbk + kZhongGbk + kZhongGbk + " ");
    EXPECT_EQ(DeviceNameOf("ABCDEF" + kZhong), "ABCDEF ");
    EXPECT_EQ(ScreenNameOf("ABC    "), "ABC");
    // Trailing zero bytes are stripped like trailing spaces: 2 bytes, 1 letter and 4 zeros make up
    // the seven.
    EXPECT_EQ(ScreenNameOf(kZhongGbk + "A" + std::string(4, '\0')), kZhong + "A");
    EXPECT_EQ(ScreenNameOf("       "), "");
}

TEST(PresetNameTable, RowsStartNumberedWithTheirDefaultNames) {
    PresetNameTable table;
    ASSERT_EQ(table.StoreRows().size(), 16u);
    ASSERT_EQ(table.RecallRows().size(), 17u);
    EXPECT_EQ(table.StoreRows()[0], (PresetRow{"U01", "Default"}));
    EXPECT_EQ(table.StoreRows()[15].number, "U16");
    EXPECT_EQ(table.RecallRows()[0], (PresetRow{"F01", "KTV1   "}));
    // The factory preset F01 takes the first recall row, so a user preset sits one row lower here
    // than in the store list: U01 is store row 0 but recall row 1.
    EXPECT_EQ(table.RecallRows()[1], (PresetRow{"U01", "Default"}));
    EXPECT_EQ(table.RecallRows()[16].number, "U16");
    // Titles count from 1 while the row vectors count from 0, so recall title 2 belongs to
    // RecallRows()[1].
    EXPECT_EQ(PresetNameTable::StoreTitle(1), "U01 : ");
    EXPECT_EQ(PresetNameTable::RecallTitle(1), "F01 : ");
    EXPECT_EQ(PresetNameTable::RecallTitle(2), "U01 : ");
    EXPECT_EQ(PresetNameTable::RecallTitle(17), "U16 : ");
}

TEST(PresetNameTable, ANameOfAnyLengthChangesOnlyItsOwnRow) {
    PresetNameTable table;
    // A second, untouched table serves as the reference for the rows that must keep their
    // defaults.
    const PresetNameTable before;
    // The setters take device bytes in GBK, not screen text. These 8 bytes are cut to three whole
    // characters and padded with one space.
    table.SetStoreName(0, kZhongGbk + kZhongGbk + kZhongGbk + kZhongGbk);  // 8 bytes
    table.SetRecallName(1, "AB");
    table.SetRecallName(0, "XXXXXXX");  // the factory row never changes
    // One past the end of the 16 store rows, and the next call one past the 17 recall rows: both
    // must be ignored.
    table.SetStoreName(16, "XXXXXXX");
    table.SetRecallName(17, "XXXXXXX");
    EXPECT_EQ(table.StoreRows()[0].deviceName, kZhongGbk + kZhongGbk + kZhongGbk + " ");
    EXPECT_EQ(table.StoreRows()[0].ScreenName(), kZhong + kZhong + kZhong);
    // Store row 0 and recall row 1 both stand for U01 but hold different names now: setting one
    // list does not update the other.
    EXPECT_EQ(table.RecallRows()[1].deviceName, "AB     ");
    for (std::size_t r = 1; r < 16; ++r) EXPECT_EQ(table.StoreRows()[r], before.StoreRows()[r]);
    EXPECT_EQ(table.RecallRows()[0], before.RecallRows()[0]);
    for (std::size_t r = 2; r < 17; ++r) EXPECT_EQ(table.RecallRows()[r], before.RecallRows()[r]);
    EXPECT_EQ(Numbers(table.StoreRows()), Numbers(before.StoreRows()));
}

// The preset operations' host, linked or not; it records the information texts.
class LinkHost : public PresetOperationsHost {
public:
    bool linked = false;
    std::vector<std::string> info;
    bool IsLinked() const override { return linked; }
    void SetLinkTimeout(int) override {}
    void SetLinkWatchdogLimit(int) override {}
    void StopMeterTimers() override {}
    void StartMeterTimers() override {}
    void ResetLevelMeters() override {}
    void RestartPolling() override {}
    void StartUploadTimer() override {}
    void StartDisconnectTimer() override {}
    void ShowProgress(std::string_view, int, int, bool) override {}
    void SetProgressPosition(int) override {}
    void FinishProgress() override {}
    void CloseProgress() override {}
    void HideProgress() override {}
    // The key is copied into a string, so the record does not depend on how long the caller's text
    // lives.
    void ShowInformation(std::string_view key) override { info.emplace_back(key); }
    void ShowStoredPreset(int, std::span<const std::uint8_t, kNameLength>) override {}
    void ShowWorkingStatus(int) override {}
    void UpdateMainWindowEnabled() override {}
    void SaveUnitFile(std::span<const std::uint8_t>) override {}
    void OperationFailed(std::string_view) override {}
    void StartStepWatch() override {}
    void StopStepWatch() override {}
};

class PresetNameStore : public ::testing::Test {
protected:
    test::RecordingSink sink;
    LUnitControl model;
    LinkHost host;
    // Members are built in declaration order, so model, sink and host have to stay above the
    // sequencer that is constructed from them.
    PresetSequencer presets{model, sink, host};
    LinkWatchdog watchdog;
    PresetNameTable table;
};

// The lists take the name once the device acknowledged the store.
TEST_F(PresetNameStore, StoreWhileLinkedSendsThePaddedNameAndLeavesTheListsUntilAcknowledged) {
    host.linked = true;
    const PresetNameTable before;
    EXPECT_EQ(table.StoreNamed(0, "ABC", presets, watchdog), "ABC    ");
    // Read from the watchdog passed in; the host's SetLinkWatchdogLimit does nothing here.
    EXPECT_EQ(watchdog.Limit(), LinkWatchdog::kLongLimit);
    // No acknowledgement is fed to the sequencer in this test, so both lists must still equal the
    // defaults.
    EXPECT_EQ(table.StoreRows(), before.StoreRows());
    EXPECT_EQ(table.RecallRows(), before.RecallRows());
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(Bytes(sink.sent[0].payload.begin(), sink.sent[0].payload.begin() + 7), (Bytes{'A', 'B', 'C', ' ', ' ', ' ', ' '}));
}

TEST_F(PresetNameStore, StoreWhileNotLinkedTellsTheUserAndLeavesTheListsAlone) {
    // The host starts out not linked, so nothing needs setting up for this case.
    const PresetNameTable before;
    table.StoreNamed(3, "ABC", presets, watchdog);
    EXPECT_EQ(host.info, std::vector<std::string>{"SID_INFO_CON_FIRST"});
    EXPECT_EQ(table.StoreRows(), before.StoreRows());
    EXPECT_EQ(table.RecallRows(), before.RecallRows());
    EXPECT_TRUE(sink.sent.empty());
    // A refused store must not leave the sequencer in the middle of an operation.
    EXPECT_EQ(presets.StepState(), StepState::Idle);
}

}  // namespace
}  // namespace qv8
