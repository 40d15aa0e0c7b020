/*
 * Turns doubles into text and text back into doubles, and fills '%' patterns from an argument
 * list. The digit-based formatters expand a value into a TDecimal, round it there in decimal, and
 * only then lay out sign, separators and exponent, so every rounding decision is made on digits.
 * GeneralChars is a second, buffer-based route to the 15-digit general format and has to keep
 * producing the same text as GeneralText. FormatFloat picks a section of its pattern, analyses it
 * into a TPicture and applies that to the value's magnitude. TFormatter walks a pattern with a
 * cursor and an argument index, passing floats to FloatToStrF. Reading goes the other way in two
 * steps: ScanNumber normalises the characters to ASCII, then ConvertAscii makes the double.
 */
#include "qv8/platform/NumberText.h"

#include <QList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace qv8 {

namespace {

// Callers of to_chars pass one less than this, because its scientific precision counts the digits
// after the point and one more stands before it.
constexpr int kMaxPrecision = 18;
constexpr int kMaxFixedDigits = 18;
// Limits the zero padding of an exponent, not its length: ExponentText writes a longer exponent in
// full.
constexpr int kMaxExponentDigits = 4;

// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^Exponent,
// so Exponent is the count of integer digits (negative for leading zeros
// after the point). No leading or trailing zeros in Digits; zero has none.
struct TDecimal {
    // 1234.5 is held as "12345" with Exponent 4, and 0.00123 as "123" with Exponent -2.
    std::string Digits;
    int Exponent = 0;
    // Stays set when rounding removes every digit, so a minus sign must be decided together with
    // IsZero, as SignOf does.
    bool Negative = false;
    bool IsZero() const { return Digits.empty(); }
};

// Dropping these zeros leaves the value alone because Exponent counts from the front: "1200" and
// "12" with Exponent 4 are both 1200.
void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Parses the text of std::to_chars (scientific or fixed, no sign).
TDecimal ParseCharsText(const std::string& text, bool negative) {
    // "1.2345e+03" splits into integer "1", fraction "2345" and exponent 3, which gives Digits
    // "12345" and Exponent 1 + 3 = 4.
    TDecimal decimal;
    decimal.Negative = negative;
    const auto ePos = text.find('e');
    // Without an 'e' the position is npos, and substr then takes the whole text.
    const std::string mantissa = text.substr(0, ePos);
    int exponent = 0;
    if (ePos != std::string::npos) exponent = std::atoi(text.c_str() + ePos + 1);
    const auto point = mantissa.find('.');
    const std::string integer = mantissa.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    std::string digits = integer + fraction;
    int integerDigits = static_cast<int>(integer.size()) + exponent;
    // Each leading zero removed moves the point one place: "0.05" gives "005" with one integer
    // digit, and after dropping two zeros it is "5" with Exponent -1. A zero value loses all its
    // digits here.
    std::size_t leading = 0;
    while (leading < digits.size() && digits[leading] == '0') ++leading;
    digits.erase(0, leading);
    integerDigits -= static_cast<int>(leading);
    StripTrailingZeros(digits);
    decimal.Digits = digits;
    decimal.Exponent = digits.empty() ? 0 : integerDigits;
    return decimal;
}

// The value to 18 significant digits, as the classic conversion sees a
// double before it rounds it for display.
TDecimal ToDecimal18(double value) {
    char buffer[64];
    // The magnitude is converted because ParseCharsText expects no sign; signbit supplies it
    // separately and also reports a negative zero.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kMaxPrecision - 1);
    return ParseCharsText(std::string(buffer, result.ptr), std::signbit(value));
}

// Keeps the first keep digits, rounding halves away from zero (the classic
// rule: 2.5 shows as 3, 12345 to four digits as 1235).
TDecimal RoundDecimal(TDecimal decimal, int keep) {
    // Nothing would be cut off, so there is nothing to round. This also returns a zero value
    // before any digit is indexed, when keep is not negative.
    if (keep >= static_cast<int>(decimal.Digits.size())) return decimal;
    // A negative keep means the first digit lies at least one place beyond the rounding place, so
    // the value is under a tenth of a unit there and becomes zero: 0.004 to one decimal has
    // Exponent -2 and keep -1.
    if (keep < 0) return {std::string(), 0, decimal.Negative};
    // The first dropped digit alone decides. With keep 0 this is the leading digit, so 0.6 to no
    // decimals rounds up through the carry below and becomes 1.
    const bool up = decimal.Digits[static_cast<std::size_t>(keep)] >= '5';
    decimal.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left through the nines. 9.996 to three digits turns "999" into "000",
        // then gets a '1' in front and Exponent 2, which is 10.
        int i = keep - 1;
        while (i >= 0 && decimal.Digits[static_cast<std::size_t>(i)] == '9') decimal.Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++decimal.Digits[static_cast<std::size_t>(i)];
        } else {
            decimal.Digits.insert(decimal.Digits.begin(), '1');
            ++decimal.Exponent;
        }
    }
    StripTrailingZeros(decimal.Digits);
    // Restores the form of zero, for example after 0.04 is cut to one decimal and no digit is
    // left.
    if (decimal.Digits.empty()) decimal.Exponent = 0;
    return decimal;
}

