/*
 * Checks date-time values, which count days and hold the time of day as the fraction, on their way
 * from calendar fields to a number, to text and back. Encoding and decoding are tested first,
 * because the later tests build their expected values with them. Values that can't be represented
 * must raise EConvertError, or make the Try form return false.
 */
#include <gtest/gtest.h>

#include "qv8/platform/Clock.h"
#include "qv8/platform/DateTimeText.h"

namespace qv8 {
namespace {

TEST(DateTimeTextTest, EncodeAndDecodeRoundTrip) {
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    const TDateTime t = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 7, 250);
    const TDecodedDate d = DecodeDate(t);
    const TDecodedTime h = DecodeTime(t);
    EXPECT_EQ((std::array{d.Year, d.Month, d.Day}), (std::array{2024, 2, 29}));
    // The sum is a floating-point number, so the fields come back exactly only if decoding allows
    // for its rounding error.
    EXPECT_EQ((std::array{h.Hour, h.Minute, h.Second, h.Millisecond}), (std::array{13, 45, 7, 250}));
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // Far outside the calendar is refused rather than wrapped.
    EXPECT_THROW(DecodeDate(1e300), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy", std::nan("")), EConvertError);
}

TEST(DateTimeTextTest, IncMonthClampsTheDayAndKeepsTheTime) {
    // 0.25 is 06:00 and exact in binary, so the sums below can be compared with plain equality.
    const TDateTime jan31 = EncodeDate(2023, 1, 31) + 0.25;
    EXPECT_EQ(IncMonth(jan31, 1), EncodeDate(2023, 2, 28) + 0.25);
    // Thirteen months on is February 2024, a leap year, so day 31 is cut to 29 and not to 28.
    EXPECT_EQ(IncMonth(jan31, 13), EncodeDate(2024, 2, 29) + 0.25);
    EXPECT_EQ(IncMonth(jan31, -2), EncodeDate(2022, 11, 30) + 0.25);
    EXPECT_EQ(IncMonth(EncodeDate(2000, 3, 15), -15), EncodeDate(1998, 12, 15));
}

TEST(DateTimeTextTest, FormatDateTimeSpecifiers) {
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    struct TCase {
        const char* Format;
        const char* Text;
    };
    // The meaning of m depends on its place: in "d/m/yy" it is the month 3, after hh it is the
    // minute 07. An am/pm mark anywhere in the format turns h to the 12-hour clock, so 14 becomes
    // 2, and a single z writes 45 where zzz pads to 045.
    for (const TCase c : {TCase{"hh:nn:ss", "14:07:09"},
                          {"h:n:s.z", "14:7:9.45"},
                          {"zzz", "045"},
                          {"d/m/yy", "5/3/24"},
                          {"dd-mm-yyyy", "05-03-2024"},
                          {"ddd dddd", "Tue Tuesday"},
                          {"mmm mmmm", "Mar March"},
                          {"hh:mm", "14:07"},
                          {"h am/pm", "2 pm"},
                          {"hh AM/PM", "02 PM"},
                          {"h a/p", "2 p"},
                          {"h ampm", "2 PM"},
                          {"\"at\" hh'h'", "at 14h"},
                          {"ddddd", "2024/3/5"},
                          {"c", "2024/3/5 14:07:09"},
                          {"t", "14:07"}})
        EXPECT_EQ(FormatDateTime(c.Format, t), c.Text) << c.Format;
    // At midnight exactly, "c" leaves the time out.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "2024/3/5");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
    TDateTimeFormatSettings dots;
    // The colon in a format stands for the separator in the settings and isn't copied as it is.
    dots.TimeSeparator = QLatin1Char('.');
    EXPECT_EQ(FormatDateTime("hh:nn", t, dots), "14.07");
}

TEST(DateTimeTextTest, StrToDateTimeReadsWhatFormatWrites) {
    // No milliseconds here, since "c" writes whole seconds and the value could not come back
    // equal.
    const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(StrToDateTime(FormatDateTime("c", t)), t);
    EXPECT_EQ(StrToDateTime(u"2024/3/5"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDateTime(u"2:07 PM"), EncodeTime(14, 7, 0, 0));
    // The digits after the point count milliseconds and are no decimal fraction: .5 is 5 ms, as z
    // writes it. 12 am is hour 0.
    EXPECT_EQ(StrToDateTime(u"12:00:01.5 am"), EncodeTime(0, 0, 1, 5));
    TManualClock clock;
    clock.SetNow(EncodeDate(2030, 1, 1));
    // A date without a year takes it from the clock, so the clock is held at 2030 for the rest of
    // the test.
    TClockOverride in(clock);
    EXPECT_EQ(StrToDateTime(u"3/5"), EncodeDate(2030, 3, 5));
    // Two digits take a century; four are the year as written, as a date of
    // the first century is written and read back.
    EXPECT_EQ(StrToDateTime(u"66/3/5"), EncodeDate(1966, 3, 5));
    EXPECT_EQ(StrToDateTime(u"0066/3/5"), EncodeDate(66, 3, 5));
    const TDateTime early = EncodeDate(66, 1, 9) + EncodeTime(6, 7, 8, 9);
    EXPECT_EQ(StrToDateTime(FormatDateTime("yyyy/m/d hh:nn:ss.zzz", early)), early);
    for (const char16_t* bad : {u"", u"2024/2/30", u"25:00", u"abc", u"2024/3/5 x", u"1/2/3/4",
                               u"202424/6/5 14:07", u"10000/1/1", u"-5/1/1"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToDateTime(bad, value)) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_THROW(StrToDateTime(u"abc"), EConvertError);
}

}  // namespace
}  // namespace qv8
