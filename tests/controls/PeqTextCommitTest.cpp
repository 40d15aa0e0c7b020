/*
 * Checks how text typed for a frequency, a gain or a Q becomes a control position. Each parser
 * returns an integer step, or nothing if the text is refused. Numbers outside the range are moved
 * to its nearest end instead of being refused. Tables of typed texts drive the parameterised
 * tests, and separate tests cover rounding and the rules under which a comma is refused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "controls/PeqTextCommit.h"

namespace qv8 {
namespace {

// An empty Result means that the text must be refused, which is different from a valid position of
// 0.
struct TypedCase {
    std::string Text;
    std::optional<int> Result;
};

// GoogleTest finds this overload through the namespace of TypedCase and uses it to show the typed
// text when a case fails.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

// The typed text spelled as a test name: "-2.3DB" is Minus2Dot3DB, and a
// text too long to read is named by its start and its length.
std::string TypedName(const ::testing::TestParamInfo<TypedCase>& info) {
    // GoogleTest requires names that are not empty, are unique within the table and hold only
    // letters, digits and underscores. The 400 nines become "9999_400Characters". Two texts that
    // differ just in characters mapped to "Other" would collide.
    const std::string& text = info.param.Text;
    if (text.empty()) return "Empty";
    if (text.size() > 16) return text.substr(0, 4) + "_" + std::to_string(text.size()) + "Characters";
    std::string name;
    for (const char c : text) {
        // The cast is needed because isalnum has undefined behaviour for negative values, which a
        // plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (c == '.') name += "Dot";
        else if (c == ',') name += "Comma";
        else if (c == '-') name += "Minus";
        else name += "Other";
    }
    return name;
}

class TypedFrequency : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedFrequency, GivesTheStepIndexOrNothing) {
    EXPECT_EQ(CommitFrequencyText(GetParam().Text), GetParam().Result);
}

// There are 30 steps to the octave with 1000 Hz at 170, rounded to the nearest: 2.5 kHz is 170 +
// 30 x log2(2.5) = 209.66, so 210. The ends are 0 and 300. A comma drops the digits after it but
// keeps the k, so "1,5k" reads as 1 kHz. Zero is refused in every spelling, as it has no place on
// a logarithmic scale.
INSTANTIATE_TEST_SUITE_P(Table, TypedFrequency,
                         ::testing::Values(TypedCase{"1k", 170}, TypedCase{"1kHz", 170}, TypedCase{"1000", 170},
                                           TypedCase{"1000hz", 170}, TypedCase{"100", 70},
                                           TypedCase{"2.5kHz", 210}, TypedCase{"1012", 171}, TypedCase{"5", 0},
                                           TypedCase{"20000", 300}, TypedCase{"999999999999", 300},
                                           TypedCase{std::string(400, '9'), 300}, TypedCase{"1,5k", 170},
                                           TypedCase{"abc", std::nullopt}, TypedCase{"1.2.3", std::nullopt},
                                           TypedCase{"0", std::nullopt}, TypedCase{"1K5", std::nullopt},
                                           TypedCase{"0.0", std::nullopt}, TypedCase{"00", std::nullopt},
                                           TypedCase{",5", std::nullopt}, TypedCase{"", std::nullopt},
                                           TypedCase{".", std::nullopt}, TypedCase{"Hz", std::nullopt},
                                           TypedCase{"-5", std::nullopt}),
                         TypedName);

TEST(TypedFrequency, AFractionOfExactlyHalfAStepStaysDown) {
    // 1000 x 2^(0.5/30) lies half a step above 1 kHz.
    EXPECT_EQ(CommitFrequencyText("1011.619"), 170);
    // This is 30 x log2(1.0117) = 0.503 steps above 1 kHz, just past the half, so it rounds up.
    EXPECT_EQ(CommitFrequencyText("1011.7"), 171);
}

// With the rule set to false a comma makes the whole text invalid, where the default rules would
// use the part before it. A point works as usual: 1.5 kHz is 170 + 17.55, rounded to 188.
TEST(TypedFrequency, TheSinglePrecisionPanelRefusesAComma) {
    EXPECT_EQ(CommitFrequencyText("1,5", TPeqTextRules{false}), std::nullopt);
    EXPECT_EQ(CommitFrequencyText("1.5k", TPeqTextRules{false}), 188);
}

class TypedGain : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedGain, GivesTenthsOfADecibelOrNothing) { EXPECT_EQ(CommitGainText(GetParam().Text), GetParam().Result); }

// Tenths are cut off, not rounded, so 3.45 gives 34. The range ends at 12 dB either way, so -20
// gives -120. A number may start with a point but not end with one, and the unit is accepted in
// either case.
INSTANTIATE_TEST_SUITE_P(Table, TypedGain,
                         ::testing::Values(TypedCase{"3.45dB", 34}, TypedCase{"-20", -120}, TypedCase{"1,5", 10},
                                           TypedCase{"5", 50}, TypedCase{"-.5", -5}, TypedCase{"2.3", 23},
                                           TypedCase{"-2.3DB", -23}, TypedCase{"12.05", 120},
                                           TypedCase{"12.5", 120}, TypedCase{"0.3", 3}, TypedCase{"1.", std::nullopt},
                                           TypedCase{"--", std::nullopt}, TypedCase{"-", std::nullopt},
                                           TypedCase{"1.2.3", std::nullopt}, TypedCase{"3x", std::nullopt},
                                           TypedCase{"", std::nullopt}, TypedCase{"dB", std::nullopt}),
                         TypedName);

// The second argument is the number of steps per decibel. With 2, the gain 3.7 gives 7.4 and so 7,
// and -3.7 gives -7 rather than -8. The 12 dB limit becomes 24 steps.
TEST(TypedGain, HalfDecibelStepsTruncateTowardZero) {
    const TPeqTextRules noComma{false};
    EXPECT_EQ(CommitGainText("3.2", 2, noComma), 6);
    EXPECT_EQ(CommitGainText("3.7", 2, noComma), 7);
    EXPECT_EQ(CommitGainText("-3.7", 2, noComma), -7);
    EXPECT_EQ(CommitGainText("30", 2, noComma), 24);
    EXPECT_EQ(CommitGainText("1,5", 2, noComma), std::nullopt);
}

class TypedQ : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedQ, GivesTheQPositionOrNothing) { EXPECT_EQ(CommitQText(GetParam().Text), GetParam().Result); }

// Position 16 stands for a Q of 1, and the range ends at 0 and 100. The spelling of zero matters:
// "0" is refused, while "0.0" is taken as a number below the range and gives 0.
INSTANTIATE_TEST_SUITE_P(Table, TypedQ,
                         ::testing::Values(TypedCase{"1", 16}, TypedCase{"1.3", 21}, TypedCase{"200", 100},
                                           TypedCase{"0.1", 0}, TypedCase{"0.0", 0}, TypedCase{"1,5", 16},
                                           TypedCase{"0", std::nullopt}, TypedCase{".", std::nullopt},
                                           TypedCase{"", std::nullopt}, TypedCase{"1.0.0", std::nullopt},
                                           TypedCase{"-1", std::nullopt}),
                         TypedName);

// Here "0.0" gives the same position as under the default rules, but "1,5" is refused instead of
// being read as 1.
TEST(TypedQ, ZeroOnTheSinglePrecisionPanelTakesTheLowerLimit) {
    EXPECT_EQ(CommitQText("0.0", TPeqTextRules{false}), 0);
    EXPECT_EQ(CommitQText("1,5", TPeqTextRules{false}), std::nullopt);
}

}  // namespace
}  // namespace qv8