// Rounded to precision significant digits.
TDecimal ToDecimalSignificant(double value, int precision) { return RoundDecimal(ToDecimal18(value), precision); }

// Rounded to precision significant digits and at most decimals decimals.
TDecimal ToDecimalFixed(double value, int precision, int decimals) {
    const TDecimal decimal = ToDecimal18(value);
    // Exponent + decimals is the number of digits down to the last wanted decimal: 1234.5678 with
    // two decimals keeps 4 + 2 = 6 digits, giving 1234.57. A smaller precision wins.
    return RoundDecimal(decimal, std::min(precision, decimal.Exponent + decimals));
}

// Shortest digits that read back as the same double.
TDecimal ToDecimalShortest(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    return ParseCharsText(std::string(buffer, result.ptr), std::signbit(value));
}

// minDigits is a minimum: 5 with three digits and a forced sign gives "+005", while 308 with one
// digit stays "308".
QString ExponentText(int exponent, bool alwaysSigned, int minDigits) {
    QString text = QString::number(std::abs(exponent));
    while (text.size() < minDigits) text.prepend(QLatin1Char('0'));
    if (exponent < 0) return QLatin1Char('-') + text;
    return alwaysSigned ? QLatin1Char('+') + text : text;
}

QString GroupThousands(const QString& integer, QChar separator) {
    QString grouped;
    const qsizetype count = integer.size();
    for (qsizetype i = 0; i < count; ++i) {
        // A separator goes in where the digits still to come are a multiple of three; the i > 0
        // test keeps "123" from starting with one.
        if (i > 0 && (count - i) % 3 == 0) grouped += separator;
        grouped += integer[i];
    }
    return grouped;
}

// Integer and fraction digits of a decimal, the fraction padded with zeros
// to minDecimals.
QString IntegerPart(const TDecimal& decimal) {
    // With no integer digits the value is below one and still shows a "0"; PictureFixed avoids
    // this call when it wants none.
    if (decimal.Exponent <= 0) return QStringLiteral("0");
    std::string integer = decimal.Digits.substr(0, std::min<std::size_t>(decimal.Digits.size(), decimal.Exponent));
    // Puts back the trailing zeros that Digits does not store: 1200 is "12" with Exponent 4 and is
    // filled up to "1200".
    integer.resize(static_cast<std::size_t>(decimal.Exponent), '0');
    return QString::fromLatin1(integer);
}

QString FractionPart(const TDecimal& decimal) {
    std::string fraction;
    // These are the zeros between the point and the first digit: 0.00123 has Exponent -2, so "00"
    // precedes "123".
    if (decimal.Exponent < 0) fraction.assign(static_cast<std::size_t>(-decimal.Exponent), '0');
    // Digits beyond the first Exponent ones belong to the fraction. When Exponent is zero or
    // negative, that is all of them.
    if (static_cast<int>(decimal.Digits.size()) > std::max(decimal.Exponent, 0))
        fraction += decimal.Digits.substr(static_cast<std::size_t>(std::max(decimal.Exponent, 0)));
    if (decimal.IsZero()) fraction.clear();
    return QString::fromLatin1(fraction);
}

QString PadRight(QString text, qsizetype length) {
    while (text.size() < length) text += QLatin1Char('0');
    return text;
}

// A negative value that rounds to zero gets no minus sign, so -0.001 to two decimals reads "0.00".
QString SignOf(const TDecimal& decimal) {
    return decimal.Negative && !decimal.IsZero() ? QStringLiteral("-") : QString();
}

QString ScientificText(const TDecimal& decimal, qsizetype mantissaDigits, bool signedExponent, int exponentDigits,
                       const TFormatSettings& settings) {
    // mantissaDigits is a minimum length for the digits: 1.5 with five becomes "15000" and is
    // written "1.5000". GeneralText passes 0 to leave them unpadded.
    const QString digits = PadRight(QString::fromLatin1(decimal.Digits.empty() ? "0" : decimal.Digits), mantissaDigits);
    QString text = SignOf(decimal) + digits[0];
    if (digits.size() > 1) text += settings.DecimalSeparator + digits.mid(1);
    // One digit stands before the point here, whereas Exponent counts all integer digits, hence
    // one less. Zero is handled apart because its Exponent of 0 would show as -1.
    const int exponent = decimal.IsZero() ? 0 : decimal.Exponent - 1;
    return text + QLatin1Char('E') + ExponentText(exponent, signedExponent, exponentDigits);
}

QString GeneralText(const TDecimal& decimal, int precision, int exponentDigits, const TFormatSettings& settings) {
    if (decimal.IsZero()) return QStringLiteral("0");
    // Plain notation is kept while the integer digits fit the precision and at most four zeros
    // follow the point. With precision 15, 1e15 has Exponent 16 and becomes "1E15"; 0.00001 has
    // Exponent -4 and stays plain, while 0.000001 becomes "1E-6".
    if (decimal.Exponent > precision || decimal.Exponent < -4)
        return ScientificText(decimal, 0, false, exponentDigits, settings);
    QString text = SignOf(decimal) + IntegerPart(decimal);
    const QString fraction = FractionPart(decimal);
    if (!fraction.isEmpty()) text += settings.DecimalSeparator + fraction;
    return text;
}

