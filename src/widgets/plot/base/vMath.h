#pragma once

#include <QPoint>

#include <span>

#include "qv8/platform/Rect.h"

namespace qv8::plot {

// Numeric routines of the plot: logarithm and power for logarithmic axes,
// interpolation for drawing interpolated traces, and the intersection tests
// of hit testing.

double Log10(double x);
// Defined for base > 0.
double Power(double base, double exponent);

// The interpolation routines take arrays indexed from 1 (element 0 is never
// read), as the classic numeric recipes do, and n points. They check n and
// the arrays' lengths and raise instead of reading past an array: n must be
// at least 2 (1 for the polynomial and rational forms) and every array must
// hold n + 1 elements.

// The second derivatives of the cubic spline through the points, with the
// slopes of the first and last chords as end conditions; y2 gets n + 1
// elements.
void SplineSecondDerivatives(std::span<const double> x, std::span<const double> y, int n, std::span<double> y2);
// Raises "Splint Error - xa's must be distinct" on equal abscissae around x.
double SplineInterpolate(std::span<const double> xa, std::span<const double> ya, std::span<const double> y2a,
                         double x, int n);

struct TvInterpolation {
    double Y = 0;
    double DY = 0;  // the error estimate
};

// Neville's polynomial through the n points; raises "Polynomial
// Interpolation Error - Pause in Routine Data" on equal abscissae.
TvInterpolation PolynomialInterpolate(std::span<const double> xa, std::span<const double> ya, int n, double x);
// The diagonal rational function through the n points; raises "Rational
// Interpolation Error - Pause in Routine Data" at a pole.
TvInterpolation RationalInterpolate(std::span<const double> xa, std::span<const double> ya, int n, double x);

struct TvLine {
    double Slope = 0;
    double Intercept = 0;
};

// The line through two points; a vertical line has the slope 1e30.
TvLine LineThroughPoints(QPoint p1, QPoint p2);
// Compares only where the lines cross along X: parallel lines never meet.
bool SegmentsIntersect(QPoint a1, QPoint a2, QPoint b1, QPoint b2);
bool SegmentIntersectsRect(QPoint p1, QPoint p2, const TRect& rect);

}  // namespace qv8::plot
