/*
 * Supplies the plot's logarithm and power, three ways of interpolating through points, and line
 * and segment tests on integer points. A cubic spline takes two steps: SplineSecondDerivatives
 * fills a table once, and SplineInterpolate then reads it for any number of x values. The
 * polynomial and rational forms need no preparation; each fills the columns c and d and lets
 * Tableau add up the corrections. The segment tests build on LineThroughPoints, and the rectangle
 * test runs the segment test on each edge. Nothing is kept between calls.
 */
#include "qv8/widgets/plot/base/vMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "qv8/platform/Exception.h"
#include "qv8/platform/Rounding.h"

namespace qv8::plot {
namespace {

// The minimum is 1 or 2 in the calls here, so a zero or negative n raises before it is cast to an
// unsigned size. With n = 4 each array needs 5 elements, as element 0 is unused.
void CheckPoints(int n, int minimum, std::initializer_list<std::size_t> sizes) {
    if (n < minimum) throw Exception(QStringLiteral("Interpolation Error - %1 points are too few").arg(n));
    for (const std::size_t size : sizes)
        if (size < static_cast<std::size_t>(n) + 1)
            throw Exception(QStringLiteral("Interpolation Error - %1 points do not fit an array of %2")
                                .arg(n)
                                .arg(size));
}

// The index of the point nearest x (the first of equal distances).
int Nearest(std::span<const double> xa, int n, double x) {
    int ns = 1;
    double dif = std::fabs(x - xa[1]);
    for (int i = 2; i <= n; ++i) {
        const double dift = std::fabs(x - xa[static_cast<std::size_t>(i)]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
    }
    return ns;
}

// Neville's and Bulirsch-Stoer's tableaux share their walk; step computes
// the new c[i] and d[i] for column m.
template <typename Step>
TvInterpolation Tableau(std::span<const double> ya, int n, int ns, std::vector<double>& c, std::vector<double>& d,
                        Step step) {
    // The sum starts at the value of the nearest point, and each column adds one correction, so
    // the last one added serves as the error estimate.
    TvInterpolation result;
    result.Y = ya[static_cast<std::size_t>(ns)];
    --ns;
    for (int m = 1; m <= n - 1; ++m) {
        for (int i = 1; i <= n - m; ++i) step(m, i);
        // Picks the correction that keeps the path near the middle of the tableau. With n = 4 and
        // the nearest point 2, ns starts at 1: column 1 adds c[2], column 2 adds d[1] and lowers
        // ns to 0, and column 3 adds c[1].
        if (2 * ns < n - m) {
            result.DY = c[static_cast<std::size_t>(ns + 1)];
        } else {
            result.DY = d[static_cast<std::size_t>(ns)];
            --ns;
        }
        result.Y += result.DY;
    }
    return result;
}

}  // namespace

// Goes through the binary logarithm: for 8 this is 3 * 0.30103 = 0.90309.
double Log10(double x) { return std::log2(x) * std::log10(2.0); }

double Power(double base, double exponent) { return std::exp(exponent * std::log(base)); }

// Solves a tridiagonal system in two sweeps. The forward sweep keeps the elimination factors in y2
// and the right-hand sides in u; the backward sweep replaces the factors by the second
// derivatives. Neighbouring x values must differ, since their differences are divisors. Two points
// give u[1] = 0 and un = 0, hence y2 of 0 at both ends: a straight line.
void SplineSecondDerivatives(std::span<const double> x, std::span<const double> y, int n, std::span<double> y2) {
    CheckPoints(n, 2, {x.size(), y.size(), y2.size()});
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<double> u(at(n) + 1, 0.0);
    const double yp1 = (y[2] - y[1]) / (x[2] - x[1]);
    const double ypn = (y[at(n)] - y[at(n - 1)]) / (x[at(n)] - x[at(n - 1)]);
    // A slope above 0.99e30 counts as infinite and selects the natural end, where the second
    // derivative is zero.
    if (yp1 > 0.99e30) {
        y2[1] = u[1] = 0.0;
    } else {
        y2[1] = -0.5;
        u[1] = (3.0 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
    }
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (x[at(i)] - x[at(i - 1)]) / (x[at(i + 1)] - x[at(i - 1)]);
        const double p = sig * y2[at(i - 1)] + 2.0;
        y2[at(i)] = (sig - 1.0) / p;
        u[at(i)] = (6.0 *
                        ((y[at(i + 1)] - y[at(i)]) / (x[at(i + 1)] - x[at(i)]) -
                         (y[at(i)] - y[at(i - 1)]) / (x[at(i)] - x[at(i - 1)])) /
                        (x[at(i + 1)] - x[at(i - 1)]) -
                    sig * u[at(i - 1)]) /
                   p;
    }
    double qn = 0.0;
    double un = 0.0;
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3.0 / (x[at(n)] - x[at(n - 1)])) * (ypn - (y[at(n)] - y[at(n - 1)]) / (x[at(n)] - x[at(n - 1)]));
    }
    y2[at(n)] = (un - qn * u[at(n - 1)]) / (qn * y2[at(n - 1)] + 1.0);
    // Runs downwards because each value needs the finished one after it.
    for (int k = n - 1; k >= 1; --k) y2[at(k)] = y2[at(k)] * y2[at(k + 1)] + u[at(k)];
}

