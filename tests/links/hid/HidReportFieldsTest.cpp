/*
 * Checks HidReportFields, which reads and writes buttons, values and data lists inside raw report
 * bytes by following a parsed descriptor. The fixture parses a gamepad descriptor for each test
 * and keeps one blank report with id 1; its helpers wrap the button calls so that a test can
 * compare single bytes with the usages read back. Lengths go in as the room or the number of
 * entries and come back as the number used, the number needed or the index of the entry that
 * failed. The later tests build their own small descriptors for array usage lists and for bit
 * offsets, and the last one compares two usage lists without a report.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "HidGamepadDescriptor.h"
#include "links/hid/HidReportFields.h"

namespace qv8::test {
namespace {

// Report 1 as the tests see it: byte 1 is a bitmap of buttons 1 to 8, byte 2 holds two 4-bit slots
// for buttons 9 to 16, then come X with 12 bits, Y with 8 and the array Z with three 8-bit
// entries. Rx is in byte 1 of report 2.
class HidReportFieldsTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so tests may use parsed.data
    // unchecked. Byte 0 selects the report that the field calls work on, so it must be set before
    // any of them.
    void SetUp() override {
        parsed = ParseReportDescriptor(kGamepadDescriptor);
        ASSERT_EQ(parsed.status, HIDP_STATUS_SUCCESS) << parsed.error;
        ASSERT_EQ(parsed.data->Caps().InputReportByteLength, 9);
        report[0] = 1;
    }
    HidReportFields Fields() const { return HidReportFields(*parsed.data); }
    // The usage stays 0 because button calls take their usages as a list; value calls name theirs
    // in the query.
    static HidFieldQuery Buttons() { return {HidP_Input, kButtonPage, 0, 0}; }
    static HidFieldQuery Value(std::uint16_t usage) { return {HidP_Input, kDesktopPage, 0, usage}; }

    // Drops the length that comes back; tests that need the index of a failing entry get it from
    // Unset.
    HidStatus Set(std::vector<std::uint16_t> usages) {
        auto length = static_cast<std::uint32_t>(usages.size());
        return Fields().SetUsages(Buttons(), usages, length, report);
    }
    // On failure the length comes back as the index of the entry that failed; failedAt hands it to
    // the test.
    HidStatus Unset(std::vector<std::uint16_t> usages, std::uint32_t* failedAt = nullptr) {
        auto length = static_cast<std::uint32_t>(usages.size());
        const HidStatus status = Fields().UnsetUsages(Buttons(), usages, length, report);
        if (failedAt) *failedAt = length;
        return status;
    }
    // Sixteen entries are more than the report can yield, eight from the bitmap and two from the
    // slots, so a too small buffer cannot be the reason for a failure here.
    std::vector<std::uint16_t> Pressed() {
        std::vector<std::uint16_t> usages(16);
        auto length = static_cast<std::uint32_t>(usages.size());
        EXPECT_EQ(Fields().GetUsages(Buttons(), usages, length, report), HIDP_STATUS_SUCCESS);
        usages.resize(length);
        return usages;
    }

    HidParseResult parsed;
    std::vector<std::uint8_t> report = std::vector<std::uint8_t>(9);
};

TEST_F(HidReportFieldsTest, VariableButtonsSetGetAndUnset) {
    // Button n is bit n - 1 of byte 1: 1, 3 and 8 give 0x01 + 0x04 + 0x80 = 0x85. Releasing 3
    // takes 0x04 away and leaves 0x81.
    ASSERT_EQ(Set({1, 3, 8}), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[1], 0x85);
    EXPECT_EQ(Pressed(), (std::vector<std::uint16_t>{1, 3, 8}));

    ASSERT_EQ(Unset({3}), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[1], 0x81);
    // Starts at a value no call here would return, so the check below proves that the index was
    // written.
    std::uint32_t failedAt = 99;
    EXPECT_EQ(Unset({1, 3}, &failedAt), HIDP_STATUS_BUTTON_NOT_PRESSED);
    EXPECT_EQ(failedAt, 1u);
    EXPECT_EQ(report[1], 0x80);  // the entries before the failing one took effect
}

// An array slot stores a button's position in the usage range, counted from 1, and 0 means empty.
// Two 4-bit slots share byte 2, with slot 0 in the low half.
TEST_F(HidReportFieldsTest, ArrayButtonsFillFreeSlotsAndReportTheirUsages) {
    ASSERT_EQ(Set({9, 12}), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[2], 0x41);  // slot 0 = 1 (button 9), slot 1 = 4 (button 12)
    ASSERT_EQ(Set({12}), HIDP_STATUS_SUCCESS);  // already pressed: no second slot
    EXPECT_EQ(report[2], 0x41);
    EXPECT_EQ(Set({13}), HIDP_STATUS_BUFFER_TOO_SMALL);  // both slots taken
    EXPECT_EQ(Pressed(), (std::vector<std::uint16_t>{9, 12}));

    // Releasing a button empties its slot without moving the others: 0x41 becomes 0x40, with
    // button 12 still in slot 1. Button 13 then takes the gap in slot 0 as 5, which gives 0x45.
    ASSERT_EQ(Unset({9}), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[2], 0x40);
    ASSERT_EQ(Set({13}), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[2], 0x45);
    EXPECT_EQ(Unset({9}), HIDP_STATUS_BUTTON_NOT_PRESSED);
}

TEST_F(HidReportFieldsTest, ShortUsageListTellsTheLengthNeeded) {
    ASSERT_EQ(Set({2, 4, 10}), HIDP_STATUS_SUCCESS);
    std::vector<std::uint16_t> usages(2);
    std::uint32_t length = 2;
    // A short list is still filled as far as it goes, and the length returns the total needed, so
    // a caller can enlarge the list and ask again.
    EXPECT_EQ(Fields().GetUsages(Buttons(), usages, length, report), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(usages, (std::vector<std::uint16_t>{2, 4}));

    std::vector<HidUsageAndPage> pairs(3);
    length = 3;
    // Page 0 asks for the buttons of every page, which is why each result carries its own page.
    ASSERT_EQ(Fields().GetUsagesEx({HidP_Input, 0, 0, 0}, pairs, length, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(pairs[2], (HidUsageAndPage{10, kButtonPage}));
}

// Each case breaks one thing, so its status shows which check answered. The output case fails on
// length, since a type without reports has length 0 and no buffer of 9 bytes can match it.
TEST_F(HidReportFieldsTest, ErrorStatuses) {
    struct Case {
        const char* what;
        std::uint32_t reportType;
        std::uint16_t usagePage;
        std::uint16_t usage;
        std::uint8_t reportId;
        std::size_t reportLength;
        HidStatus expected;
    };
    const Case cases[] = {
        {"button in another report", HidP_Input, kButtonPage, 1, 2, 9, HIDP_STATUS_INCOMPATIBLE_REPORT_ID},
        {"value in another report", HidP_Input, kDesktopPage, kUsageRx, 1, 9, HIDP_STATUS_INCOMPATIBLE_REPORT_ID},
        {"unknown button", HidP_Input, kButtonPage, 0x40, 1, 9, HIDP_STATUS_USAGE_NOT_FOUND},
        {"unknown page", HidP_Input, 0x0C, 1, 1, 9, HIDP_STATUS_USAGE_NOT_FOUND},
        {"short report", HidP_Input, kButtonPage, 1, 1, 8, HIDP_STATUS_INVALID_REPORT_LENGTH},
        {"long report", HidP_Input, kButtonPage, 1, 1, 10, HIDP_STATUS_INVALID_REPORT_LENGTH},
        {"no output reports", HidP_Output, kButtonPage, 1, 1, 9, HIDP_STATUS_INVALID_REPORT_LENGTH},
        {"bad report type", 3, kButtonPage, 1, 1, 9, HIDP_STATUS_INVALID_REPORT_TYPE},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.reportLength);
        bytes[0] = c.reportId;
        std::vector<std::uint16_t> usages{c.usage};
        std::uint32_t length = 1;
        const HidFieldQuery query{c.reportType, c.usagePage, 0, c.usage};
        // The call follows the page: cases on the button page go through SetUsages, the others,
        // the unknown page among them, through SetUsageValue.
        if (c.usagePage == kButtonPage) {
            EXPECT_EQ(Fields().SetUsages(query, usages, length, bytes), c.expected) << c.what;
        } else {
            EXPECT_EQ(Fields().SetUsageValue(query, 1, bytes), c.expected) << c.what;
        }
        // A refused call must leave the report as it was, so the buffer is compared with a fresh
        // one that has nothing but the id set.
        EXPECT_EQ(bytes, [&] {
            std::vector<std::uint8_t> untouched(c.reportLength);
            untouched[0] = c.reportId;
            return untouched;
        }()) << c.what;
    }
}

TEST_F(HidReportFieldsTest, RawValuesPackLittleEndianAcrossByteBoundaries) {
    // Presses the whole bitmap first, so that a value written at a wrong offset would show in byte
    // 1.
    ASSERT_EQ(Set({1, 2, 3, 4, 5, 6, 7, 8}), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(Fields().SetUsageValue(Value(kUsageX), 0x123, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(Fields().SetUsageValue(Value(kUsageY), 0xAB, report), HIDP_STATUS_SUCCESS);
    // X = 0x123 puts 0x23 in byte 3 and its top digit 1 in the low half of byte 4. Y = 0xAB starts
    // in the middle of that byte: B joins the 1 to give 0xB1, and A goes to the low half of byte
    // 5.
    EXPECT_EQ(report, (std::vector<std::uint8_t>{1, 0xFF, 0x00, 0x23, 0xB1, 0x0A, 0, 0, 0}));

    std::uint32_t x = 0;
    std::uint32_t y = 0;
    ASSERT_EQ(Fields().GetUsageValue(Value(kUsageX), x, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(Fields().GetUsageValue(Value(kUsageY), y, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(x, 0x123u);
    EXPECT_EQ(y, 0xABu);
    // Bits past the field's size are dropped, not spilled into the neighbour.
    ASSERT_EQ(Fields().SetUsageValue(Value(kUsageX), 0xFFFFF, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[4], 0xBF);
    // Z has several entries under one usage, so the single-value call refuses it instead of
    // returning the first.
    EXPECT_EQ(Fields().GetUsageValue(Value(kUsageZ), x, report), HIDP_STATUS_IS_VALUE_ARRAY);
}

TEST_F(HidReportFieldsTest, ScaledValuesMapLogicalToPhysical) {
    const struct {
        std::int32_t physical;
        // X runs from -512 to 511 over the physical range -1000 to 1000, so 1023 steps cover 2000
        // units. For 500: 1500 * 1023 / 2000 = 767.25, rounded to 767, minus 512 gives 255 =
        // 0x0FF. Negative results are 12-bit two's complement: -512 is 0xE00. For -999 the step is
        // 0.51, which rounds up to 1 and gives -511 = 0xE01.
        std::uint32_t raw;
    } cases[] = {{-1000, 0xE00}, {1000, 0x1FF}, {0, 0x000}, {-999, 0xE01}, {500, 0x0FF}};
    for (const auto& c : cases) {
        ASSERT_EQ(Fields().SetScaledUsageValue(Value(kUsageX), c.physical, report), HIDP_STATUS_SUCCESS);
        std::uint32_t raw = 0;
        ASSERT_EQ(Fields().GetUsageValue(Value(kUsageX), raw, report), HIDP_STATUS_SUCCESS);
        EXPECT_EQ(raw, c.raw) << c.physical;
    }
    std::int32_t physical = 0;
    ASSERT_EQ(Fields().SetUsageValue(Value(kUsageX), 0xE00, report), HIDP_STATUS_SUCCESS);  // -512
    ASSERT_EQ(Fields().GetScaledUsageValue(Value(kUsageX), physical, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(physical, -1000);
    // 392 maps to 1392 * 1023 / 2000 = 712.01, so 712 steps or logical 200; back again 712 * 2000
    // / 1023 = 1391.98 rounds to 1392, which is 392. Cutting instead of rounding would return 391.
    ASSERT_EQ(Fields().SetScaledUsageValue(Value(kUsageX), 392, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(Fields().GetScaledUsageValue(Value(kUsageX), physical, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(physical, 392);  // rounding both ways keeps a physical value on a step
}

TEST_F(HidReportFieldsTest, ScaledValuesOutsideTheRanges) {
    std::int32_t physical = 0;
    // X has a null state: out of range writes it, and reading it says so.
    ASSERT_EQ(Fields().SetScaledUsageValue(Value(kUsageX), 1001, report), HIDP_STATUS_SUCCESS);
    std::uint32_t raw = 0;
    // The raw call does not judge the range, so it can show the stored null value that the scaled
    // call reports as a status.
    ASSERT_EQ(Fields().GetUsageValue(Value(kUsageX), raw, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(raw, 0x200u);  // 512, past the logical maximum
    EXPECT_EQ(Fields().GetScaledUsageValue(Value(kUsageX), physical, report), HIDP_STATUS_NULL);

    // Y has no physical range.
    EXPECT_EQ(Fields().GetScaledUsageValue(Value(kUsageY), physical, report), HIDP_STATUS_BAD_LOG_PHY_VALUES);
    // Without a physical range there is nothing to scale by, so both directions fail, whatever the
    // value.
    EXPECT_EQ(Fields().SetScaledUsageValue(Value(kUsageY), 1, report), HIDP_STATUS_BAD_LOG_PHY_VALUES);

    // Rx has no null state.
    std::vector<std::uint8_t> second(9);
    // Rx belongs to report 2, so it needs a buffer with that id; the fixture's report would be
    // refused as incompatible.
    second[0] = 2;
    ASSERT_EQ(Fields().SetScaledUsageValue(Value(kUsageRx), 5, second), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(second[1], 50);
    // With no null value to write, a physical value out of range is refused and the byte keeps its
    // 50. The same status comes back on reading when the report holds a raw value outside the
    // logical range, such as 200.
    EXPECT_EQ(Fields().SetScaledUsageValue(Value(kUsageRx), 11, second), HIDP_STATUS_VALUE_OUT_OF_RANGE);
    EXPECT_EQ(second[1], 50);
    second[1] = 200;
    EXPECT_EQ(Fields().GetScaledUsageValue(Value(kUsageRx), physical, second), HIDP_STATUS_VALUE_OUT_OF_RANGE);
}

TEST_F(HidReportFieldsTest, ValueArrayRoundTrip) {
    // Y ends in the low half of byte 5, where Z begins in the high half; setting it to 0xFF shows
    // that the array write keeps its neighbour.
    ASSERT_EQ(Fields().SetUsageValue(Value(kUsageY), 0xFF, report), HIDP_STATUS_SUCCESS);
    const std::vector<std::uint8_t> values{0x12, 0x34, 0x56};
    ASSERT_EQ(Fields().SetUsageValueArray(Value(kUsageZ), values, report), HIDP_STATUS_SUCCESS);
    // Each entry lies across two bytes. 0x12 puts 2 above Y's F in byte 5 (0x2F) and 1 in byte 6,
    // where the 4 of 0x34 joins it to give 0x41; 0x56 ends with 5 in byte 8.
    EXPECT_EQ(report, (std::vector<std::uint8_t>{1, 0, 0, 0, 0xF0, 0x2F, 0x41, 0x63, 0x05}));
    std::vector<std::uint8_t> out(3);
    ASSERT_EQ(Fields().GetUsageValueArray(Value(kUsageZ), out, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(out, values);

    // Three 8-bit entries need three bytes; a shorter buffer is refused for reading and for
    // writing alike.
    std::vector<std::uint8_t> shortBuffer(2);
    EXPECT_EQ(Fields().GetUsageValueArray(Value(kUsageZ), shortBuffer, report), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(Fields().SetUsageValueArray(Value(kUsageZ), shortBuffer, report), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(Fields().GetUsageValueArray(Value(kUsageX), out, report), HIDP_STATUS_NOT_VALUE_ARRAY);
}

TEST_F(HidReportFieldsTest, DataListsByDataIndex) {
    // Data indices: buttons 1-8 are 0-7, buttons 9-16 are 8-15, X 16, Y 17,
    // Z 18 (an array, never listed), Rx 19.
    std::vector<HidData> toSet{{2, 0, 1}, {9, 0, 1}, {16, 0, 0x123}};
    std::uint32_t length = 3;
    ASSERT_EQ(Fields().SetData(HidP_Input, toSet, length, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(Pressed(), (std::vector<std::uint16_t>{3, 10}));

    std::vector<HidData> got(8);
    length = 8;
    ASSERT_EQ(Fields().GetData(HidP_Input, got, length, report), HIDP_STATUS_SUCCESS);
    got.resize(length);
    // Buttons are listed while pressed, but a value field is listed even at 0, as Y with index 17
    // shows. Rx is absent because it is in the other report.
    EXPECT_EQ(got, (std::vector<HidData>{{2, 0, 1}, {9, 0, 1}, {16, 0, 0x123}, {17, 0, 0}}));
    length = 3;
    EXPECT_EQ(Fields().GetData(HidP_Input, got, length, report), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 4u);

    // Entries are applied in order until one fails: index 2 releases button 3, then 99 is unknown
    // and its position 1 comes back as the length. The release is not undone, so button 10 alone
    // stays pressed.
    std::vector<HidData> wrong{{2, 0, 0}, {99, 0, 1}};
    length = 2;
    EXPECT_EQ(Fields().SetData(HidP_Input, wrong, length, report), HIDP_STATUS_DATA_INDEX_NOT_FOUND);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(Pressed(), (std::vector<std::uint16_t>{10}));
    std::vector<HidData> otherReport{{19, 0, 7}};
    length = 1;
    EXPECT_EQ(Fields().SetData(HidP_Input, otherReport, length, report), HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
    report[0] = 3;
    EXPECT_EQ(Fields().GetData(HidP_Input, got, length, report), HIDP_STATUS_REPORT_DOES_NOT_EXIST);
}

// Two arrays that list their usages side by side in one report: buttons
// 0x10 to 0x12 reported by the values 1 to 3 in two slots, 0x20 and 0x21 by
// 1 and 2 in one slot.
TEST(HidArrayUsageLists, ASlotIsTakenByAnyUsageOfItsOwnList) {
    // The logical minimum is 1 in both arrays, so 0 means an empty slot. The report is the id
    // byte, two slots of the first array and one slot of the second, 4 bytes in all. There are no
    // report ids, so byte 0 stays 0.
    const std::vector<std::uint8_t> descriptor = {
        0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x09,
        0x09, 0x10, 0x09, 0x11, 0x09, 0x12, 0x15, 0x01, 0x25, 0x03, 0x75, 0x08, 0x95, 0x02, 0x81, 0x00,
        0x09, 0x20, 0x09, 0x21, 0x15, 0x01, 0x25, 0x02, 0x75, 0x08, 0x95, 0x01, 0x81, 0x00,
        0xC0,
    };
    const HidParseResult parsed = ParseReportDescriptor(descriptor);
    ASSERT_EQ(parsed.status, HIDP_STATUS_SUCCESS) << parsed.error;
    const HidReportFields fields(*parsed.data);
    std::vector<std::uint8_t> report(4);
    // Changes the one report in place, so every step below builds on the bytes the step before
    // left.
    const auto change = [&](std::vector<std::uint16_t> usages, bool on) {
        auto length = static_cast<std::uint32_t>(usages.size());
        const HidFieldQuery buttons{HidP_Input, kButtonPage, 0, 0};
        return on ? fields.SetUsages(buttons, usages, length, report)
                  : fields.UnsetUsages(buttons, usages, length, report);
    };

    ASSERT_EQ(change({0x10, 0x12}, true), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report, (std::vector<std::uint8_t>{0, 1, 3, 0}));
    // Both slots hold usages of the list, on either side of 0x11.
    EXPECT_EQ(change({0x11}, true), HIDP_STATUS_BUFFER_TOO_SMALL);
    ASSERT_EQ(change({0x20}, true), HIDP_STATUS_SUCCESS);  // the other array's slot is its own
    EXPECT_EQ(report, (std::vector<std::uint8_t>{0, 1, 3, 1}));
    // Releasing 0x12 empties the second slot, and 0x11 moves in with its own value 2. The first
    // slot and the other array keep their bytes.
    ASSERT_EQ(change({0x12}, false), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(change({0x11}, true), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report, (std::vector<std::uint8_t>{0, 1, 2, 1}));
    report[1] = 7;  // a value no usage reports leaves the slot free
    // The first slot's 7 lies outside 1 to 3, so the slot counts as free and 0x12 is written over
    // it as 3.
    ASSERT_EQ(change({0x12}, true), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report, (std::vector<std::uint8_t>{0, 3, 2, 1}));
}

// A value of each size after padding of each length: written and read back
// whole (bits past a value's 32 cleared), the bits around it kept.
TEST(HidFieldBits, ValuesAtEveryBitOffsetKeepTheBitsAroundThem) {
    constexpr std::uint32_t kValue = 0xDEADBEEF;
    for (const std::uint8_t padding : std::initializer_list<std::uint8_t>{0, 1, 3, 7, 12}) {
        for (const std::uint8_t size : std::initializer_list<std::uint8_t>{2, 7, 8, 9, 31, 32, 33, 41}) {
            std::vector<std::uint8_t> descriptor = {0x05, 0x01};
            // The item 0x81, 0x03 is a constant input, which takes up bits but yields no field. A
            // padding of 0 leaves the item out instead of declaring it with no width.
            if (padding > 0) descriptor.insert(descriptor.end(), {0x75, padding, 0x95, 0x01, 0x81, 0x03});
            descriptor.insert(descriptor.end(), {0x09, 0x30, 0x75, size, 0x95, 0x01, 0x81, 0x02});
            const HidParseResult parsed = ParseReportDescriptor(descriptor);
            ASSERT_EQ(parsed.status, HIDP_STATUS_SUCCESS) << parsed.error;
            const HidReportFields fields(*parsed.data);
            std::vector<std::uint8_t> report(parsed.data->Caps().InputReportByteLength);
            // Fills the data bytes with a mixed pattern, so that a neighbouring bit wrongly set or
            // wrongly cleared would show. Byte 0 stays 0 because it is the id.
            for (std::size_t i = 1; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(i * 37 + 11);
            const std::vector<std::uint8_t> before = report;
            const HidFieldQuery x{HidP_Input, kDesktopPage, 0, kUsageX};
            ASSERT_EQ(fields.SetUsageValue(x, kValue, report), HIDP_STATUS_SUCCESS);

            // Compares every data bit, including the unused ones after the value: inside the field
            // the value's bit is expected, elsewhere the bit from before the write.
            for (std::size_t bit = 0; bit < 8 * (report.size() - 1); ++bit) {
                const auto bitOf = [&](const std::vector<std::uint8_t>& bytes) { return (bytes[1 + bit / 8] >> (bit % 8)) & 1; };
                int expected = bitOf(before);
                if (bit >= padding && bit < padding + size) {
                    const std::size_t inValue = bit - padding;
                    expected = inValue < 32 ? static_cast<int>((kValue >> inValue) & 1) : 0;
                }
                ASSERT_EQ(bitOf(report), expected) << int{padding} << " + " << int{size} << " bits, bit " << bit;
            }
            std::uint32_t read = 0;
            ASSERT_EQ(fields.GetUsageValue(x, read, report), HIDP_STATUS_SUCCESS);
            // Shifting a 32-bit one by 32 or more is undefined in C++, so the wide sizes get the
            // full mask directly. For size 7 the mask is 0x7F and the value read is 0x6F.
            const std::uint32_t mask = size >= 32 ? 0xFFFFFFFFu : (1u << size) - 1;
            EXPECT_EQ(read, kValue & mask) << int{padding} << " + " << int{size} << " bits";
        }
    }
}

// Breaks are usages in the previous list that the current one lacks, makes the reverse. The
// repeated 4 is one make, and 2 is in both lists, so it appears in neither result.
TEST(HidUsageListDifference, BreaksAndMakes) {
    const std::vector<std::uint16_t> previous{1, 2, 3, 0, 7};
    const std::vector<std::uint16_t> current{2, 4, 4, 0, 1};
    // The 0xEE filler shows that the unused rest of each result is overwritten with 0.
    std::vector<std::uint16_t> breaks(5, 0xEE);
    std::vector<std::uint16_t> makes(5, 0xEE);
    ASSERT_EQ(UsageListDifference(previous, current, breaks, makes, 5), HIDP_STATUS_SUCCESS);
    // A list ends at its first 0: 7 and the trailing 1 are not part of them.
    EXPECT_EQ(breaks, (std::vector<std::uint16_t>{1, 3, 0, 0, 0}));
    EXPECT_EQ(makes, (std::vector<std::uint16_t>{4, 0, 0, 0, 0}));

    // Results too short for the answer are no error here, unlike in GetUsages: the call succeeds
    // and fills the room it has.
    std::vector<std::uint16_t> shortBreaks(1);
    std::vector<std::uint16_t> shortMakes(1);
    EXPECT_EQ(UsageListDifference(previous, current, shortBreaks, shortMakes, 5), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(shortBreaks[0], 1);  // cut to the room there is
}

}  // namespace
}  // namespace qv8::test
