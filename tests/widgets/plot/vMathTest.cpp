/*
 * Checks the numeric helpers behind the plots: logarithm and power, spline, polynomial and
 * rational interpolation, and line intersections. The interpolation routines count their points
 * from 1, so each array has an unused element at index 0 and must be one longer than the count
 * passed in. A spline is used in two steps: the second derivatives are computed once into an
 * array, which then goes into each interpolation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ErrorOf.h"
#include "qv8/widgets/plot/base/vMath.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;

TEST(vMathTest, LogarithmAndPower) {
    EXPECT_NEAR(Log10(1000), 3, 1e-12);
    EXPECT_NEAR(Power(10, 2), 100, 1e-9);
}

TEST(vMathTest, SplineThroughCollinearPointsIsLinear) {
    // The points are (1, 3), (2, 5) and (4, 9), all on y = 2x + 1. A straight line has no
    // curvature, so the second derivatives are 0 and x = 3 gives 7.
    const std::vector<double> x{0, 1, 2, 4};
    const std::vector<double> y{0, 3, 5, 9};
    std::vector<double> y2(4);
    SplineSecondDerivatives(x, y, 3, y2);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(y2[static_cast<std::size_t>(i)], 0, 1e-12);
    EXPECT_NEAR(SplineInterpolate(x, y, y2, 3, 3), 7, 1e-12);
}

TEST(vMathTest, SplinePassesThroughItsPoints) {
    const std::vector<double> x{0, 0, 1, 2, 3};
    const std::vector<double> y{0, 1, 4, 2, 5};
    std::vector<double> y2(5);
    SplineSecondDerivatives(x, y, 4, y2);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(SplineInterpolate(x, y, y2, x[static_cast<std::size_t>(i)], 4), y[static_cast<std::size_t>(i)], 1e-12);
}

TEST(vMathTest, ErrorsOfTheInterpolations) {
    // The 2 appears twice among the points 1 to 4, and the polynomial method divides by
    // differences between x values.
    const std::vector<double> x{0, 1, 2, 2, 3};
    const std::vector<double> y{0, 1, 2, 3, 4};
    const std::vector<double> y2(5);
    // Points 1 and 2 share the same x, which leaves the spline an interval of width 0 to divide
    // by.
    const std::vector<double> equal{0, 1, 1, 2};
    EXPECT_EQ(ErrorOf([&] { SplineInterpolate(equal, y, y2, 0.5, 3); }), "Splint Error - xa's must be distinct");
    EXPECT_EQ(ErrorOf([&] { PolynomialInterpolate(x, y, 4, 1.5); }),
              "Polynomial Interpolation Error - Pause in Routine Data");
}

TEST(vMathTest, CountsAndLengthsAreCheckedBeforeAnyRead) {
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{0, 1, 2};
    std::vector<double> y2(3);
    // Three elements hold two points at most, as index 0 is unused, so a count of 3 would read
    // past the end.
    EXPECT_FALSE(ErrorOf([&] { SplineSecondDerivatives(x, y, 3, y2); }).isEmpty());
    // One point is too few for a spline, although the arrays are long enough.
    EXPECT_FALSE(ErrorOf([&] { SplineSecondDerivatives(x, y, 1, y2); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { SplineInterpolate(x, y, y2, 1, 5); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { PolynomialInterpolate(x, y, 3, 1); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { RationalInterpolate(x, y, 0, 1); }).isEmpty());
}

TEST(vMathTest, PolynomialAndRationalInterpolation) {
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{0, 1, 4, 9};  // x squared
    // Three points fix a parabola, so the result is 2.5 * 2.5 = 6.25 up to rounding.
    EXPECT_NEAR(PolynomialInterpolate(x, y, 3, 2.5).Y, 6.25, 1e-12);
    // At a given point the stored value comes back unchanged with an error estimate of 0, so exact
    // comparison is fine here.
    const TvInterpolation exact = RationalInterpolate(x, y, 3, 2);
    EXPECT_EQ(exact.Y, 4);
    EXPECT_EQ(exact.DY, 0);
    const std::vector<double> rx{0, 1, 2, 4};
    const std::vector<double> ry{0, 1.0 / 2, 1.0 / 3, 1.0 / 5};  // 1 / (1 + x)
    // 1 / (1 + 3) = 0.25, between the given points at 2 and 4.
    EXPECT_NEAR(RationalInterpolate(rx, ry, 3, 3).Y, 0.25, 1e-9);
}

TEST(vMathTest, LinesAndIntersections) {
    // A vertical line has no finite slope; 1e30 stands for it in place of a division by zero.
    EXPECT_EQ(LineThroughPoints({2, 0}, {2, 5}).Slope, 1e30);
    // Slope (5 - 1) / (2 - 0) = 2, and the line meets x = 0 at 1.
    const TvLine line = LineThroughPoints({0, 1}, {2, 5});
    EXPECT_EQ(line.Slope, 2);
    EXPECT_EQ(line.Intercept, 1);
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    // Both segments have slope 1 and lie 5 apart, so they never meet.
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {10, 10}, {0, 5}, {10, 15}));
    // The segment lies wholly inside and crosses no edge, yet it counts.
    EXPECT_TRUE(SegmentIntersectsRect({12, 12}, {14, 13}, {10, 10, 20, 20}));
    // Only where the lines cross along X counts.
    EXPECT_FALSE(SegmentIntersectsRect({30, 0}, {40, 30}, {10, 10, 20, 20}));
}

}  // namespace
}  // namespace qv8::plot
