#pragma once

#include <limits>

namespace qv8 {

// Sums and differences that stop at the ends of the int range instead of
// overflowing: coordinates read from files or markup may lie anywhere in it.
constexpr int SaturatedAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

constexpr int SaturatedSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(difference);
}

}  // namespace qv8
