#include "controls/PeqTextCommit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "protocol/Scales.h"

namespace qv8 {

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::size_t CountOf(std::string_view text, char c) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), c)); }

// Each unit that occurs anywhere in the text removes as many characters from
// its end as the unit has: the panels always did it so, so "1K5" loses its
// "5", not its "K", and stays invalid.
void RemoveUnits(std::string& text, std::initializer_list<std::string_view> units) {
    for (std::string_view unit : units)
        if (Contains(text, unit)) text.resize(text.size() >= unit.size() ? text.size() - unit.size() : 0);
}

bool OnlyCharacters(std::string_view text, std::string_view allowed) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos;
    });
}

// The plain decimal read: an optional "-", digits, an optional "." and
// digits; it stops at the first character that cannot continue the number.
// No digits read as 0; a value beyond the double range reads as infinity.
double ReadLeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string number;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::string fraction;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') fraction += text[i++];
        if (!fraction.empty()) number += "." + fraction;
    }
    if (number.empty()) return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

std::string_view DecimalCharacters(TPeqTextRules rules) { return rules.AllowComma ? ".," : "."; }

}  // namespace

std::optional<int> CommitFrequencyText(std::string_view typed, TPeqTextRules rules) {
    std::string text(typed);
    RemoveUnits(text, {"HZ", "Hz", "hZ", "hz"});
    bool kilohertz = false;
    for (std::string_view unit : {"k", "K"}) {
        if (Contains(text, unit)) {
            RemoveUnits(text, {unit});
            kilohertz = true;
        }
    }
    if (text.empty() || text == "." || text == "0") return std::nullopt;
    if (!OnlyCharacters(text, DecimalCharacters(rules)) || CountOf(text, '.') > 1) return std::nullopt;

    double hz = ReadLeadingDecimal(text);
    if (kilohertz) hz *= 1000.0;
    // A value of zero has no logarithm: it is refused like "0" itself.
    if (!(hz > 0.0)) return std::nullopt;
    const double steps = std::log(hz * 0.001) / std::log(kFreqRatio) + kFreqIndex1kHz;
    if (steps >= kFreqIndexMax) return kFreqIndexMax;
    if (steps <= 0.0) return 0;
    const int whole = static_cast<int>(steps);
    return steps - whole > 0.5 ? whole + 1 : whole;
}

std::optional<int> CommitGainText(std::string_view typed, int stepsPerDb, TPeqTextRules rules) {
    std::string text(typed);
    RemoveUnits(text, {"DB", "Db", "dB", "db"});
    if (text.empty() || text == "-" || text == ".") return std::nullopt;
    const std::string allowed = std::string(DecimalCharacters(rules)) + "-";
    if (!OnlyCharacters(text, allowed)) return std::nullopt;
    if (CountOf(text, '.') > 1 || CountOf(text, '-') > 1 || text.back() == '.') return std::nullopt;

    // One decimal stays.
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.resize(std::min(text.size(), point + 2));

    double db = ReadLeadingDecimal(text);
    if (db < -12.0)
        db = -12.0;
    else if (db > 12.0)
        db = 12.0;
    return static_cast<int>(std::trunc(static_cast<float>(db * stepsPerDb)));
}

std::optional<int> CommitQText(std::string_view text, TPeqTextRules rules) {
    if (text.empty() || text == "." || text == "0") return std::nullopt;
    if (!OnlyCharacters(text, DecimalCharacters(rules)) || CountOf(text, '.') > 1) return std::nullopt;
    double q = ReadLeadingDecimal(text);
    if (q > 128.0) q = 128.0;
    if (q <= 0.4) q = 0.4;
    return std::clamp(QToQPosition(q), 0, kQPositionMax);
}

}  // namespace qv8
