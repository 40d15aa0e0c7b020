/*
 * Runs raw HID report descriptors through ParseReportDescriptor and checks the prepared data it
 * returns. Well-formed descriptors go through the Parse helper, and their report lengths, button
 * and value capabilities, data indices and collection tree are compared with numbers worked out by
 * hand. Malformed ones call the parser directly, because there a refusal is the expected result.
 * The last tests push counts and sizes to their extremes, and one also hands the parsed data to
 * HidReportFields to see that a lookup agrees with it. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include "HidTestDescriptors.h"
#include "links/hid/HidReportDescriptor.h"
#include "links/hid/HidReportFields.h"

namespace qv8 {
namespace {

using test::kKeyboardDescriptor;
using test::kReportIdDescriptor;
using test::kVendor64Descriptor;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
// parse the test therefore goes on with whatever data came back, and callers assert the pointer
// before they dereference it.
std::shared_ptr<const HidPreparsedData> Parse(const std::vector<std::uint8_t>& bytes) {
    HidParseResult result = ParseReportDescriptor(bytes);
    EXPECT_EQ(result.status, HIDP_STATUS_SUCCESS) << result.error;
    return result.data;
}

// The lengths count a leading id byte even though this descriptor declares no report ids: 1 + 64 =
// 65. A report type without any fields has length 0, not 1, as the feature length shows.
TEST(HidDescriptorTest, VendorDeviceWith64ByteReportsHasLengthsWithTheIdByte) {
    const auto data = Parse(kVendor64Descriptor);
    ASSERT_TRUE(data);
    const HidpCaps& caps = data->Caps();
    EXPECT_EQ(caps.UsagePage, 0xFF00);
    EXPECT_EQ(caps.Usage, 1);
    EXPECT_EQ(caps.InputReportByteLength, 65);
    EXPECT_EQ(caps.OutputReportByteLength, 65);
    EXPECT_EQ(caps.FeatureReportByteLength, 0);
    EXPECT_EQ(caps.NumberLinkCollectionNodes, 1);
    EXPECT_EQ(caps.NumberInputValueCaps, 1);
    EXPECT_EQ(caps.NumberInputButtonCaps, 0);
    EXPECT_EQ(caps.NumberOutputValueCaps, 1);
    EXPECT_FALSE(data->UsesReportIds());

    // Sixty-four equal fields under one usage stay a single capability with ReportCount 64, which
    // is why the caps above count one input value and not 64.
    const HidValueCaps& in = data->ValueCaps(HidP_Input).at(0);
    EXPECT_EQ(in.UsagePage, 0xFF00);
    EXPECT_EQ(in.UsageMin, 2);
    EXPECT_EQ(in.BitSize, 8);
    EXPECT_EQ(in.ReportCount, 64);
    EXPECT_EQ(in.LogicalMax, 255);
    EXPECT_EQ(data->ValueCaps(HidP_Output).at(0).UsageMin, 3);
}

TEST(HidDescriptorTest, KeyboardButtonsArraysAndPadding) {
    const auto data = Parse(kKeyboardDescriptor);
    ASSERT_TRUE(data);
    const HidpCaps& caps = data->Caps();
    EXPECT_EQ(caps.UsagePage, 0x01);
    EXPECT_EQ(caps.Usage, 0x06);
    EXPECT_EQ(caps.InputReportByteLength, 9);   // 8 data bytes and the id byte
    EXPECT_EQ(caps.OutputReportByteLength, 2);  // one LED byte
    EXPECT_EQ(caps.NumberInputButtonCaps, 2);   // modifiers and the key array
    EXPECT_EQ(caps.NumberInputValueCaps, 0);
    // Data indices are given per usage, not per field. The eight modifiers take 0 to 7 and the key
    // array's 0x66 (102) usages follow from 8, which makes 110 although the array has six slots.
    EXPECT_EQ(caps.NumberInputDataIndices, 8 + 0x66);
    EXPECT_EQ(caps.NumberOutputButtonCaps, 1);
    EXPECT_EQ(caps.NumberOutputDataIndices, 5);

    const auto& modifiers = data->ButtonCaps(HidP_Input).at(0);
    EXPECT_TRUE(modifiers.IsRange);
    EXPECT_EQ(modifiers.UsagePage, 0x07);
    EXPECT_EQ(modifiers.UsageMin, 0xE0);
    EXPECT_EQ(modifiers.UsageMax, 0xE7);
    EXPECT_EQ(modifiers.DataIndexMin, 0);
    EXPECT_EQ(modifiers.DataIndexMax, 7);
    const auto& keys = data->ButtonCaps(HidP_Input).at(1);
    EXPECT_EQ(keys.DataIndexMin, 8);
    EXPECT_EQ(keys.ReportCount, 6);

    // The two maxima differ for arrays: the data list is bounded by the number of data indices
    // (110), the usage list by what one report can hold at once (8 + 6 = 14). A usage page of 0
    // matches every page.
    EXPECT_EQ(data->MaxDataListLength(HidP_Input), 8u + 0x66);
    EXPECT_EQ(data->MaxUsageListLength(HidP_Input, 0), 8u + 6);  // eight modifiers, six keys at once
    EXPECT_EQ(data->MaxUsageListLength(HidP_Output, 0x08), 5u);
    EXPECT_EQ(data->MaxUsageListLength(HidP_Output, 0x07), 0u);
    // A single usage finds the capability whose range contains it: 0xE3 lies within the modifiers'
    // 0xE0 to 0xE7, and 0x04 belongs to the key array. Page 0x08 exists in the output report
    // alone, so the input lookup finds nothing.
    EXPECT_EQ(data->SpecificButtonCaps(HidP_Input, 0x07, 0, 0xE3).size(), 1u);
    EXPECT_EQ(data->SpecificButtonCaps(HidP_Input, 0x07, 0, 0x04).size(), 1u);
    EXPECT_TRUE(data->SpecificButtonCaps(HidP_Input, 0x08, 0, 0).empty());
}

TEST(HidDescriptorTest, ReportIdsCollectionsAndValues) {
    const auto data = Parse(kReportIdDescriptor);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->UsesReportIds());
    // The descriptor holds two top-level collections; the caps carry the usage of the first, while
    // the lengths cover the reports of both.
    const HidpCaps& caps = data->Caps();
    EXPECT_EQ(caps.UsagePage, 0x01);
    EXPECT_EQ(caps.Usage, 0x02);
    EXPECT_EQ(caps.InputReportByteLength, 4);  // the longer report: 3 bytes of the mouse
    EXPECT_EQ(caps.OutputReportByteLength, 0);
    EXPECT_TRUE(data->HasReport(HidP_Input, 1));
    EXPECT_TRUE(data->HasReport(HidP_Input, 2));
    // Id 0 stands for a device without report ids, so it names no report once ids are in use.
    EXPECT_FALSE(data->HasReport(HidP_Input, 0));

    // Nodes are stored in the order their collections open: the first application, the physical
    // collection inside it, then the second application. Links between them are indices into this
    // list.
    const auto& nodes = data->LinkCollectionNodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].NumberOfChildren, 1);
    EXPECT_EQ(nodes[0].FirstChild, 1);
    EXPECT_EQ(nodes[1].Parent, 0);
    EXPECT_EQ(nodes[1].LinkUsage, 0x01);
    EXPECT_EQ(nodes[1].CollectionType, 0x00);
    EXPECT_EQ(nodes[2].LinkUsagePage, 0x0C);
    EXPECT_EQ(nodes[2].NumberOfChildren, 0);

    const auto& values = data->ValueCaps(HidP_Input);
    ASSERT_EQ(values.size(), 2u);  // X and Y
    EXPECT_EQ(values[0].UsageMin, 0x30);
    EXPECT_EQ(values[1].UsageMin, 0x31);
    EXPECT_EQ(values[0].LogicalMin, -127);
    EXPECT_FALSE(values[0].IsAbsolute);
    EXPECT_EQ(values[0].ReportID, 1);
    EXPECT_EQ(values[0].LinkCollection, 1);
    // Zeros for the collection and the usage leave those two open, so the page alone selects the
    // capability although it sits in collection 2.
    const auto consumer = data->SpecificButtonCaps(HidP_Input, 0x0C, 0, 0);
    ASSERT_EQ(consumer.size(), 1u);
    EXPECT_EQ(consumer[0].ReportID, 2);
    EXPECT_EQ(consumer[0].UsageMax, 0x3FF);
    EXPECT_EQ(consumer[0].LinkCollection, 2);
}

TEST(HidDescriptorTest, ChildrenAreLinkedInTheirOrderAroundNestedOnes) {
    // Application 0 { physical 1 { logical 2 } physical 3, physical 4 { logical 5 } }, application 6.
    const std::vector<std::uint8_t> bytes = {
        0x09, 0x01, 0xA1, 0x01,                          // 0
        0xA1, 0x00, 0xA1, 0x02, 0xC0, 0xC0,              // 1 with 2
        0xA1, 0x00, 0xC0,                                // 3
        0xA1, 0x00, 0xA1, 0x02, 0xC0, 0xC0,              // 4 with 5
        0xC0, 0x09, 0x02, 0xA1, 0x01, 0xC0,              // 6
    };
    const auto data = Parse(bytes);
    ASSERT_TRUE(data);
    const auto& nodes = data->LinkCollectionNodes();
    ASSERT_EQ(nodes.size(), 7u);
    struct Links {
        std::uint16_t Parent, FirstChild, NextSibling, NumberOfChildren;
    };
    // Columns are parent, first child, next sibling and number of children. An index of 0 means
    // none, but is also the first node, so node 1 has parent 0 as a real link while node 6 has it
    // as a top-level collection. Node 1 must skip its nested node 2 and name 3 as its sibling;
    // node 0 does not link to 6.
    const Links expected[] = {{0, 1, 0, 3}, {0, 2, 3, 1}, {1, 0, 0, 0}, {0, 0, 4, 0},
                              {0, 5, 0, 1}, {4, 0, 0, 0}, {0, 0, 0, 0}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].Parent, expected[i].Parent) << i;
        EXPECT_EQ(nodes[i].FirstChild, expected[i].FirstChild) << i;
        EXPECT_EQ(nodes[i].NextSibling, expected[i].NextSibling) << i;
        EXPECT_EQ(nodes[i].NumberOfChildren, expected[i].NumberOfChildren) << i;
    }
}

// A successful call clears the whole buffer before the id goes in, so no 0xAA survives. The buffer
// must have the length of the type's longest report, 4 here, even for a shorter one. With no
// output reports that length is 0, so the output call fails on length before its id matters.
TEST(HidDescriptorTest, InitializeReportForIdChecksLengthAndId) {
    const auto data = Parse(kReportIdDescriptor);
    ASSERT_TRUE(data);
    std::vector<std::uint8_t> report(4, 0xAA);
    EXPECT_EQ(data->InitializeReportForID(HidP_Input, 2, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(data->InitializeReportForID(HidP_Input, 3, report), HIDP_STATUS_REPORT_DOES_NOT_EXIST);
    std::vector<std::uint8_t> shortReport(3);
    EXPECT_EQ(data->InitializeReportForID(HidP_Input, 1, shortReport), HIDP_STATUS_INVALID_REPORT_LENGTH);
    EXPECT_EQ(data->InitializeReportForID(HidP_Output, 1, report), HIDP_STATUS_INVALID_REPORT_LENGTH);
    EXPECT_EQ(data->InitializeReportForID(static_cast<HidReportType>(7), 1, report), HIDP_STATUS_INVALID_REPORT_TYPE);
}

// No bytes at all is a valid descriptor: the parse succeeds with a real object whose caps are all
// at their defaults, not with a null pointer.
TEST(HidDescriptorTest, EmptyDescriptorDescribesNothing) {
    const auto data = Parse({});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Caps(), HidpCaps{});
}

// The prefix 0xFE starts a long item: a size byte (2), a tag byte, then that many data bytes. The
// parser must step over exactly five bytes here, or it would read the vendor descriptor from the
// wrong offset.
TEST(HidDescriptorTest, LongItemsAreSkipped) {
    std::vector<std::uint8_t> bytes = {0xFE, 0x02, 0x10, 0xAA, 0xBB};
    bytes.insert(bytes.end(), kVendor64Descriptor.begin(), kVendor64Descriptor.end());
    const auto data = Parse(bytes);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Caps().InputReportByteLength, 65);
}

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    HidStatus status;
};

TEST(HidDescriptorTest, HostileDescriptorsAreRefused) {
    // 0xA4 is a Push item without data, so this is 33 nested pushes; the collections below are
    // opened 65 deep with two bytes each.
    std::vector<std::uint8_t> deepPush(33, 0xA4);
    std::vector<std::uint8_t> deepCollections;
    for (int i = 0; i < 65; ++i) deepCollections.insert(deepCollections.end(), {0xA1, 0x00});
    // Two cases rest on arithmetic. In "report too long" size times count exceeds 32 bits, so a
    // wrapped product could look small. In "reports adding up too long" each item has 0xF000
    // (61440) bytes and fits alone, but two make 122880, more than a 16-bit length can hold.
    const HostileCase cases[] = {
        {"truncated item", {0x05, 0x01, 0x26, 0xFF}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"truncated long item", {0xFE, 0x05, 0x00, 0x01}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"end without collection", {0xC0}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"collection left open", {0x09, 0x01, 0xA1, 0x01}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"pop without push", {0xB4}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"push too deep", deepPush, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"collections too deep", deepCollections, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"report id 0", {0x85, 0x00}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"report id past a byte", {0x86, 0x00, 0x01}, HIDP_STATUS_INVALID_PREPARSED_DATA},
        {"report too long", {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02},
         HIDP_STATUS_INVALID_REPORT_LENGTH},
        {"reports adding up too long",
         {0x75, 0x08, 0x96, 0x00, 0xF0, 0x81, 0x02, 0x81, 0x02}, HIDP_STATUS_INVALID_REPORT_LENGTH},
    };
    // A refusal has to be complete: no prepared data that a caller could use by mistake, and an
    // error text that explains the status.
    for (const HostileCase& c : cases) {
        const HidParseResult result = ParseReportDescriptor(c.bytes);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_FALSE(result.data) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }
}

TEST(HidDescriptorTest, HugeCountsStayBounded) {
    // One usage range of 65536 one-bit fields in an array: the data indices
    // would overflow their 16 bits.
    const std::vector<std::uint8_t> bytes = {0x19, 0x00, 0x2A, 0xFF, 0xFF, 0x75, 0x01, 0x95, 0x10,
                                             0x81, 0x00, 0x81, 0x00};
    // The report itself is short, two items of 16 bits, so the length check has no reason to
    // refuse it. The usage range 0 to 0xFFFF does, with one usage more than a 16-bit count can
    // hold.
    const HidParseResult result = ParseReportDescriptor(bytes);
    EXPECT_EQ(result.status, HIDP_STATUS_INVALID_PREPARSED_DATA);

    // A reversed usage range is taken in order.
    const std::vector<std::uint8_t> reversed = {0x05, 0x09, 0x19, 0x05, 0x29, 0x01, 0x75, 0x01, 0x95, 0x05, 0x81, 0x02};
    const auto data = Parse(reversed);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ButtonCaps(HidP_Input).at(0).UsageMin, 1);
    EXPECT_EQ(data->ButtonCaps(HidP_Input).at(0).UsageMax, 5);
}

TEST(HidDescriptorTest, ZeroWidthFieldsAddNothing) {
    // Button page, Report Size 0, Report Count 65535, Input (data, array):
    // 65535 fields of no bits each, and 330 of them in the repeated form.
    const std::vector<std::uint8_t> item = {0x05, 0x09, 0x75, 0x00, 0x96, 0xFF, 0xFF, 0x81, 0x00};
    std::vector<std::uint8_t> repeated;
    // 330 items of 65535 fields are over 21 million, so keeping something for each field would
    // cost much time and memory for a report without a single bit.
    for (int i = 0; i < 330; ++i) repeated.insert(repeated.end(), item.begin(), item.end());
    // The same with a variable item and with one usage.
    const std::vector<std::uint8_t> variable = {0x05, 0x09, 0x09, 0x01, 0x75, 0x00, 0x96, 0xFF, 0xFF, 0x81, 0x02};
    for (const std::vector<std::uint8_t>& bytes : {item, repeated, variable}) {
        const auto data = Parse(bytes);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->ButtonCaps(HidP_Input).empty());
        EXPECT_TRUE(data->ValueCaps(HidP_Input).empty());
        EXPECT_EQ(data->MaxDataListLength(HidP_Input), 0u);
        EXPECT_EQ(data->MaxUsageListLength(HidP_Input, 0), 0u);

        const HidReportFields fields(*data);
        // Sized from the caps so that the length check passes and the lookup itself has to answer
        // that no usage exists.
        std::vector<std::uint8_t> report(data->Caps().InputReportByteLength);
        std::vector<HidUsageAndPage> usages(4);
        std::uint32_t length = static_cast<std::uint32_t>(usages.size());
        EXPECT_EQ(fields.GetUsagesEx({HidP_Input}, usages, length, report), HIDP_STATUS_USAGE_NOT_FOUND);
    }
}

}  // namespace
}  // namespace qv8
