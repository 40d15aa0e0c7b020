/*
 * Runs tables of numbers through the conversions to int, the integer division helpers and the
 * float classification. Two rounding rules live side by side: Round takes an exact half to the
 * even neighbour, MulDiv takes it away from zero, so one cannot stand in for the other. Failure
 * values differ too: NaN converts to 0, while MulDiv reports with -1.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "qv8/platform/FloatClass.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {
namespace {

TEST(Rounding, RoundTakesHalvesToTheEvenNeighbour) {
    // These halves are exact in binary, so they are true ties: 2.5 goes down to 2 and 3.5 up to 4.
    // 2.4999 and 2.5001 show that only the tie itself looks at evenness.
    const struct {
        double value;
        int expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Rounding, TruncAndDivGoTowardZero) {
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Div(7, 2), 3);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    // The remainder takes the dividend's sign, so that -3 * 2 + -1 gives back -7.
    EXPECT_EQ(Mod(-7, 2), -1);
}

// Infinities are held like any value beyond the int range; NaN gives 0.
TEST(Rounding, ValuesBeyondIntAreClampedNotUndefined) {
    using limits = std::numeric_limits<double>;
    // C++ leaves the conversion of a double outside the int range undefined, so the bounds have to
    // be applied before the cast.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {1e12, kMax}, {-1e12, kMin}, {limits::infinity(), kMax}, {-limits::infinity(), kMin},
        {limits::quiet_NaN(), 0}, {-limits::quiet_NaN(), 0}, {limits::signaling_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Round(c.value), c.expected);
        EXPECT_EQ(Trunc(c.value), c.expected);
    }
}

// Finite numbers and NaN told apart by their bits, at the edges of each
// class: the largest and smallest magnitudes, both zeros, both infinities,
// and NaNs of either sign, quiet and signalling.
TEST(Rounding, FloatClassTellsFiniteNumbersAndNaNByTheirBits) {
    using limits = std::numeric_limits<double>;
    const struct {
        double value;
        // Not the opposite of notANumber: an infinity is neither.
        bool finite;
        bool notANumber;
    } cases[] = {{0.0, true, false},
                 {-0.0, true, false},
                 {limits::denorm_min(), true, false},
                 {-limits::max(), true, false},
                 {limits::max(), true, false},
                 {limits::infinity(), false, false},
                 {-limits::infinity(), false, false},
                 {limits::quiet_NaN(), false, true},
                 {-limits::quiet_NaN(), false, true},
                 {limits::signaling_NaN(), false, true},
                 {std::bit_cast<double>(std::uint64_t{0x7FF0'0000'0000'0001}), false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsFiniteNumber(c.value), c.finite) << c.value;
        EXPECT_EQ(IsNotANumber(c.value), c.notANumber) << c.value;
    }
    using floats = std::numeric_limits<float>;
    EXPECT_TRUE(IsFiniteNumber(floats::max()));
    EXPECT_TRUE(IsFiniteNumber(-floats::denorm_min()));
    EXPECT_FALSE(IsFiniteNumber(-floats::infinity()));
    EXPECT_FALSE(IsFiniteNumber(floats::quiet_NaN()));
}

TEST(Rounding, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(8, 96, 72), 11);    // 10.67
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    EXPECT_EQ(MulDiv(-11, 72, 96), -8);  // -8.25
    EXPECT_EQ(MulDiv(3, 1, 2), 2);       // 1.5
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    // 2^30 * 4 is 2^32 and needs a wider intermediate, yet the quotient fits. Divided by 2 it is
    // 2^31, one more than an int holds, which gives -1.
    EXPECT_EQ(MulDiv(1 << 30, 4, 4), 1 << 30);  // the product does not overflow
    EXPECT_EQ(MulDiv(1 << 30, 4, 2), -1);       // the result would
    // A zero divisor gives the same -1 as overflow, and a true quotient can be -1 as well.
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
}

}  // namespace
}  // namespace qv8
