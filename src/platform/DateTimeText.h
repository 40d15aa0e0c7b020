#pragma once

#include <QString>
#include <QStringView>

#include <array>

#include "qv8/platform/DateTime.h"
#include "qv8/platform/NumberText.h"

namespace qv8 {

// Dates and times as numbers and as text, the classic way: values are days
// since 1899-12-30 (see DateTime.h), texts are written and read with fixed
// English names and separators that a caller may replace, never with the
// process locale, so that a time axis shows the same text on every machine.
struct TDateTimeFormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("yyyy/m/d");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    std::array<QString, 12> ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                               QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                               QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                               QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Sunday first.
    std::array<QString, 7> ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                            QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                            QStringLiteral("Sat")};
    std::array<QString, 7> LongDayNames = {
        QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
};

const TDateTimeFormatSettings& DefaultDateTimeFormatSettings();

struct TDecodedDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct TDecodedTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// Raise EConvertError "Invalid argument to date encode" / "Invalid argument
// to time encode" for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDecodedDate DecodeDate(TDateTime value);
TDecodedTime DecodeTime(TDateTime value);

// The same time of day months later (or earlier for a negative count); a day
// past the end of the new month becomes its last day (Jan 31 + 1 = Feb 28).
TDateTime IncMonth(TDateTime value, int months = 1);

// The classic picture of a date and time:
//   d dd ddd dddd   day without/with leading zero, short/long day name
//   ddddd dddddd    short/long date format
//   m mm mmm mmmm   month, or the minute right after an h or hh
//   yy yyyy         two or four digit year
//   h hh n nn s ss  hour, minute, second without/with leading zero
//   z zzz           millisecond without/with leading zeros
//   t tt            short/long time format; c short date and long time
//   am/pm a/p ampm  a 12-hour clock with the given markers (case kept for
//                   am/pm and a/p, the settings' strings for ampm)
//   / :             the settings' separators
//   "text" 'text'   literal text; any other character is copied.
// An empty format is "c". Values outside the calendar the library knows
// (about years -9999..9999) raise EConvertError.
QString FormatDateTime(const QString& format, TDateTime value,
                       const TDateTimeFormatSettings& settings = DefaultDateTimeFormatSettings());

// Reads a date in the order of the short date format (year, month and day
// separated by the date separator; a missing year is the current one), an
// optional time "h:n[:s[.z]]" with an optional AM or PM marker, or a time
// alone. Raises EConvertError "'text' is not a valid date and time".
TDateTime StrToDateTime(QStringView text, const TDateTimeFormatSettings& settings = DefaultDateTimeFormatSettings());
bool TryStrToDateTime(QStringView text, TDateTime& value,
                      const TDateTimeFormatSettings& settings = DefaultDateTimeFormatSettings());

}  // namespace qv8
