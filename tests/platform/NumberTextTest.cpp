/*
 * Pins the exact text the number formatting and parsing functions give, with expected strings
 * written out by hand in most tests. One test instead uses the general format of FloatToStrF at
 * fifteen digits as a reference, and FloatToStr and FloatToChars must match it on a large set of
 * generated doubles. The reading tests go the other way, from text to value, and contrast a reader
 * that stops at the first unusable character with a strict one that refuses the whole text. Tests
 * share no data, but one changes the process-wide C locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "qv8/platform/NumberText.h"

namespace qv8 {
namespace {

// Rounding comes first and trailing zeros are dropped afterwards, so 9.99999 at three digits
// becomes 10.0 and prints as 10. Small values switch to scientific form just below 0.00001: that
// value stays plain, while 0.000009 prints as 9E-6. Negative zero loses its sign.
TEST(FloatToStrF, GeneralIsShortestWithinPrecision) {
    const struct {
        double value;
        // Significant digits, which also decide the form: at 4, 1234 stays plain, but 12345 has
        // five integer digits and becomes 1.235E4.
        int precision;
        // Least number of exponent digits, padded with zeros: 4 turns an exponent of -100 into
        // E-0100. It has no effect on results written without an exponent.
        int digits;
        const char* expected;
    } cases[] = {
        {20, 4, 4, "20"},         {1, 4, 4, "1"},           {0.5, 4, 4, "0.5"},
        {1.0 / 3, 4, 0, "0.3333"}, {12345, 4, 0, "1.235E4"},  {1234, 4, 0, "1234"},
        {0.00001, 5, 0, "0.00001"}, {0.000009, 5, 0, "9E-6"},   {M_PI * 1e-100, 5, 4, "3.1416E-0100"},
        {-18, 5, 4, "-18"},        {0, 5, 4, "0"},            {-0.0, 5, 4, "0"},
        {1e20, 15, 0, "1E20"},     {123456.5, 15, 0, "123456.5"}, {9.99999, 3, 0, "10"},
        {-0.000001, 1, 0, "-1E-6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffGeneral, c.precision, c.digits), QString::fromUtf8(c.expected))
            << c.value;
}

TEST(FloatToStrF, ExponentFixedAndNumberKinds) {
    // In this format precision counts all the mantissa's digits, so 4 gives one before the point
    // and three after, and trailing zeros stay. The last argument is the least exponent width.
    EXPECT_EQ(FloatToStrF(4567.89, TFloatFormat::ffExponent, 4, 2), "4.568E+03");
    EXPECT_EQ(FloatToStrF(0.00012, TFloatFormat::ffExponent, 3, 0), "1.20E-4");
    EXPECT_EQ(FloatToStrF(0, TFloatFormat::ffExponent, 4, 2), "0.000E+00");
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234.57");
    // Precision applies before the decimals: four significant digits make 1235, and the two
    // decimals are then filled with zeros.
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 4, 2), "1235.00");
    EXPECT_EQ(FloatToStrF(0.006, TFloatFormat::ffFixed, 15, 2), "0.01");
    // A negative value that rounds to zero must not keep its minus sign.
    EXPECT_EQ(FloatToStrF(-0.001, TFloatFormat::ffFixed, 15, 2), "0.00");
    // Nine integer digits do not fit a precision of 4, so the fixed format falls back to
    // scientific form.
    EXPECT_EQ(FloatToStrF(123456789, TFloatFormat::ffFixed, 4, 2), "1.235E8");
    EXPECT_EQ(FloatToStrF(-1234567.891, TFloatFormat::ffNumber, 15, 2), "-1,234,567.89");
    // The carry adds a digit, and grouping has to see the rounded number to place the separator.
    EXPECT_EQ(FloatToStrF(999.5, TFloatFormat::ffNumber, 15, 0), "1,000");
    EXPECT_EQ(FloatToStrF(-12.5, TFloatFormat::ffCurrency, 15, 2), "($12.50)");
    EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::quiet_NaN(), TFloatFormat::ffFixed, 15, 2), "NAN");
    EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::infinity(), TFloatFormat::ffGeneral, 15, 0), "-INF");
}

// The values sit on both sides of the fifteen-digit limit: 999999999999999 still prints plain,
// while 1e15 needs a sixteenth digit and turns scientific. 4503599627370496 is whole too, but has
// sixteen digits and must be rounded.
TEST(FloatToStr, WholeNumbersAreWrittenAsTheGeneralFormatWritesThem) {
    for (const double value : {0.0, -0.0, 7.0, -42.0, 999999999999999.0, -999999999999999.0, 1e15, -1e15,
                               4503599627370496.0, 123456.5, -0.25, 1e-300}) {
        EXPECT_EQ(FloatToStr(value), FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0)) << value;
    }
    // Literal results as well, since the comparison above would also pass if both functions were
    // wrong in the same way.
    EXPECT_EQ(FloatToStr(-0.0), "0");
    EXPECT_EQ(FloatToStr(999999999999999.0), "999999999999999");
    EXPECT_EQ(FloatToStr(1e15), "1E15");
}

// FloatToStr and the file writers' FloatToChars are written apart from the
// general format for speed; both must give its text for every double: each
// power of ten's edges, carries through nines, halves at the 16th digit,
// the switch to scientific at 1E-5 and 1E15, subnormals, and a spread of
// random bit patterns.
TEST(FloatToStr, IsTheGeneralFormatOfFifteenDigitsForEveryKindOfValue) {
    std::vector<double> values{0.1,
                               0.3,
                               2.0 / 3,
                               0.00001,
                               0.0000099999999999999995,
                               0.0001234,
                               99999999999999.95,
                               999999999999999.5,
                               9.9999999999999995e20,
                               1.0000000000000005,
                               1.2345678901234549,
                               123456789.123456789,
                               1.7976931348623157e308,
                               2.2250738585072014e-308,
                               5e-324,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    // Starts at -310 so that the lowest powers are subnormal. The neighbours on either side of
    // each power catch a wrong digit count or exponent when rounding carries 9.99... up to the
    // next power.
    for (int exponent = -310; exponent <= 308; ++exponent) {
        const double power = std::pow(10.0, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, std::numeric_limits<double>::infinity()), power * 1.5});
    }
    // A fixed seed gives the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        // Random bit patterns mostly have extreme exponents, so this adds everyday magnitudes. The
        // shift leaves 53 bits, which a double holds exactly, and dividing by 4096 gives values
        // below 2^41 with up to twelve binary places.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> 11)) / 4096.0);
    }
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            const QString general = FloatToStrF(signedValue, TFloatFormat::ffGeneral, 15, 0);
            char chars[kFloatCharsCapacity];
            ASSERT_EQ(FloatToStr(signedValue), general) << signedValue;
            // FloatToChars returns the number of characters written, and that length bounds the
            // string, so the check does not rely on a terminating null.
            ASSERT_EQ(QString::fromLatin1(chars, FloatToChars(signedValue, chars)), general) << signedValue;
        }
    }
    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(FloatToStr(-1.5e-20, comma), "-1,5E-20");
}

TEST(FloatToStrF, SeparatorsComeFromTheSettingsNotTheLocale) {
    // The locale belongs to the whole process. The checks below are EXPECT, not ASSERT, so a
    // failed one still reaches the line that restores "C" for later tests.
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be absent; the result must not depend on it
    EXPECT_EQ(FloatToStr(1.5), "1.5");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffNumber, 15, 1), "1,234.5");
    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    comma.ThousandSeparator = QLatin1Char('.');
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffNumber, 15, 1, comma), "1.234,5");
    EXPECT_EQ(Format("%.2f", {1.005}, comma), "1,00");
    std::setlocale(LC_ALL, "C");
}

TEST(FloatToShortestText, ReadsBackExactly) {
    for (const double value : {0.1, 1.0 / 3, 1e-300, 123456789012345678.0, -2.5e-7, 5e-324, 1.7976931348623157e308}) {
        const QString text = FloatToShortestText(value);
        // Equality is exact, with no tolerance. The largest double is a sharp case: text rounded
        // upwards would leave the range, which StrToFloat refuses.
        EXPECT_EQ(StrToFloat(text), value) << text.toStdString();
    }
    EXPECT_EQ(FloatToShortestText(0.1), "0.1");
    EXPECT_EQ(FloatToShortestText(100), "100");
    EXPECT_EQ(FloatToShortestText(1e300), "1E300");
}

// A 0 always prints a digit and a # only a needed one, so 0.5 under #.## has no leading zero. A
// comma among the integer digits turns on grouping. Semicolons separate positive, negative and
// zero sections; a negative section supplies its own sign, so -2.5 under (0.0) gives (2.5).
TEST(FormatFloat, Pictures) {
    const struct {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"0.00", 3.14159, "3.14"},    {"#.##", 0.5, ".5"},          {"0.##", 2, "2"},
        {"#,##0", 1234567, "1,234,567"}, {"#,#0.0", 1234.56, "1,234.6"}, {"0.00", -1.005, "-1.00"},
        {"000", 7, "007"},            {"0.0 'dB'", -3, "-3.0 dB"},   {"0.0;(0.0)", -2.5, "(2.5)"},
        {"0.0;-0.0;'zero'", 0, "zero"}, {"0.00E+00", 12345, "1.23E+04"}, {"0.0e-0", 0.00012, "1.2e-4"},
        {"", 2.5, "2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(Format, ClassicSpecifiers) {
    // For %e the precision counts significant digits, not decimals: 3 gives 4.57. The exponent has
    // at least three digits.
    EXPECT_EQ(Format("%.3e", {4567.89}), "4.57E+003");
    EXPECT_EQ(Format("%.4e", {4567.89}), "4.568E+003");
    EXPECT_EQ(Format("%e", {1.0}), "1.00000000000000E+000");
    EXPECT_EQ(Format("%4.1fdB", {-3.25}), "-3.3dB");  // halves away from zero
    EXPECT_EQ(Format("%.2f", {2.675}), "2.67");         // 2.67499999... in binary
    EXPECT_EQ(Format("%3.1fdB", {6.0}), "6.0dB");
    EXPECT_EQ(Format("%.0f%%", {49.6}), "50%");
    EXPECT_EQ(Format("%f", {2.0}), "2.00");
    // With %d a precision is a least digit count that leaves out the sign, so -4 becomes -004.
    EXPECT_EQ(Format("%3d|%-4d|%.3d", {std::int64_t{7}, std::int64_t{5}, std::int64_t{-4}}), "  7|5   |-004");
    // Zero padding goes between sign and digits, and the width includes the sign: -2.5 in five
    // places is -02.5.
    EXPECT_EQ(Format("%02X %x %05.1f", {std::int64_t{10}, std::int64_t{255}, -2.5}), "0A ff -02.5");
    EXPECT_EQ(Format("%s=%s", {QString("a"), QString("b")}), "a=b");
    EXPECT_EQ(Format("%1:s %0:s", {QString("x"), QString("y")}), "y x");
    // The star takes the width from the argument list, ahead of the value: 4, then 9.
    EXPECT_EQ(Format("%*d", {std::int64_t{4}, std::int64_t{9}}), "   9");
    EXPECT_EQ(Format("%n", {1234567.0}), "1,234,567.00");
    EXPECT_EQ(Format("%g", {0.25}), "0.25");
}

// Covers a missing argument, arguments of the wrong kind (nothing is converted between integer,
// float and string), a pattern that ends before its type letter, and an unknown letter.
TEST(Format, BadPatternsAndArgumentsRaise) {
    EXPECT_THROW(Format("%d", {}), EConvertError);
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%s", {std::int64_t{1}}), EConvertError);
    EXPECT_THROW(Format("%.2", {1.5}), EConvertError);
    EXPECT_THROW(Format("%q", {1.5}), EConvertError);
}

TEST(ReadLeadingNumber, StopsAtTheFirstCharacterThatCannotContinue) {
    const struct {
        const char* text;
        double value;
        // Characters consumed, leading spaces included: two spaces and -2.5 make 6. An exponent
        // without digits is given back, so 1e+ consumes 1. Zero means no number was found, which
        // tells "-" apart from a real 0.
        qsizetype length;
    } cases[] = {
        {"1,5", 1, 1},      {"12abc", 12, 2},   {"  -2.5dB", -2.5, 6}, {"1e", 1, 1},      {"1e+", 1, 1},
        {"1.5e3x", 1500, 5}, {".5", 0.5, 2},    {"5.", 5, 2},          {"0x10", 0, 1},    {"inf", 0, 0},
        {"nan", 0, 0},      {"", 0, 0},         {"-", 0, 0},           {".", 0, 0},       {"+7", 7, 2},
        {"3.45dB", 3.45, 4},
    };
    for (const auto& c : cases) {
        const TLeadingNumber number = ReadLeadingNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(number.Value, c.value) << c.text;
        EXPECT_EQ(number.Length, c.length) << c.text;
    }
    EXPECT_EQ(ReadLeadingNumber(u"1,5", QLatin1Char(',')).Value, 1.5);
    EXPECT_TRUE(std::isinf(ReadLeadingNumber(u"1e999").Value));
    EXPECT_EQ(ReadLeadingNumber(u"-1e-999").Value, 0.0);
    // The exponent's own digits exceed any built-in integer, so accumulating them must not wrap
    // round to a small or negative exponent.
    EXPECT_TRUE(std::isinf(ReadLeadingNumber(u"11e29999999999999999999999999").Value));
}

TEST(StrToFloat, StrictTextOnly) {
    double value = 0;
    for (const char* good : {"1", " -2.5 ", "1e3", "1E-3", ".5", "5.", "+0"}) {
        EXPECT_TRUE(TryStrToFloat(QString::fromUtf8(good), value)) << good;
    }
    // Read again because the loop checks only acceptance and leaves value at its last entry, +0.
    EXPECT_TRUE(TryStrToFloat(u"1e3", value));
    EXPECT_EQ(value, 1000);
    // Spaces may surround a number but not split it. 1e999 is refused here, although
    // ReadLeadingNumber reads it as infinity.
    for (const char* bad : {"", " ", "1,5", "0x1A", "inf", "NaN", "1e", "1.2.3", "--1", "1 2", "1e999", "."}) {
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(bad), value)) << bad;
    }
    TFormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    EXPECT_TRUE(TryStrToFloat(u"1,5", value, comma));
    EXPECT_EQ(value, 1.5);
    // The configured separator replaces the point rather than joining it.
    EXPECT_FALSE(TryStrToFloat(u"1.5", value, comma));
    try {
        StrToFloat(u"abc");
        // Reached only if nothing was thrown; without it the test would pass silently.
        FAIL();
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'abc' is not a valid floating point value");
    }
}

}  // namespace
}  // namespace qv8