double SplineInterpolate(std::span<const double> xa, std::span<const double> ya, std::span<const double> y2a,
                         double x, int n) {
    CheckPoints(n, 2, {xa.size(), ya.size(), y2a.size()});
    int klo = 1;
    int khi = n;
    // Bisection needs xa in ascending order and stops when klo and khi are neighbours. An x
    // outside the points ends in the first or last interval, whose cubic is then extended.
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (xa[static_cast<std::size_t>(k)] > x)
            khi = k;
        else
            klo = k;
    }
    const auto lo = static_cast<std::size_t>(klo);
    const auto hi = static_cast<std::size_t>(khi);
    const double h = xa[hi] - xa[lo];
    if (h == 0.0) throw Exception(QStringLiteral("Splint Error - xa's must be distinct"));
    // The weights a and b add up to 1. At x = xa[lo] they are 1 and 0, the cubic terms vanish and
    // the result is exactly ya[lo].
    const double a = (xa[hi] - x) / h;
    const double b = (x - xa[lo]) / h;
    return a * ya[lo] + b * ya[hi] + ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * (h * h) / 6.0;
}

// For the points (1, 10) and (2, 20) at x = 1.5, the tie picks point 1, so Y starts at 10. The
// single step has w = 10 and a denominator of -1, which gives c[1] = 5 and Y = 15.
TvInterpolation PolynomialInterpolate(std::span<const double> xa, std::span<const double> ya, int n, double x) {
    CheckPoints(n, 1, {xa.size(), ya.size()});
    std::vector<double> c(ya.begin(), ya.begin() + n + 1);
    std::vector<double> d = c;
    return Tableau(ya, n, Nearest(xa, n, x), c, d, [&](int m, int i) {
        const auto at = [](int k) { return static_cast<std::size_t>(k); };
        const double ho = xa[at(i)] - x;
        const double hp = xa[at(i + m)] - x;
        const double w = c[at(i + 1)] - d[at(i)];
        double den = ho - hp;
        if (den == 0.0) throw Exception(QStringLiteral("Polynomial Interpolation Error - Pause in Routine Data"));
        den = w / den;
        d[at(i)] = hp * den;
        c[at(i)] = ho * den;
    });
}

TvInterpolation RationalInterpolate(std::span<const double> xa, std::span<const double> ya, int n, double x) {
    CheckPoints(n, 1, {xa.size(), ya.size()});
    // An x equal to an abscissa is answered at once, because the step below divides by the
    // distance from x to a point.
    for (int i = 1; i <= n; ++i)
        if (xa[static_cast<std::size_t>(i)] == x) return {ya[static_cast<std::size_t>(i)], 0.0};
    std::vector<double> c(ya.begin(), ya.begin() + n + 1);
    std::vector<double> d(c.size());
    // The tiny offset makes d differ from zero where a y value is zero; beside values of ordinary
    // size it is lost in rounding.
    for (std::size_t i = 1; i < d.size(); ++i) d[i] = c[i] + 1e-25;
    return Tableau(ya, n, Nearest(xa, n, x), c, d, [&](int m, int i) {
        const auto at = [](int k) { return static_cast<std::size_t>(k); };
        const double w = c[at(i + 1)] - d[at(i)];
        const double h = xa[at(i + m)] - x;
        const double t = (xa[at(i)] - x) * d[at(i)] / h;
        double dd = t - c[at(i + 1)];
        if (dd == 0.0) throw Exception(QStringLiteral("Rational Interpolation Error - Pause in Routine Data"));
        dd = w / dd;
        d[at(i)] = c[at(i + 1)] * dd;
        c[at(i)] = t * dd;
    });
}

TvLine LineThroughPoints(QPoint p1, QPoint p2) {
    TvLine line;
    if (p1.x() == p2.x())
        line.Slope = 1e30;
    else
        line.Slope = static_cast<double>(p2.y() - p1.y()) / static_cast<double>(p2.x() - p1.x());
    line.Intercept = p1.y() - p1.x() * line.Slope;
    return line;
}

bool SegmentsIntersect(QPoint a1, QPoint a2, QPoint b1, QPoint b2) {
    const TvLine a = LineThroughPoints(a1, a2);
    const TvLine b = LineThroughPoints(b1, b2);
    // Equal slopes would divide by zero below. Two vertical lines both have the slope 1e30 and so
    // end here as well.
    if (a.Slope == b.Slope) return false;
    // The diagonals (0,0)-(10,10) and (0,10)-(10,0) have slopes 1 and -1 and intercepts 0 and 10,
    // so they cross at x = 10 / 2 = 5. The crossing is rounded to a whole coordinate before the
    // range tests.
    const int x = Round((b.Intercept - a.Intercept) / (a.Slope - b.Slope));
    const auto within = [x](QPoint p, QPoint q) { return x >= std::min(p.x(), q.x()) && x <= std::max(p.x(), q.x()); };
    return within(a1, a2) && within(b1, b2);
}

bool SegmentIntersectsRect(QPoint p1, QPoint p2, const TRect& r) {
    if (SegmentsIntersect(p1, p2, {r.Left, r.Bottom}, {r.Left, r.Top})) return true;
    if (SegmentsIntersect(p1, p2, {r.Right, r.Top}, {r.Left, r.Top})) return true;
    if (SegmentsIntersect(p1, p2, {r.Right, r.Bottom}, {r.Right, r.Top})) return true;
    if (SegmentsIntersect(p1, p2, {r.Left, r.Bottom}, {r.Right, r.Bottom})) return true;
    const auto inside = [&r](QPoint p) {
        return p.x() >= r.Left && p.x() <= r.Right && p.y() >= r.Top && p.y() <= r.Bottom;
    };
    // A segment wholly inside crosses no edge, so the end points are tested too; points on the
    // border count as inside.
    return inside(p1) || inside(p2);
}

}  // namespace qv8::plot