// Leaves out the sign, because a currency amount may need it somewhere other than directly before
// the digits. The decimal must already be rounded to decimals places, since PadRight only
// lengthens the fraction.
QString FixedText(const TDecimal& decimal, int decimals, bool grouped, const TFormatSettings& settings) {
    QString integer = IntegerPart(decimal);
    if (grouped) integer = GroupThousands(integer, settings.ThousandSeparator);
    if (decimals <= 0) return integer;
    return integer + settings.DecimalSeparator + PadRight(FractionPart(decimal), decimals);
}

QString CurrencyText(const QString& amount, bool negative, const TFormatSettings& settings) {
    const QString& symbol = settings.CurrencyString;
    QString positive;
    // Any value other than 1, 2 or 3 puts the symbol directly in front of the amount.
    switch (settings.CurrencyFormat) {
        case 1: positive = amount + symbol; break;
        case 2: positive = symbol + QLatin1Char(' ') + amount; break;
        case 3: positive = amount + QLatin1Char(' ') + symbol; break;
        default: positive = symbol + amount; break;
    }
    if (!negative) return positive;
    // For the symbol "$" and the amount 1.50 in front-symbol style, 0 gives "($1.50)", 2 gives
    // "$-1.50", 3 gives "$1.50-" and the rest give "-$1.50".
    switch (settings.NegCurrFormat) {
        case 0: return QLatin1Char('(') + positive + QLatin1Char(')');
        case 2: return symbol + QLatin1Char('-') + amount;
        case 3: return symbol + amount + QLatin1Char('-');
        default: return QLatin1Char('-') + positive;
    }
}

// Callers must have found the value not finite, as an ordinary number would come out as "INF" or
// "-INF". NaN is tested first because it compares false with 0.
QString SpecialValueText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

// The settings are built on the first call, so static initialisers elsewhere can use them whatever
// their order, and the reference stays valid until the program's static objects are destroyed.
const TFormatSettings& DefaultFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

// The digits argument has two meanings: the minimum exponent length for the general and exponent
// formats, and the number of decimals for the fixed, number and currency formats.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings) {
    if (!std::isfinite(value)) return SpecialValueText(value);
    precision = std::clamp(precision, 1, kMaxPrecision);
    switch (format) {
        case TFloatFormat::ffGeneral:
            return GeneralText(ToDecimalSignificant(value, precision), precision,
                               std::clamp(digits, 0, kMaxExponentDigits), settings);
        case TFloatFormat::ffExponent:
            return ScientificText(ToDecimalSignificant(value, precision), precision, true,
                                  std::clamp(digits, 0, kMaxExponentDigits), settings);
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber:
        case TFloatFormat::ffCurrency: {
            digits = std::clamp(digits, 0, kMaxFixedDigits);
            const TDecimal decimal = ToDecimalFixed(value, precision, digits);
            // More integer digits than the precision covers cannot all be shown truthfully, so the
            // result turns scientific: 123456 with precision 4 is rounded to 1235 with Exponent 6
            // and reads "1.235E5".
            if (decimal.Exponent > precision) return GeneralText(decimal, precision, 0, settings);
            const QString amount = FixedText(decimal, digits, format != TFloatFormat::ffFixed, settings);
            if (format == TFloatFormat::ffCurrency)
                return CurrencyText(amount, decimal.Negative && !decimal.IsZero(), settings);
            return SignOf(decimal) + amount;
        }
    }
    return QString();
}

