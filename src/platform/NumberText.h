#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <variant>

#include "qv8/platform/Exception.h"

namespace qv8 {

// Numbers as text, written and read the classic way and never through the C
// or Qt locale: Qt sets the process locale from the environment, and the
// system's own texts and files always use '.' as decimal separator. Every
// routine takes its separators from a TFormatSettings, so a caller that wants
// another separator passes its own.
struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QString CurrencyString = QStringLiteral("$");
    // Placement of the currency string: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // Negative amounts: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-"; other values as 1.
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
};

// '.', ',' and "$" in front: what the system's texts and files use.
const TFormatSettings& DefaultFormatSettings();

// The conversion error of the text routines.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The classic float-to-text conversion: the value is taken to 18
// significant digits and then rounded for display with halves away from
// zero (2.5 to no decimals shows 3). Precision is the number of
// significant digits (1 to 18), digits depends on the format:
// - ffGeneral: the shortest text with at most precision significant digits,
//   no trailing zeros and no decimal point for whole numbers; fixed notation
//   when the value is at least 0.00001 and has no more integer digits than
//   precision, else scientific "1.5E20" / "1.5E-20" with at least digits
//   (0 to 4) exponent digits;
// - ffExponent: "-d.ddddE+ddd": precision significant digits, a signed
//   exponent of at least digits (0 to 4) digits;
// - ffFixed: digits (0 to 18) decimals; ffGeneral's scientific form when the
//   value has more integer digits than precision;
// - ffNumber: as ffFixed with thousands separators;
// - ffCurrency: as ffNumber with the currency string placed by the settings.
// A value that rounds to zero shows no minus sign. Not-a-number reads "NAN",
// the infinities "INF" and "-INF".
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings = DefaultFormatSettings());

// General format with 15 significant digits.
QString FloatToStr(double value, const TFormatSettings& settings = DefaultFormatSettings());

// FloatToStr's text with '.' as decimal separator, written into out, which
// holds at least kFloatCharsCapacity bytes; returns the text's length. For
// writers of large files, which cannot afford a QString a number.
constexpr int kFloatCharsCapacity = 32;
int FloatToChars(double value, char* out);

// The shortest text that reads back (with StrToFloat) as exactly the same
// double: general layout, up to 17 significant digits.
QString FloatToShortestText(double value, const TFormatSettings& settings = DefaultFormatSettings());

// The classic picture format: up to three sections separated by ';' for
// positive, negative and zero values; '0' a digit that is always shown, '#'
// a digit shown when significant, the first '.' the decimal separator, ','
// before it switches thousands grouping on, "E+", "E-", "e+" and "e-"
// followed by '0's scientific notation, text in ' or " quotes literal, any
// other character copied. An empty pattern gives FloatToStr's text.
QString FormatFloat(const QString& pattern, double value, const TFormatSettings& settings = DefaultFormatSettings());

// One argument of Format.
using TFormatValue = std::variant<std::int64_t, double, QString>;

// The classic printf-like Format: "%" [index ":"] ["-"] [width] ["." prec]
// type, with "*" taking width or precision from the next argument.
// - d, u: an integer; precision = at least that many digits;
// - x, X: an integer in hexadecimal, lower or upper case;
// - e: scientific, precision (default 15) significant digits, upper-case E,
//   signed exponent of at least three digits ("4.57E+003");
// - f: fixed, precision (default 2) decimals; n: the same with thousands
//   separators; g: general (precision default 15); m: currency;
// - s: a string, precision = at most that many characters;
// - p: a pointer-sized integer as 8 upper-case hexadecimal digits;
// - "%%" writes "%".
// Width pads on the left with blanks, or on the right after "-"; a "0" before
// the width pads numbers with zeros after their sign (as C's printf does, so
// "%02X" reads "0A"). A missing
// or mismatched argument or a malformed specifier raises EConvertError.
QString Format(const QString& pattern, std::initializer_list<TFormatValue> args,
               const TFormatSettings& settings = DefaultFormatSettings());

// What ReadLeadingNumber found at the front of a text.
struct TLeadingNumber {
    double Value = 0;
    qsizetype Length = 0;  // characters used, leading blanks included; 0 when none
};

// The classic leading-number read: skips leading blanks, then takes an
// optional sign, digits with an optional decimal separator and an optional
// exponent ("e" or "E", sign, digits), and stops at the first character that
// cannot continue the number ("1,5" reads 1; "12abc" reads 12; "1e" reads 1).
// No digits give Length 0 and Value 0. Hexadecimal, "inf" and "nan" are not
// numbers; a value beyond the double range reads as infinity.
TLeadingNumber ReadLeadingNumber(QStringView text, QChar decimalSeparator = QLatin1Char('.'));

// The strict parser: blanks around the number are allowed, anything else
// must be part of one decimal number (sign, digits, one separator, exponent).
// No hexadecimal, infinity or not-a-number; a value beyond the double range
// is refused.
bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& settings = DefaultFormatSettings());

// TryStrToFloat that raises EConvertError "'text' is not a valid floating
// point value" on failure.
double StrToFloat(QStringView text, const TFormatSettings& settings = DefaultFormatSettings());

}  // namespace qv8
