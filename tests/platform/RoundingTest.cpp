#include <gtest/gtest.h>

#include <limits>

#include "qv8/platform/Rounding.h"

namespace qv8 {
namespace {

TEST(Rounding, RoundTakesHalvesToTheEvenNeighbour) {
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
    EXPECT_EQ(Mod(-7, 2), -1);
}

TEST(Rounding, ValuesBeyondIntAreClampedNotUndefined) {
    EXPECT_EQ(Round(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(Trunc(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Rounding, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(8, 96, 72), 11);    // 10.67
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    EXPECT_EQ(MulDiv(-11, 72, 96), -8);  // -8.25
    EXPECT_EQ(MulDiv(3, 1, 2), 2);       // 1.5
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1 << 30, 4, 4), 1 << 30);  // the product does not overflow
    EXPECT_EQ(MulDiv(1 << 30, 4, 2), -1);       // the result would
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
}

}  // namespace
}  // namespace qv8