namespace {

// Must stay below kMaxPrecision, because GeneralChars reads the digit after the last kept one to
// decide the rounding.
constexpr int kGeneralPrecision = 15;

// The general format of 15 significant digits in a buffer, as FloatToStrF
// writes it: the same 18 digits first, rounded with halves away from zero.
// Whole numbers of up to fifteen digits, most of what an editor's fields
// and a plot's data files hold, are written as integers without the
// decimal expansion: the general format writes them the same way.
int GeneralChars(double value, char* out) {
    constexpr double kWholeDigitsLimit = 1e15;
    // NaN and the infinities fail this test and go on to the check below. Under the limit the cast
    // to long long is exact, and a negative zero comes out as plain "0".
    if (std::fabs(value) < kWholeDigitsLimit && value == std::trunc(value))
        return static_cast<int>(std::to_chars(out, out + kFloatCharsCapacity, static_cast<long long>(value)).ptr - out);
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        const auto length = std::strlen(text);
        std::memcpy(out, text, length);
        return static_cast<int>(length);
    }
    // "d.ddddddddddddddddde[+-]x": 18 digits and the exponent of the first.
    char scientific[kFloatCharsCapacity];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                    std::chars_format::scientific, kMaxPrecision - 1)
                          .ptr;
    char digits[kMaxPrecision + 1];
    digits[0] = scientific[0];
    // Steps over the point at index 1, so that digits holds the 18 digits without a gap.
    std::memcpy(digits + 1, scientific + 2, kMaxPrecision - 1);
    int exponent = 0;  // the count of integer digits, as TDecimal counts them
    // The 'e' sits at index 19 and its sign at index 20. from_chars accepts a '-' but not a '+',
    // so a plus is skipped.
    std::from_chars(scientific + kMaxPrecision + 2 + (scientific[kMaxPrecision + 2] == '+'), end, exponent);
    ++exponent;
    int count = kGeneralPrecision;
    // The sixteenth digit decides. 0.1 + 0.2 expands to 300000000000000044, whose sixteenth digit
    // is 0, so it ends up as "0.3".
    if (digits[kGeneralPrecision] >= '5') {
        int i = kGeneralPrecision - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // All fifteen digits were nines and are now zeros. 999999999999999.875 becomes a
            // single '1' with exponent 16, which the range test below then writes as "1E15".
            digits[0] = '1';
            ++exponent;
        }
    }
    while (count > 0 && digits[count - 1] == '0') --count;
    char* at = out;
    if (std::signbit(value)) *at++ = '-';
    // The same limits as in GeneralText, tested after rounding because a carry can raise the
    // exponent.
    if (exponent > kGeneralPrecision || exponent < -4) {
        *at++ = digits[0];
        if (count > 1) {
            *at++ = '.';
            std::memcpy(at, digits + 1, static_cast<std::size_t>(count - 1));
            at += count - 1;
        }
        *at++ = 'E';
        // TDecimal's count is one more than the scientific exponent. to_chars writes a minus but
        // no plus, which matches ExponentText without a forced sign.
        return static_cast<int>(std::to_chars(at, out + kFloatCharsCapacity, exponent - 1).ptr - out);
    }
    if (exponent <= 0) {
        *at++ = '0';
        *at++ = '.';
        // The range test leaves at most four zeros here: 0.05 has exponent -1 and gets one.
        std::memset(at, '0', static_cast<std::size_t>(-exponent));
        at += -exponent;
        std::memcpy(at, digits, static_cast<std::size_t>(count));
        return static_cast<int>(at + count - out);
    }
    // Fewer digits than integer places can remain once trailing zeros are gone: 100.00000000000001
    // rounds to "1" with exponent 3 and needs two zeros put back.
    const int integer = std::min(count, exponent);
    std::memcpy(at, digits, static_cast<std::size_t>(integer));
    at += integer;
    std::memset(at, '0', static_cast<std::size_t>(exponent - integer));
    at += exponent - integer;
    if (count > exponent) {
        *at++ = '.';
        std::memcpy(at, digits + exponent, static_cast<std::size_t>(count - exponent));
        at += count - exponent;
    }
    return static_cast<int>(at - out);
}

}  // namespace

// The buffer needs room for kFloatCharsCapacity characters. No terminating null is written, so the
// returned length is what marks the end.
int FloatToChars(double value, char* out) { return GeneralChars(value, out); }

QString FloatToStr(double value, const TFormatSettings& settings) {
    char text[kFloatCharsCapacity];
    QString result = QString::fromLatin1(text, GeneralChars(value, text));
    // The text holds at most one point, and the special names hold none, so replacing every '.'
    // touches just the decimal separator.
    if (settings.DecimalSeparator != QLatin1Char('.')) result.replace(QLatin1Char('.'), settings.DecimalSeparator);
    return result;
}

QString FloatToShortestText(double value, const TFormatSettings& settings) {
    if (!std::isfinite(value)) return SpecialValueText(value);
    // Seventeen digits are enough to tell any two doubles apart, so this precision never cuts the
    // shortest digits; it only sets where scientific notation starts.
    return GeneralText(ToDecimalShortest(value), 17, 0, settings);
}

// ---------------------------------------------------------------------------
// FormatFloat

