#include <gtest/gtest.h>

#include <string>

#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {
namespace {

// "中文名字" in GBK: D6D0 CEC4 C3FB D7D6.
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97";
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4\xC3\xFB\xD7\xD6";

TEST(AnsiCodePage, AsciiPassesUnchangedBothWays) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    EXPECT_EQ(ToAnsi(ascii), ascii);
    EXPECT_EQ(FromAnsi(ascii), ascii);
    EXPECT_EQ(ToAnsi(""), "");
}

TEST(AnsiCodePage, ChineseConvertsToGbkAndBack) {
    EXPECT_EQ(ToAnsi(kChineseUtf8), kChineseGbk);
    EXPECT_EQ(FromAnsi(kChineseGbk), kChineseUtf8);
    EXPECT_EQ(ToAnsi("KTV \xE4\xB8\xAD"), "KTV \xD6\xD0");
    EXPECT_EQ(ToAnsi("\xE2\x82\xAC"), "\x80");  // the euro sign is single-byte in code page 936
    // "丂" is 81 40 in GBK: its second byte reads as '@' on its own.
    EXPECT_EQ(FromAnsi("a\x81\x40" "b"), "a\xE4\xB8\x82" "b");
    EXPECT_EQ(ToAnsi("a\xE4\xB8\x82" "b"), "a\x81\x40" "b");
    // ASCII is passed over several bytes at a time: a character at any
    // place within or after those words is still converted.
    for (std::size_t before = 0; before <= 17; ++before) {
        const std::string pad(before, 'x');
        EXPECT_EQ(FromAnsi(pad + "\xD6\xD0" + pad), pad + "\xE4\xB8\xAD" + pad) << before;
        EXPECT_EQ(ToAnsi(pad + "\xE4\xB8\xAD" + pad), pad + "\xD6\xD0" + pad) << before;
    }
}

TEST(AnsiCodePage, WhatGbkCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(ToAnsi("a\xF0\x9F\x98\x80" "b"), "a?b");          // an emoji
    EXPECT_EQ(ToAnsi("a\xE0\xB8\x81" "b"), "a?b");               // a Thai letter
    EXPECT_EQ(ToAnsi("a\xFF" "b\xE4\xB8" "c"), "a?b?c");          // broken UTF-8 swallows nothing after it
    EXPECT_EQ(ToAnsi("x\xE4\xB8"), "x?");                        // cut short at the end
    EXPECT_EQ(FromAnsi("a\xFF" "b\xD6"), "a?b?");                 // bytes GBK does not define
}

// Bytes cut where AnsiSeam says, each part converted by itself, read as
// the whole does, and no more than one byte waits for the next part: every
// string of four bytes of ASCII, trail and lead bytes and the bytes GBK
// never uses, cut at each place.
TEST(AnsiCodePage, BytesCutAtTheSeamReadAsTheWholeDoes) {
    const char kinds[] = {'\n', ' ', '@', 'a', '\x7F', '\x80', '\x81', '\xA1', '\xD0', '\xD6', '\xFE', '\xFF'};
    constexpr int kKinds = sizeof kinds;
    int wrong = 0;
    std::string firstWrong;
    for (int code = 0; code < kKinds * kKinds * kKinds * kKinds; ++code) {
        std::string text;
        for (int rest = code, k = 0; k < 4; ++k, rest /= kKinds) text += kinds[rest % kKinds];
        const std::string whole = FromAnsi(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::size_t seam = AnsiSeam(std::string_view(text).substr(0, cut));
            if (seam <= cut && seam + 1 >= cut && FromAnsi(text.substr(0, seam)) + FromAnsi(text.substr(seam)) == whole)
                continue;
            if (wrong++ == 0) firstWrong = text + " cut at " + std::to_string(cut);
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
}

TEST(AnsiCodePage, DeviceNameIsCutOnACharacterBoundaryAndPadded) {
    struct Case {
        std::string utf8;
        std::size_t width;
        std::string expected;
    };
    const Case cases[] = {
        {kChineseUtf8, 7, "\xD6\xD0\xCE\xC4\xC3\xFB "},  // 3 characters, then a blank
        {kChineseUtf8, 8, kChineseGbk},
        {"KTV1", 7, "KTV1   "},
        {"Karaoke Night", 7, "Karaoke"},
        {"ab\xE4\xB8\xAD\xE6\x96\x87", 5, "ab\xD6\xD0 "},
        {"a\xE2\x82\xAC" "b", 3, "a\x80" "b"},
        {"", 7, "       "},
        {kChineseUtf8, 1, " "},
    };
    for (const auto& c : cases) {
        const std::string name = ToDeviceName(c.utf8, c.width);
        EXPECT_EQ(name.size(), c.width);
        EXPECT_EQ(name, c.expected) << c.utf8 << " width " << c.width;
    }
}

}  // namespace
}  // namespace qv8
