/*
 * Expands a pattern with "%" conversions against a list of typed arguments. The main loop copies
 * plain text, has each conversion parsed into a small description, and hands that to the integer
 * or the real formatter, depending on what the argument holds. Parser and formatters report
 * failure by an empty optional, and the loop then copies the source text instead. Numbers are
 * produced by std::to_chars, which ignores the locale. The padding to the field width comes last
 * and is the same for both kinds.
 */
#include "qv8/platform/SafeFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace qv8 {

namespace {

// Upper limit for width and precision; it bounds the padding and the digits, and the buffer in
// Chars relies on it.
constexpr int kMaxField = 64;

// One parsed conversion. Index and Precision are optional because leaving them out differs from
// writing 0: no Index means the next argument, no Precision means the default of the type.
struct TSpec {
    std::optional<int> Index;
    bool LeftAlign = false;
    int Width = 0;
    std::optional<int> Precision;
    char16_t Type = 0;
    qsizetype End = 0;  // index just past the conversion
};

// Reads the digits at pos; none when there are none.
std::optional<int> ReadNumber(const QString& text, qsizetype& pos) {
    // On return pos stands past the digits, or is unchanged when there were none.
    const qsizetype start = pos;
    long long value = 0;
    // isDigit also accepts the decimal digits of other scripts, for which subtracting '0' would
    // give nonsense; the second test keeps to ASCII.
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
        // Capping at each step keeps a digit run of any length from overflowing; the caller
        // applies its own, lower limit.
        value = std::min<long long>(value * 10 + (text[pos].unicode() - u'0'), 1'000'000);
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return static_cast<int>(value);
}

// Parses the conversion starting at the "%" at pos.
std::optional<TSpec> ParseSpec(const QString& text, qsizetype pos) {
    TSpec spec;
    ++pos;
    // A leading number is an index only if ":" follows, so it is read with a separate position. In
    // "%1:5d" the 1 is the index and 5 the width; in "%5d" no colon follows, pos stays put and the
    // 5 is read again as the width.
    qsizetype probe = pos;
    if (const auto number = ReadNumber(text, probe); number && probe < text.size() && text[probe] == u':') {
        spec.Index = *number;
        pos = probe + 1;
    }
    if (pos < text.size() && text[pos] == u'-') {
        spec.LeftAlign = true;
        ++pos;
    }
    if (const auto width = ReadNumber(text, pos)) spec.Width = std::min(*width, kMaxField);
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        const auto precision = ReadNumber(text, pos);
        // A point needs digits after it; "%.f" is refused as a whole.
        if (!precision) return std::nullopt;
        spec.Precision = std::min(*precision, kMaxField);
    }
    if (pos >= text.size()) return std::nullopt;
    // The type is taken unchecked. Whether it suits the argument is decided by FormatInteger and
    // FormatReal.
    spec.Type = text[pos].unicode();
    spec.End = pos + 1;
    return spec;
}

std::string Chars(double value, std::chars_format format, int precision) {
    // Large enough for the longest fixed form: a sign, 309 integer digits, the point and 64
    // decimals make 375 characters. If the conversion fails all the same, the result is empty.
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    if (result.ec != std::errc()) return {};
    return std::string(buffer.data(), result.ptr);
}

// The classic exponent form: one digit, the decimals, "E", sign, at least
// three digits.
std::string Scientific(double value, int digits) {
    // Here digits counts all significant digits, while to_chars wants those after the point, hence
    // one less. With 3 digits, 12345.678 gives "1.23e+04", returned as "1.23E+004".
    std::string text = Chars(value, std::chars_format::scientific, std::max(digits, 1) - 1);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    // Skips the "e" and the sign, which to_chars always writes, leaving only the exponent's
    // digits.
    std::string exponent = text.substr(e + 2);
    while (exponent.size() < 3) exponent.insert(exponent.begin(), '0');
    return text.substr(0, e) + 'E' + text[e + 1] + exponent;
}

std::string General(double value, int digits) {
    // Significant digits are held between 1 and 15, the number of decimal digits a double reliably
    // carries. Unlike in Scientific, the exponent is not widened: 1e20 gives "1E+20".
    const int precision = std::clamp(digits, 1, 15);
    std::string text = Chars(value, std::chars_format::general, precision);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    return text.substr(0, e) + 'E' + text.substr(e + 1);
}