namespace {

// One section of a picture, analysed.
struct TPicture {
    QString Prefix;           // literals before the first placeholder
    QString Suffix;           // literals after it
    int IntegerZeros = 0;     // '0' placeholders before the decimal point
    // Used by the scientific layout, where it fixes how many digits stand before the point. The
    // fixed layout writes all integer digits however few places there are.
    int IntegerPlaces = 0;    // '0' and '#' before the decimal point
    // Decimals up to this count are written even when zero; those between it and MaxDecimals lose
    // their trailing zeros.
    int MinDecimals = 0;      // '0' placeholders after the point
    int MaxDecimals = 0;      // '0' and '#' after the point
    bool HasPoint = false;
    bool Thousands = false;
    bool Scientific = false;
    bool ExponentAlwaysSigned = false;
    QChar ExponentLetter;
    int ExponentDigits = 0;
    bool HasPlaceholder = false;
};

// Splits on semicolons outside quotes and leaves the quote marks in, since AnalysePicture needs
// them to recognise literals. The result holds at least one section, possibly empty.
QList<QString> SplitSections(const QString& pattern) {
    QList<QString> sections{QString()};
    // A null character means that no quote is open; otherwise this is the mark that will close it,
    // so the other kind of mark may appear inside.
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// "#,##0.00 'kg'" yields four integer places with one zero, thousands grouping, two required
// decimals and the suffix " kg".
TPicture AnalysePicture(const QString& section) {
    TPicture picture;
    bool afterPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // Everything literal after the first placeholder joins the suffix, even between
        // placeholders: "00-00" writes 1234 as "1234-".
        QString& literals = picture.HasPlaceholder ? picture.Suffix : picture.Prefix;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? section.size() : end;
            literals += section.mid(i + 1, stop - i - 1);
            // Leaves i on the closing mark, which the loop's own increment then passes.
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            picture.HasPlaceholder = true;
            const bool zero = c == QLatin1Char('0');
            if (afterPoint) {
                ++picture.MaxDecimals;
                // A '0' also makes the '#' places before it required, so ".#0" asks for two
                // decimals.
                if (zero) picture.MinDecimals = picture.MaxDecimals;
            } else {
                ++picture.IntegerPlaces;
                if (zero) ++picture.IntegerZeros;
            }
        } else if (c == QLatin1Char('.') && !afterPoint && !picture.Scientific) {
            afterPoint = true;
            picture.HasPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            picture.Thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-')) &&
                   picture.HasPlaceholder && !picture.Scientific) {
            // Reached only when a sign follows the letter and a placeholder came earlier; any
            // other 'e' is literal text.
            picture.Scientific = true;
            picture.ExponentLetter = c;
            picture.ExponentAlwaysSigned = section[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0')) {
                ++picture.ExponentDigits;
                ++i;
            }
            // The loop above stopped one past the exponent's zeros, and the for loop is about to
            // advance again.
            --i;
            afterPoint = true;  // no more decimals after the exponent
        } else {
            literals += c;
        }
    }
    picture.MinDecimals = std::min(picture.MinDecimals, picture.MaxDecimals);
    return picture;
}

