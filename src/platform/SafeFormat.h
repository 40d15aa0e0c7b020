#pragma once

#include <QString>

#include <span>
#include <variant>

namespace qv8 {

// One argument of SafeFormat: an integer or a real.
using TFormatArg = std::variant<long long, double>;

// Formats a stored pattern with the classic conversions, for patterns that
// come from stored layouts and are applied while painting: it never throws.
// A conversion is "%" [index ":"] ["-"] [width] ["." precision] type, with
// d, u, x and X for an integer argument and f, e, g and n for a real one;
// "%%" is a percent sign. Every other "%" sequence, a conversion whose type
// does not fit its argument, and one without an argument left is copied as
// it stands. Widths and precisions above 64 are taken as 64. Reals use '.'
// as decimal separator (and ',' between thousands for n), whatever the
// locale.
QString SafeFormat(const QString& pattern, std::span<const TFormatArg> args);

inline QString SafeFormat(const QString& pattern, long long value) {
    const TFormatArg args[] = {value};
    return SafeFormat(pattern, args);
}
inline QString SafeFormat(const QString& pattern, double value) {
    const TFormatArg args[] = {value};
    return SafeFormat(pattern, args);
}
inline QString SafeFormat(const QString& pattern, long long first, long long second) {
    const TFormatArg args[] = {first, second};
    return SafeFormat(pattern, args);
}

}  // namespace qv8
