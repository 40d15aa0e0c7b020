#pragma once

#include <bit>
#include <cstdint>

namespace qv8 {

// Whether a value is a finite number, or not a number at all, read from its
// bits. Unlike std::isfinite, std::isnan and comparisons of a value with
// itself, these hold in code compiled with -ffast-math, -Ofast or
// -ffinite-math-only, which let the compiler take every value for a finite
// number: the libraries' headers are compiled with the flags of the program
// that includes them, and where an inline function is compiled both there
// and in a library, the linker keeps one of the two for both.
constexpr bool IsFiniteNumber(double value) {
    constexpr std::uint64_t kExponent = 0x7FF0'0000'0000'0000;
    return (std::bit_cast<std::uint64_t>(value) & kExponent) != kExponent;
}

constexpr bool IsFiniteNumber(float value) {
    constexpr std::uint32_t kExponent = 0x7F80'0000;
    return (std::bit_cast<std::uint32_t>(value) & kExponent) != kExponent;
}

constexpr bool IsNotANumber(double value) {
    constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
    return (std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63)) > kInfinity;
}

}  // namespace qv8