// For 1.5, "0.00#" pads the fraction to "50", while "0.0##" leaves "5". If no decimals remain the
// separator goes too, so "0.##" shows 3 as "3".
QString PictureDecimals(const TDecimal& decimal, const TPicture& picture, const TFormatSettings& settings) {
    QString fraction = FractionPart(decimal).left(picture.MaxDecimals);
    while (fraction.size() > picture.MinDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    fraction = PadRight(fraction, picture.MinDecimals);
    return fraction.isEmpty() ? QString() : settings.DecimalSeparator + fraction;
}

QString PictureFixed(double magnitude, const TPicture& picture, const TFormatSettings& settings, bool& isZero) {
    const TDecimal decimal = ToDecimalFixed(magnitude, kMaxPrecision, picture.MaxDecimals);
    isZero = decimal.IsZero();
    // Below one the integer part starts empty, so "#.##" writes 0.5 as ".5" and "0.##" writes it
    // as "0.5".
    QString integer = decimal.Exponent > 0 ? IntegerPart(decimal) : QString();
    while (integer.size() < picture.IntegerZeros) integer.prepend(QLatin1Char('0'));
    // Grouping comes after the zero padding so that the padding is grouped as well: 12 under
    // "0,000" gives "0,012".
    if (picture.Thousands) integer = GroupThousands(integer, settings.ThousandSeparator);
    return integer + PictureDecimals(decimal, picture, settings);
}

QString PictureScientific(double magnitude, const TPicture& picture, const TFormatSettings& settings, bool& isZero) {
    const int integerDigits = std::max(1, picture.IntegerPlaces);
    // Integer places and decimals together set the significant digits. 12345 under "00.0E+0" keeps
    // three, "123", and comes out as "12.3E+3".
    TDecimal decimal = ToDecimalSignificant(magnitude, std::clamp(integerDigits + picture.MaxDecimals, 1, kMaxPrecision));
    isZero = decimal.IsZero();
    // Must be worked out before Exponent is overwritten. The overwrite moves the point behind the
    // picture's integer places, and this value makes up the difference: 5 - 2 = 3 in that example.
    const int exponent = decimal.IsZero() ? 0 : decimal.Exponent - integerDigits;
    decimal.Exponent = integerDigits;
    QString integer = IntegerPart(decimal);
    return integer + PictureDecimals(decimal, picture, settings) + picture.ExponentLetter +
           ExponentText(exponent, picture.ExponentAlwaysSigned, picture.ExponentDigits);
}

QString ApplyPicture(double value, const TPicture& picture, bool writeSign, const TFormatSettings& settings) {
    // A section made of literals alone prints just them, which lets a pattern show a word in place
    // of the number.
    if (!picture.HasPlaceholder) return picture.Prefix + picture.Suffix;
    bool isZero = false;
    const double magnitude = std::fabs(value);
    const QString number = picture.Scientific ? PictureScientific(magnitude, picture, settings, isZero)
                                              : PictureFixed(magnitude, picture, settings, isZero);
    // The sign goes before the prefix, so -1.5 under "$0.00" is "-$1.50". isZero reflects the
    // rounded number and suppresses a minus before zeros.
    const QString sign = writeSign && value < 0 && !isZero ? QStringLiteral("-") : QString();
    return sign + picture.Prefix + number + picture.Suffix;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value, const TFormatSettings& settings) {
    if (pattern.isEmpty() || !std::isfinite(value)) return FloatToStr(value, settings);
    const QList<QString> sections = SplitSections(pattern);
    // The second section shows negativity in its own way, so no sign is added: -1.5 under
    // "0.00;(0.00)" is "(1.50)". If it is empty, the first section is used with a minus.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return ApplyPicture(value, AnalysePicture(sections[1]), false, settings);
    // Sections are chosen by the value before rounding, so -0.001 under "0.00;(0.00);-" gives
    // "(0.00)" and not "-".
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return ApplyPicture(value, AnalysePicture(sections[2]), false, settings);
    return ApplyPicture(value, AnalysePicture(sections[0]), true, settings);
}

// ---------------------------------------------------------------------------
// Format

namespace {

// Being noreturn lets FloatArg and Convert end in this call without a return value.
[[noreturn]] void RaiseFormatError(const QString& pattern) {
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

// Serves a single pass over one pattern. It keeps references to the pattern and settings and a
// view of the argument list, so all three must outlive it, as they do within Format. Reading an
// argument advances FArgIndex, which makes the order of the reads part of the format's meaning.
class TFormatter {
public:
    TFormatter(const QString& pattern, std::initializer_list<TFormatValue> args, const TFormatSettings& settings)
        : FPattern(pattern), FArgs(args), FSettings(settings) {}

    QString Run() {
        QString out;
        while (FPos < FPattern.size()) {
            const QChar c = FPattern[FPos++];
            if (c != QLatin1Char('%')) {
                out += c;
            } else if (Peek() == QLatin1Char('%')) {
                ++FPos;
                out += c;
            } else {
                out += Specifier();
            }
        }
        return out;
    }

private:
    // Gives a null character at the end of the pattern, which matches nothing the callers look
    // for, so they need no bounds test of their own.
    QChar Peek() const { return FPos < FPattern.size() ? FPattern[FPos] : QChar(); }

    // A decimal number, "*" (taken from the arguments) or none (-1).
    int Number() {
        if (Peek() == QLatin1Char('*')) {
            ++FPos;
            // A '*' consumes an argument, which must be an integer. Negative values count as 0, so
            // "%*d" cannot ask for left alignment.
            return static_cast<int>(std::clamp<std::int64_t>(IntegerArg(), 0, 1 << 20));
        }
        if (!Peek().isDigit()) return -1;
        int value = 0;
        while (Peek().isDigit()) {
            // The cap at 1048576 also keeps the next multiplication by ten within an int, however
            // many digits the pattern has.
            value = std::min(value * 10 + Peek().digitValue(), 1 << 20);
            ++FPos;
        }
        return value;
    }

    const TFormatValue& NextArg() {
        if (FArgIndex >= FArgs.size()) RaiseFormatError(FPattern);
        return FArgs.begin()[FArgIndex++];
    }

    std::int64_t IntegerArg() {
        const auto* value = std::get_if<std::int64_t>(&NextArg());
        if (!value) RaiseFormatError(FPattern);
        return *value;
    }

    // Integers are widened, so "%f" accepts 3. The reverse does not hold: IntegerArg rejects a
    // double.
    double FloatArg() {
        const TFormatValue& arg = NextArg();
        if (const auto* value = std::get_if<double>(&arg)) return *value;
        if (const auto* value = std::get_if<std::int64_t>(&arg)) return static_cast<double>(*value);
        RaiseFormatError(FPattern);
    }

    QString StringArg() {
        const auto* value = std::get_if<QString>(&NextArg());
        if (!value) RaiseFormatError(FPattern);
        return *value;
    }

    // Reads "%[index:][-][width][.precision]type". A leading number may be an index or a width,
    // and only the ':' after it tells which: "%1:5d" takes the second argument with width 5.
    QString Specifier() {
        // Has to be noted before Number consumes the digits, as the leading zero cannot be seen in
        // the resulting value.
        const bool firstHasZero = Peek() == QLatin1Char('0');
        int first = Number();
        if (Peek() == QLatin1Char(':')) {
            ++FPos;
            if (first < 0) first = 0;
            // Later specifiers carry on from this argument, so after "%0:s" the next one uses
            // argument 1. An index past the end is caught by NextArg.
            FArgIndex = static_cast<std::size_t>(first);
            first = -1;
        }
        bool leftJustify = false;
        // If a first number was read and not used up as an index, it is already the width, and no
        // '-' can follow it.
        if (first < 0 && Peek() == QLatin1Char('-')) {
            ++FPos;
            leftJustify = true;
        }
        bool zeroPad = first >= 0 && firstHasZero;
        // Covers a zero that comes after an index, as in "%1:05d". With left alignment the zero is
        // just part of the width.
        if (first < 0 && Peek() == QLatin1Char('0')) zeroPad = !leftJustify;
        // The width is read before the precision, and the value after both, so "%*.*f" takes its
        // arguments in that order.
        const int width = first >= 0 ? first : Number();
        int precision = -1;
        if (Peek() == QLatin1Char('.')) {
            ++FPos;
            // A point without digits means precision 0, which differs from -1, the mark for no
            // precision given.
            precision = std::max(Number(), 0);
        }
        // The pattern stopped before its type letter, as in "%5".
        if (FPos >= FPattern.size()) RaiseFormatError(FPattern);
        const char type = FPattern[FPos++].toLatin1();
        QString text = Convert(type, precision);
        // A missing width is -1 and ends here too. Text longer than the width is never cut.
        if (width <= text.size()) return text;
        if (zeroPad && type != 's' && type != 'S') {
            // Zeros go between the sign and the digits: -42 under "%05d" becomes "-0042".
            const qsizetype signs = text.startsWith(QLatin1Char('-')) ? 1 : 0;
            return text.insert(signs, QString(width - text.size(), QLatin1Char('0')));
        }
        const QString padding(width - text.size(), QLatin1Char(' '));
        return leftJustify ? text + padding : padding + text;
    }

    static QString ZeroPadded(std::int64_t value, int precision, int base) {
        const bool negative = value < 0;
        // Negating the smallest 64-bit integer would overflow, so the subtraction is done unsigned
        // and gives 2^63. Negative hexadecimal is therefore a minus and a magnitude, with -255
        // written as "-FF".
        const std::uint64_t magnitude =
            negative ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        QString digits = QString::number(magnitude, base).toUpper();
        while (digits.size() < precision) digits.prepend(QLatin1Char('0'));
        return negative ? QLatin1Char('-') + digits : digits;
    }

    QString Convert(char type, int precision) {
        // 'x' is the one letter whose case matters, giving lower-case hexadecimal; the switch
        // folds the others to upper case.
        if (type == 'x') return ZeroPadded(IntegerArg(), precision, 16).toLower();
        switch (QChar::toUpper(static_cast<char16_t>(type))) {
            case 'D': return ZeroPadded(IntegerArg(), precision, 10);
            // Keeps the low 32 bits, so -1 prints as 4294967295.
            case 'U': return ZeroPadded(static_cast<std::int64_t>(static_cast<std::uint32_t>(IntegerArg())), precision, 10);
            case 'X': return ZeroPadded(IntegerArg(), precision, 16);
            case 'P': return ZeroPadded(IntegerArg(), 8, 16);
            // For E and G the precision counts significant digits. For F, N and M it counts
            // decimals, and the full kMaxPrecision digits are allowed.
            case 'E': return FloatToStrF(FloatArg(), TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3, FSettings);
            case 'G': return FloatToStrF(FloatArg(), TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 3, FSettings);
            case 'F': return FloatToStrF(FloatArg(), TFloatFormat::ffFixed, kMaxPrecision, precision < 0 ? 2 : precision, FSettings);
            case 'N': return FloatToStrF(FloatArg(), TFloatFormat::ffNumber, kMaxPrecision, precision < 0 ? 2 : precision, FSettings);
            case 'M':
                return FloatToStrF(FloatArg(), TFloatFormat::ffCurrency, kMaxPrecision,
                                   precision < 0 ? FSettings.CurrencyDecimals : precision, FSettings);
            case 'S': {
                const QString text = StringArg();
                // For strings the precision is a maximum length, the one case where text is
                // shortened.
                return precision >= 0 ? text.left(precision) : text;
            }
            default: RaiseFormatError(FPattern);
        }
    }

    const QString& FPattern;
    std::initializer_list<TFormatValue> FArgs;
    const TFormatSettings& FSettings;
    qsizetype FPos = 0;
    std::size_t FArgIndex = 0;
};

}  // namespace

QString Format(const QString& pattern, std::initializer_list<TFormatValue> args, const TFormatSettings& settings) {
    return TFormatter(pattern, args, settings).Run();
}

// ---------------------------------------------------------------------------
// Reading numbers

namespace {

// Line breaks are not blanks here, so they end a number and make TryStrToFloat reject the text.
bool IsNumberBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// QChar::isDigit would also accept digits of other scripts, which do not survive the narrowing to
// char in ScanNumber.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The longest decimal number at position pos (no blanks), as ASCII text with
// '.' for the converter; returns its length in text, 0 when there is none.
qsizetype ScanNumber(QStringView text, qsizetype pos, QChar separator, std::string& ascii) {
    const qsizetype start = pos;
    ascii.clear();
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        // A '+' is passed over without being copied, because from_chars does not accept one.
        if (text[pos] == QLatin1Char('-')) ascii += '-';
        ++pos;
    }
    // Counts digits on both sides of the separator, so "5." and ".5" are numbers while a lone
    // separator or sign is not.
    int mantissaDigits = 0;
    while (pos < text.size() && IsAsciiDigit(text[pos])) {
        ascii += static_cast<char>(text[pos++].unicode());
        ++mantissaDigits;
    }
    if (pos < text.size() && text[pos] == separator) {
        const std::size_t beforePoint = ascii.size();
        ascii += '.';
        ++pos;
        while (pos < text.size() && IsAsciiDigit(text[pos])) {
            ascii += static_cast<char>(text[pos++].unicode());
            ++mantissaDigits;
        }
        if (mantissaDigits == 0) ascii.resize(beforePoint);
    }
    if (mantissaDigits == 0) {
        ascii.clear();
        return 0;
    }
    if (pos < text.size() && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        qsizetype exponentPos = pos + 1;
        std::string exponent = "e";
        if (exponentPos < text.size() && (text[exponentPos] == QLatin1Char('+') || text[exponentPos] == QLatin1Char('-'))) {
            exponent += static_cast<char>(text[exponentPos].unicode());
            ++exponentPos;
        }
        // The exponent is taken only if a digit follows. Otherwise pos stays at the letter, so
        // "12em" reads as 12 with length 2.
        if (exponentPos < text.size() && IsAsciiDigit(text[exponentPos])) {
            while (exponentPos < text.size() && IsAsciiDigit(text[exponentPos]))
                exponent += static_cast<char>(text[exponentPos++].unicode());
            ascii += exponent;
            pos = exponentPos;
        }
    }
    return pos - start;
}

// Converts ScanNumber's text; a value beyond the range gives infinity, one
// below it zero (both with their sign).
double ConvertAscii(const std::string& ascii, bool& overflow) {
    double value = 0;
    const char* begin = ascii.data();
    const char* end = ascii.data() + ascii.size();
    const bool negative = *begin == '-';
    if (negative) ++begin;  // from_chars takes no '+' and we handle '-' alike
    // from_chars ignores the locale, which is why ScanNumber has already replaced the separator
    // with '.'.
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    overflow = false;
    // The same error reports values that are too large and too small, and value is left unset, so
    // the text itself has to tell which it was.
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range: decide by the decimal magnitude of the text.
        const auto ePos = ascii.find('e');
        // Clamped: strtol saturates at the long range, and only the sign of
        // the magnitude below matters.
        const long exponent = std::clamp(
            ePos == std::string::npos ? 0L : std::strtol(ascii.c_str() + ePos + 1, nullptr, 10), -1000000L, 1000000L);
        const std::string mantissa = ascii.substr(0, ePos);
        // A digit other than zero must exist, since a zero mantissa is never out of range.
        const auto firstNonZero = mantissa.find_first_not_of("-0.");
        const auto point = mantissa.find('.');
        const long pointPos = static_cast<long>(point == std::string::npos ? mantissa.size() : point);
        // For "1e400" this is 400 + 1 - 0 = 401, an overflow; for "0.001e-400" it is -400 + 1 - 4
        // = -403, which becomes zero. A leading minus shifts both positions equally and cancels
        // out.
        const long magnitude = exponent + pointPos - static_cast<long>(firstNonZero);
        overflow = magnitude > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

// Skips leading blanks, reads as far as the number goes and ignores what follows. The returned
// position counts from the start of text, blanks included, so a caller can continue from there.
TLeadingNumber ReadLeadingNumber(QStringView text, QChar decimalSeparator) {
    qsizetype pos = 0;
    while (pos < text.size() && IsNumberBlank(text[pos])) ++pos;
    std::string ascii;
    const qsizetype length = ScanNumber(text, pos, decimalSeparator, ascii);
    if (length == 0) return {};
    bool overflow = false;
    // The overflow flag is dropped and an infinity is returned as the value, unlike in
    // TryStrToFloat, which fails.
    return {ConvertAscii(ascii, overflow), pos + length};
}

// Apart from surrounding blanks the whole text must be one number. On failure value keeps its old
// content; a number too small for a double succeeds as zero.
bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& settings) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsNumberBlank(text[begin])) ++begin;
    while (end > begin && IsNumberBlank(text[end - 1])) --end;
    const QStringView number = text.mid(begin, end - begin);
    std::string ascii;
    // Comparing lengths rejects trailing characters: "12abc" scans 2 of 5.
    if (number.isEmpty() || ScanNumber(number, 0, settings.DecimalSeparator, ascii) != number.size()) return false;
    bool overflow = false;
    const double converted = ConvertAscii(ascii, overflow);
    if (overflow) return false;
    value = converted;
    return true;
}

// The throwing form of TryStrToFloat, for callers that have no fallback value.
double StrToFloat(QStringView text, const TFormatSettings& settings) {
    double value = 0;
    if (TryStrToFloat(text, value, settings)) return value;
    // A long text (a whole file read as one cell) is named by its start.
    constexpr qsizetype kQuotedLength = 64;
    const QString quoted = text.size() <= kQuotedLength ? text.toString()
                                                        : text.first(kQuotedLength).toString() + QStringLiteral("...");
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(quoted));
}

}  // namespace qv8
