#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace qv8 {

// The number of points of the fixed frequency grid every response is
// computed on.
inline constexpr int kResponsePoints = 4096;

// A magnitude response in dB on the frequency grid. Copies share one set of
// points until one of them is written: most of the calculators' 441 slots
// stay flat all session, and sharing spares each of them 32 KB of memory
// touched at start-up. Reading never copies; the writers ask for the points
// explicitly. The sharing is not synchronised: a curve and its copies belong
// to one thread.
class ResponseCurve {
public:
    using Points = std::array<double, kResponsePoints>;
    using value_type = double;
    using const_iterator = Points::const_iterator;
    using iterator = const_iterator;

    // Every point 0 dB.
    ResponseCurve();

    const double* data() const { return FPoints->data(); }
    double operator[](std::size_t i) const { return (*FPoints)[i]; }
    const_iterator begin() const { return FPoints->cbegin(); }
    const_iterator end() const { return FPoints->cend(); }
    static constexpr std::size_t size() { return kResponsePoints; }

    // The points to change in place, made this curve's own first.
    double* MutableData();
    // The points to write every one of, made this curve's own without
    // copying what the shared ones held.
    double* OverwriteData();
    void fill(double value) { std::fill_n(OverwriteData(), kResponsePoints, value); }

    friend bool operator==(const ResponseCurve& a, const ResponseCurve& b) { return *a.FPoints == *b.FPoints; }

private:
    bool Shared() const { return FPoints.use_count() > 1; }

    std::shared_ptr<Points> FPoints;
};

}  // namespace qv8