std::string WithThousands(double value, int decimals) {
    std::string text = Chars(value, std::chars_format::fixed, decimals);
    const bool negative = !text.empty() && text[0] == '-';
    const auto point = text.find('.');
    const std::size_t integerEnd = point == std::string::npos ? text.size() : point;
    const std::size_t integerStart = negative ? 1 : 0;
    // Works from the right so that the places still to be visited do not shift. "-1234567.89"
    // becomes "-1234,567.89" and then "-1,234,567.89". Starting the count after the sign prevents
    // "-,123".
    for (std::size_t i = integerEnd; i > integerStart + 3; i -= 3) text.insert(i - 3, 1, ',');
    return text;
}

// Gives none for a type that is not an integer conversion, which makes the caller copy the
// conversion unchanged.
std::optional<std::string> FormatInteger(const TSpec& spec, long long value) {
    std::array<char, 80> buffer{};
    std::to_chars_result result{};
    switch (spec.Type) {
        case u'd': result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value); break;
        case u'u':
            // Unsigned and hexadecimal forms show the low 32 bits: -1 prints as 4294967295 or
            // FFFFFFFF. "d" prints the full 64-bit value.
            result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
            break;
        case u'x':
        case u'X':
            result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   static_cast<unsigned long long>(value) & 0xFFFFFFFFull, 16);
            break;
        default: return std::nullopt;
    }
    std::string text(buffer.data(), result.ptr);
    // to_chars writes lower-case hexadecimal; both spellings of the type give capitals.
    if (spec.Type == u'X' || spec.Type == u'x')
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    // A precision is the least number of digits.
    if (spec.Precision) {
        // The sign is not a digit and stays in front of the zeros: -5 with precision 3 gives
        // "-005".
        const bool negative = !text.empty() && text[0] == '-';
        const std::size_t digits = text.size() - (negative ? 1 : 0);
        if (digits < static_cast<std::size_t>(*spec.Precision))
            text.insert(negative ? 1 : 0, static_cast<std::size_t>(*spec.Precision) - digits, '0');
    }
    return text;
}

std::optional<std::string> FormatReal(const TSpec& spec, double value) {
    // Values without digits become fixed words, so precision has no effect on them; the width
    // still applies.
    if (!std::isfinite(value)) return std::string(std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"));
    switch (spec.Type) {
        // Precision means decimals for f and n, 2 by default, but significant digits for e and g,
        // 15 by default.
        case u'f': return Chars(value, std::chars_format::fixed, spec.Precision.value_or(2));
        case u'n': return WithThousands(value, spec.Precision.value_or(2));
        case u'e': return Scientific(value, spec.Precision.value_or(15));
        case u'g': return General(value, spec.Precision.value_or(15));
        default: return std::nullopt;
    }
}

}  // namespace

QString SafeFormat(const QString& pattern, std::span<const TFormatArg> args) {
    QString result;
    std::size_t nextArg = 0;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const qsizetype percent = pattern.indexOf(u'%', pos);
        if (percent < 0) {
            result += QStringView(pattern).mid(pos);
            break;
        }
        result += QStringView(pattern).mid(pos, percent - pos);
        if (percent + 1 < pattern.size() && pattern[percent + 1] == u'%') {
            result += u'%';
            pos = percent + 2;
            continue;
        }
        const auto spec = ParseSpec(pattern, percent);
        std::optional<std::string> text;
        if (spec) {
            // An index comes from plain digits and so is never negative; one past the end is
            // caught by the next test.
            const std::size_t index = spec->Index ? static_cast<std::size_t>(*spec->Index) : nextArg;
            if (index < args.size()) {
                if (const auto* integer = std::get_if<long long>(&args[index])) text = FormatInteger(*spec, *integer);
                else text = FormatReal(*spec, std::get<double>(args[index]));
            }
            // Counting goes on from the argument just used, so "%1:d %d" takes arguments 1 and 2.
            // A failed conversion uses up nothing: "%s %d" with 7 gives "%s 7".
            if (text) nextArg = index + 1;
        }
        if (!text) {
            // Copied as it stands: the "%" and, for a conversion, the rest of it.
            const qsizetype end = spec ? spec->End : percent + 1;
            result += QStringView(pattern).mid(percent, end - percent);
            // At least the "%" is passed, so the loop always advances. After a parse failure the
            // characters behind it are scanned again as ordinary text.
            pos = end;
            continue;
        }
        QString field = QString::fromStdString(*text);
        // The width is a minimum and longer text is not cut: 42 in "%5d" gets three spaces in
        // front, in "%-5d" three behind.
        if (field.size() < spec->Width) {
            const QString padding(spec->Width - field.size(), u' ');
            field = spec->LeftAlign ? field + padding : padding + field;
        }
        result += field;
        pos = spec->End;
    }
    return result;
}

}  // namespace qv8
