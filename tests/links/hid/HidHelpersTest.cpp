/*
 * Checks the free helper functions of the HID code on plain values, with no controller, GUI thread
 * or fake device. They turn status codes into messages or exceptions, convert text and language
 * ids, parse the id text from udev, word open failures and find the frame inside an input report.
 * Most cases are table rows, and a failing row prints its input or its name.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "links/hid/HidErrors.h"
#include "links/hid/HidId.h"
#include "links/hid/HidOpenFailure.h"
#include "links/hid/HidText.h"
#include "links/hid/Qv8HidDevice.h"

namespace qv8 {
namespace {

// A status holds the severity in its top two bits, the facility in the bits below and the code in
// the low 16 bits. Only facility 0x11 with a severity other than success gives a message; a value
// without its own text is printed in hex.
TEST(HidErrorsTest, ErrorStrings) {
    const struct {
        HidStatus status;
        const char* text;
    } cases[] = {
        {HIDP_STATUS_SUCCESS, ""},
        {0x00120000, ""},                        // another facility
        {0xC0120004, ""},                        // another facility, error severity
        {0x00110005, ""},                        // HID facility, success severity
        {0x80110001, "HID Error: device not plugged in"},
        {0xC0110004, "HID Error: usage not found"},
        {0xC0110010, "HID Error: report does not exist"},
        {0xC0110020, "HID Error: not implemented"},
        {0xC0110011, "HID Error: unknown HID error c0110011"},
        {0x40110002, "HID Error: unknown HID error 40110002"},
    };
    for (const auto& c : cases) EXPECT_EQ(HidErrorString(c.status), c.text) << std::hex << c.status;
}

TEST(HidErrorsTest, CheckRaisesOnlyForHidErrors) {
    EXPECT_EQ(HidCheck(HIDP_STATUS_SUCCESS), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(HidCheck(0x00120000), 0x00120000u);  // not a HID error: passed back
    try {
        HidCheck(HIDP_STATUS_NOT_IMPLEMENTED);
        // Reached only if HidCheck returns; without it the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const EHidClientError& e) {
        EXPECT_STREQ(e.what(), "HID Error: not implemented");
    }
    EXPECT_THROW(HidError(HIDP_STATUS_NULL), EHidClientError);
}

TEST(HidTextTest, LanguageNames) {
    EXPECT_EQ(LanguageName(0x0409), "English (United States)");
    EXPECT_EQ(LanguageName(0x0804), "Chinese (Simplified)");
    // The low 10 bits are the primary language and the upper 6 the sublanguage: 0x1C09 splits into
    // 0x09 and 7. The primary name is used when the pair has none, and the number in hex when the
    // primary is unknown too.
    EXPECT_EQ(LanguageName(0x1C09), "English");  // a sublanguage without its own name
    EXPECT_EQ(LanguageName(0x03FF), "unknown Locale ID $03ff");
    EXPECT_EQ(LanguageName(0xABCD), "unknown Locale ID $abcd");
}

TEST(HidTextTest, Utf16AndUtf8RoundTrip) {
    // The last character lies outside the 16-bit range, so it is a surrogate pair in UTF-16 and
    // four bytes in UTF-8. This covers joining the pair and splitting it again.
    const std::u16string text = u"QV-8 \u6df7\u97f3\u5668 \U0001F3A4";
    EXPECT_EQ(Utf16ToUtf8(text), "QV-8 \xE6\xB7\xB7\xE9\x9F\xB3\xE5\x99\xA8 \xF0\x9F\x8E\xA4");
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    // Malformed input is replaced, not dropped or refused: the byte FF becomes U+FFFD, and below,
    // a lone surrogate becomes the same character in UTF-8. The literal is split because b would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(HidTextTest, SerialAgainstLanguageList) {
    EXPECT_FALSE(SerialDiffersFromLanguageIds(u"\u0409", u"\u0409"));
    EXPECT_FALSE(SerialDiffersFromLanguageIds(u"ABC", u""));  // no list: never a serial
    EXPECT_TRUE(SerialDiffersFromLanguageIds(u"SN123", u"\u0409"));
    EXPECT_FALSE(SerialDiffersFromLanguageIds(u"\u0409xyz", u"\u0409"));  // equal within the list's length
}

TEST(HidIdTest, BusVendorAndProductFromUdevText) {
    const struct {
        const char* text;
        bool parsed;
        std::uint16_t vendor;
        std::uint16_t product;
        const char* bus;
    } cases[] = {
        {"0003:00000168:00000821", true, 0x0168, 0x0821, "usb"},
        {"0005:0000054C:000005C4", true, 0x054C, 0x05C4, "bluetooth"},
        {"0006:1:2", true, 1, 2, "virtual"},
        {"0018:04F3:2A1C", true, 0x04F3, 0x2A1C, "i2c"},
        {"0019:0001FFFF:FFFF0821", true, 0xFFFF, 0x0821, "other"},  // the low 16 bits of each id
        // Anything but three hexadecimal parts changes nothing.
        {"", false, 0, 0, ""},
        {"0003:00000168", false, 0, 0, ""},
        {"0003:00000168:00000821:1", false, 0, 0, ""},
        {"0003:00000168:", false, 0, 0, ""},
        {"0003::00000821", false, 0, 0, ""},
        {" 0003:00000168:00000821", false, 0, 0, ""},
        {"0003:0x168:821", false, 0, 0, ""},
        {"0003:-168:821", false, 0, 0, ""},
        {"0003:00000168:00000821\n", false, 0, 0, ""},
        {"0003:100000168:821", false, 0, 0, ""},  // nine digits
    };
    for (const auto& c : cases) {
        // Both variables are new for each row, so the zeros and the empty bus expected from a
        // refused text are their untouched start values. For accepted ids only the low 16 bits
        // count: 0001FFFF gives FFFF.
        HidAttributes attributes;
        std::string bus;
        EXPECT_EQ(ParseHidId(c.text, attributes, bus), c.parsed) << c.text;
        EXPECT_EQ(attributes.VendorID, c.vendor) << c.text;
        EXPECT_EQ(attributes.ProductID, c.product) << c.text;
        EXPECT_EQ(bus, c.bus) << c.text;
    }
}

TEST(HidOpenFailureTest, PlainWordsForTheUser) {
    EXPECT_EQ(DescribeOpenFailure({"/dev/hidraw3", kQv8VendorId, kQv8ProductId, EACCES}),
              "The QV-8 was found at /dev/hidraw3 but cannot be opened: Permission denied. "
              "Install the udev rule with scripts/install-udev-rule.sh.");
    // For other ids the text names the device by vendor and product in four hex digits each, and
    // EBUSY brings no udev hint.
    EXPECT_EQ(DescribeOpenFailure({"/dev/hidraw1", 0x046d, 0xc52b, EBUSY}),
              "The HID device 046d:c52b was found at /dev/hidraw1 but cannot be opened: "
              "Device or resource busy.");
}

// A frame is as long as byte 4 plus 8. In a 64-byte report 56 gives 64 and just fits, while 57
// gives 65 and is refused; 13 gives 21, too long for a report of 20.
TEST(Qv8HidDeviceTest, FrameInInputReportIsBoundsChecked) {
    std::vector<std::uint8_t> report(64, 0);
    report[4] = 3;  // a frame of 11 bytes
    const struct {
        const char* name;
        std::size_t size;
        std::uint8_t lengthByte;
        std::optional<std::size_t> frame;
    } cases[] = {
        {"frame shorter than the report", 64, 3, 11},
        {"frame fills the report", 64, 56, 64},
        {"frame runs past the report", 20, 13, std::nullopt},
        {"frame longer than the receive buffer", 64, 57, std::nullopt},
        {"length byte 255", 64, 255, std::nullopt},
        {"no length byte", 4, 0, std::nullopt},
        {"empty report", 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // The buffer is shared by the rows and always has 64 bytes, so the size passed is the only
        // limit. In the 4-byte row, byte 4 still holds the 255 of an earlier row and lies outside
        // the report.
        if (c.size > 4) report[4] = c.lengthByte;
        const auto frame = FrameInInputReport(report.data(), c.size);
        ASSERT_EQ(frame.has_value(), c.frame.has_value()) << c.name;
        if (frame) {
            EXPECT_EQ(frame->size(), *c.frame) << c.name;
            // The frame is a view that starts at the report's first byte, not a copy, so it is
            // valid only as long as the report's buffer.
            EXPECT_EQ(frame->data(), report.data()) << c.name;
        }
    }
    EXPECT_FALSE(FrameInInputReport(nullptr, 10));
}

}  // namespace
}  // namespace qv8
