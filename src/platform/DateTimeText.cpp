/*
 * Writes date-time numbers as text from picture strings, reads such text back, and converts
 * between day numbers and calendar parts. Formatting uses one TDateTimeWriter per call: its
 * constructor checks and splits the value, Write walks the picture, and composite specifiers
 * re-enter Write one level deeper, appending to the same buffer. Reading goes through ReadDate and
 * ReadTime, which test ranges before they encode, so bad text comes back as false and
 * StrToDateTime turns that into an exception.
 */
#include "qv8/platform/DateTimeText.h"

#include <QDate>
#include <QTime>

#include <cmath>

#include "qv8/platform/Clock.h"

namespace qv8 {
namespace {

// 0001-01-01 and 9999-12-31 and the day after.
constexpr double kFirstDay = -693593;
// An exclusive bound, so that times during the last day pass: 2958465.75 is 9999-12-31 18:00.
constexpr double kPastLastDay = 2958466;

void CheckRange(TDateTime value) {
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(value >= kFirstDay && value < kPastLastDay))
        throw EConvertError(QStringLiteral("Invalid argument to date decode"));
}

QString Padded(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

// Writes one date-time picture; recursive for the composite specifiers.
class TDateTimeWriter {
public:
    // Decoding raises EConvertError for a value out of range before any text is written. Qt
    // numbers Monday 1 to Sunday 7; the remainder by 7 turns Sunday into 0, as the Sunday-first
    // name arrays need. The settings are held by reference and must outlive the writer.
    TDateTimeWriter(TDateTime value, const TDateTimeFormatSettings& settings)
        : FDate(DecodeDate(value)), FTime(DecodeTime(value)), FWeekDay(DateOf(value).dayOfWeek() % 7),
          FSettings(settings) {}

    void Write(const QString& format, int depth) {
        // The caller's format is level 0, and formats it pulls in go down to level 2. The limit
        // ends the recursion when a settings format names itself, such as a ShortDateFormat that
        // contains "ddddd".
        if (depth > 2) return;
        // Found out before the loop, because the marker usually follows the hour it affects, as in
        // "h:nn am/pm".
        FUses12Hour = UsesTwelveHourClock(format);
        qsizetype i = 0;
        bool lastWasHour = false;
        while (i < format.size()) {
            const QChar c = format[i].toLower();
            const qsizetype run = RunLength(format, i);
            bool hour = false;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype end = format.indexOf(format[i], i + 1);
                // Only the same quote character closes a literal, so a double-quoted text may hold
                // an apostrophe. Without a closing quote the rest of the format is literal, and i
                // ends past the size, which stops the loop.
                const qsizetype stop = end < 0 ? format.size() : end;
                FOut += format.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (c == QLatin1Char('a')) {
                i += WriteMarker(format, i);
                continue;
            }
            if (c == QLatin1Char('d')) {
                WriteDay(std::min<qsizetype>(run, 6), depth);
            } else if (c == QLatin1Char('m')) {
                // After an hour, "m" and "mm" are minutes while "mmm" and longer stay month names.
                // The minutes then reset lastWasHour, so in "hh:mm mm" the second "mm" is the
                // month.
                if (lastWasHour && run <= 2) FOut += run == 2 ? Padded(FTime.Minute, 2) : QString::number(FTime.Minute);
                else WriteMonth(std::min<qsizetype>(run, 4));
            } else if (c == QLatin1Char('y')) {
                FOut += run <= 2 ? Padded(FDate.Year % 100, 2) : Padded(FDate.Year, 4);
            } else if (c == QLatin1Char('h')) {
                FOut += run >= 2 ? Padded(Hour(), 2) : QString::number(Hour());
                hour = true;
            } else if (c == QLatin1Char('n')) {
                FOut += run >= 2 ? Padded(FTime.Minute, 2) : QString::number(FTime.Minute);
            } else if (c == QLatin1Char('s')) {
                FOut += run >= 2 ? Padded(FTime.Second, 2) : QString::number(FTime.Second);
            } else if (c == QLatin1Char('z')) {
                FOut += run >= 3 ? Padded(FTime.Millisecond, 3) : QString::number(FTime.Millisecond);
            } else if (c == QLatin1Char('t')) {
                Nested(run >= 2 ? FSettings.LongTimeFormat : FSettings.ShortTimeFormat, depth);
            } else if (c == QLatin1Char('c')) {
                WriteComposite(depth);
            } else if (c == QLatin1Char('/')) {
                FOut += FSettings.DateSeparator;
            } else if (c == QLatin1Char(':')) {
                FOut += FSettings.TimeSeparator;
            } else {
                FOut += QString(format[i]).repeated(run);
            }
            // A specifier run is taken whole ("hhh" is "hh" then "h").
            i += Consumed(c, run);
            // Only letters count: "hh:mm" still writes minutes.
            if (c.isLetter()) lastWasHour = hour;
        }
    }

    const QString& Text() const { return FOut; }

private:
    static qsizetype RunLength(const QString& format, qsizetype i) {
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == format[i].toLower()) ++n;
        return n;
    }

    // Must agree with the widths the branches of Write handle, since whatever is left of a longer
    // run is read as a new specifier. For the year 2024, "yyyyy" takes four letters and writes
    // 2024, then the last "y" writes 24. For 7 milliseconds, "zzzz" writes 007 and then 7.
    static qsizetype Consumed(QChar c, qsizetype run) {
        if (c == QLatin1Char('d')) return std::min<qsizetype>(run, 6);
        if (c == QLatin1Char('m')) return std::min<qsizetype>(run, 4);
        if (c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s') ||
            c == QLatin1Char('t'))
            return run <= 2 ? run : (c == QLatin1Char('y') ? std::min<qsizetype>(run, 4) : 2);
        if (c == QLatin1Char('z')) return std::min<qsizetype>(run, 3);
        if (c == QLatin1Char('c')) return 1;
        return run;
    }

    // Skips quoted text by the same rule as Write, so a literal that happens to contain "am/pm"
    // does not switch the hours to the 12-hour clock.
    static bool UsesTwelveHourClock(const QString& format) {
        bool quoted = false;
        QChar quote;
        for (qsizetype i = 0; i < format.size(); ++i) {
            if (quoted) {
                quoted = format[i] != quote;
                continue;
            }
            if (format[i] == QLatin1Char('"') || format[i] == QLatin1Char('\'')) {
                quoted = true;
                quote = format[i];
            } else if (MarkerLength(format, i) > 0) {
                return true;
            }
        }
        return false;
    }

    // Gives the length of the marker starting at i, or 0 for none. Near the end of the format mid
    // returns a shorter text, which simply fails to match.
    static qsizetype MarkerLength(const QString& format, qsizetype i) {
        const QString rest = format.mid(i, 5);
        if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) return 5;
        if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) return 4;
        if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) return 3;
        return 0;
    }

    // Returns how many characters of the format it used. An "a" that starts no marker is copied
    // and counts as 1, so the loop in Write still advances. The afternoon half begins at offset 3
    // in "am/pm" and at offset 2 in "a/p".
    qsizetype WriteMarker(const QString& format, qsizetype i) {
        const qsizetype length = MarkerLength(format, i);
        const bool pm = FTime.Hour >= 12;
        if (length == 0) {
            FOut += format[i];
            return 1;
        }
        if (length == 4) {
            FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
        } else {
            // The marker's own letters decide the case: "am/pm" writes "am",
            // "AM/PM" writes "AM".
            const QString marker = length == 5 ? format.mid(i + (pm ? 3 : 0), 2) : format.mid(i + (pm ? 2 : 0), 1);
            FOut += marker;
        }
        return length;
    }

    int Hour() const {
        if (!FUses12Hour) return FTime.Hour;
        // Hours 0 and 12 both leave 0 here and are shown as 12; 13 becomes 1 and 23 becomes 11.
        const int hour = FTime.Hour % 12;
        return hour == 0 ? 12 : hour;
    }

    // Write caps the run at 6, so the default case stands for exactly "dddddd".
    void WriteDay(qsizetype run, int depth) {
        switch (run) {
        case 1: FOut += QString::number(FDate.Day); break;
        case 2: FOut += Padded(FDate.Day, 2); break;
        case 3: FOut += FSettings.ShortDayNames[static_cast<std::size_t>(FWeekDay)]; break;
        case 4: FOut += FSettings.LongDayNames[static_cast<std::size_t>(FWeekDay)]; break;
        case 5: Nested(FSettings.ShortDateFormat, depth); break;
        default: Nested(FSettings.LongDateFormat, depth); break;
        }
    }

    void WriteMonth(qsizetype run) {
        const auto index = static_cast<std::size_t>(FDate.Month - 1);
        switch (run) {
        case 1: FOut += QString::number(FDate.Month); break;
        case 2: FOut += Padded(FDate.Month, 2); break;
        case 3: FOut += FSettings.ShortMonthNames[index]; break;
        default: FOut += FSettings.LongMonthNames[index]; break;
        }
    }

    void WriteComposite(int depth) {
        Nested(FSettings.ShortDateFormat, depth);
        // At exact midnight the time is left out: with the default settings 2.0 gives "1900/1/1"
        // and 2.5 gives "1900/1/1 12:00:00". One millisecond past midnight is enough to show it.
        if (FTime.Hour != 0 || FTime.Minute != 0 || FTime.Second != 0 || FTime.Millisecond != 0) {
            FOut += QLatin1Char(' ');
            Nested(FSettings.LongTimeFormat, depth);
        }
    }

    void Nested(const QString& format, int depth) {
        // Write sets the flag anew for the nested format. Without restoring it, the "h" in "t h
        // am/pm" would lose its 12-hour clock after the short time format.
        const bool saved = FUses12Hour;
        Write(format, depth + 1);
        FUses12Hour = saved;
    }

    TDecodedDate FDate;
    TDecodedTime FTime;
    int FWeekDay;
    const TDateTimeFormatSettings& FSettings;
    bool FUses12Hour = false;
    QString FOut;
};

// The dates a date value holds: years 1 to 9999, as the date functions
// accept them.
bool IsEncodableDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

// Reads numbers separated by one separator; false unless the whole text is
// used.
// digits, when given, gets the number of characters each number was written
// with.
bool ReadNumbers(QStringView text, QChar separator, std::vector<int>& numbers, std::vector<qsizetype>* digits = nullptr) {
    // Blanks around a number are allowed, but an empty part, as in "1//2", fails. A sign is
    // accepted, so callers must check ranges. After a failure the vector may already hold the
    // numbers read before it.
    for (QStringView part : text.split(separator)) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || part.trimmed().isEmpty()) return false;
        numbers.push_back(value);
        if (digits) digits->push_back(part.trimmed().size());
    }
    return true;
}

bool ReadDate(QStringView text, const TDateTimeFormatSettings& settings, TDateTime& value) {
    std::vector<int> n;
    std::vector<qsizetype> digits;
    if (!ReadNumbers(text, settings.DateSeparator, n, &digits) || n.size() < 2 || n.size() > 3) return false;
    // The order of day, month and year follows the short date format.
    const QString order = settings.ShortDateFormat.toLower();
    const qsizetype y = order.indexOf(QLatin1Char('y'));
    const qsizetype m = order.indexOf(QLatin1Char('m'));
    const qsizetype d = order.indexOf(QLatin1Char('d'));
    int year = DecodeDate(Now()).Year;
    int month = 0;
    int day = 0;
    // With two numbers the year's place in the format is ignored: by the default "yyyy/m/d", "3/5"
    // is March 5 of the current year.
    if (n.size() == 2) {
        month = m < d ? n[0] : n[1];
        day = m < d ? n[1] : n[0];
    } else {
        // Counts the letters standing before position p, which is the index of that part in n. For
        // "m/d/yyyy" the positions are m 0, d 2 and y 4, so the year is n[2].
        const auto rank = [&](qsizetype p) { return int(p > y) + int(p > m) + int(p > d); };
        year = n[static_cast<std::size_t>(rank(y))];
        month = n[static_cast<std::size_t>(rank(m))];
        day = n[static_cast<std::size_t>(rank(d))];
        // Only a year written with two digits or fewer takes a century:
        // "0066", as a date of the year 66 is written, is that year.
        if (year >= 0 && year < 100 && digits[static_cast<std::size_t>(rank(y))] <= 2) year += year < 50 ? 2000 : 1900;
    }
    // Tested after the century is added (49 becomes 2049, 50 becomes 1950). It turns a date such
    // as 2023/2/29 into false, where EncodeDate would raise.
    if (!IsEncodableDate(year, month, day)) return false;
    value = EncodeDate(year, month, day);
    return true;
}

bool ReadTime(QStringView text, const TDateTimeFormatSettings& settings, TDateTime& value) {
    QString body = text.trimmed().toString();
    int shift = -1;  // -1 no marker, 0 AM, 12 PM
    for (const auto& [marker, hours] : {std::pair{settings.TimeAMString, 0}, std::pair{settings.TimePMString, 12}}) {
        if (!marker.isEmpty() && body.endsWith(marker, Qt::CaseInsensitive)) {
            // The blank left in front of a removed marker does no harm, since the numbers are
            // trimmed when read: "3:15 PM" leaves "3:15 ".
            body.chop(marker.size());
            shift = hours;
        }
    }
    int millisecond = 0;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        bool ok = false;
        // The digits are a count of milliseconds, not a decimal fraction: ".5" is 5 ms and ".250"
        // is 250 ms.
        millisecond = body.mid(dot + 1).trimmed().toInt(&ok);
        if (!ok) return false;
        body.truncate(dot);
    }
    std::vector<int> n;
    if (!ReadNumbers(body, settings.TimeSeparator, n) || n.size() < 2 || n.size() > 3) return false;
    int hour = n[0];
    if (shift >= 0) {
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15. The check before it refuses "0:30
        // AM" and "13:00 PM".
        hour = hour % 12 + shift;
    }
    const int second = n.size() == 3 ? n[2] : 0;
    if (!QTime::isValid(hour, n[1], second, millisecond)) return false;
    value = EncodeTime(hour, n[1], second, millisecond);
    return true;
}

}  // namespace

const TDateTimeFormatSettings& DefaultDateTimeFormatSettings() {
    static const TDateTimeFormatSettings settings;
    return settings;
}

TDateTime EncodeDate(int year, int month, int day) {
    if (!IsEncodableDate(year, month, day))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return EncodeDateTime(QDate(year, month, day), QTime(0, 0));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (!QTime::isValid(hour, minute, second, millisecond))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // The sum is the milliseconds since midnight; 06:00 gives 21600000 / 86400000 = 0.25. The
    // result stays below 1.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

TDecodedDate DecodeDate(TDateTime value) {
    CheckRange(value);
    const QDate date = DateOf(value);
    return {date.year(), date.month(), date.day()};
}

// TimeOf and DateOf round to the millisecond in the same way, so the two decoders agree near
// midnight: 1.9999999999 decodes as 00:00 of day 2, not as the end of day 1.
TDecodedTime DecodeTime(TDateTime value) {
    CheckRange(value);
    const QTime time = TimeOf(value);
    return {time.hour(), time.minute(), time.second(), time.msec()};
}

TDateTime IncMonth(TDateTime value, int months) {
    CheckRange(value);
    const QDate date = DateOf(value);
    // Counts months from year 0 in 64 bits, so a huge count cannot overflow. January 2024 minus 2
    // gives 24286, which is year 2023 with remainder 10, November.
    const long long total = static_cast<long long>(date.year()) * 12 + (date.month() - 1) + months;
    // Rounds down for negative totals too, which keeps the month within 1 to 12; the year check
    // below then refuses the result.
    const auto year = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    const int month = static_cast<int>(total - static_cast<long long>(year) * 12) + 1;
    if (year < 1 || year > 9999) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    const int day = std::min(date.day(), QDate(year, month, 1).daysInMonth());
    // Encoded afresh because the time is subtracted for days before 1899-12-30 and added
    // afterwards; carrying the old fraction over would go wrong when the move crosses that date.
    return EncodeDateTime(QDate(year, month, day), TimeOf(value));
}

QString FormatDateTime(const QString& format, TDateTime value, const TDateTimeFormatSettings& settings) {
    TDateTimeWriter writer(value, settings);
    writer.Write(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return writer.Text();
}

// The date separator decides whether a date is expected; otherwise the whole text must be a time,
// which lands on day 0. The first blank ends the date, so "2024/1/5 3:15 PM" splits into
// "2024/1/5" and "3:15 PM". The caller's value is left unchanged on failure.
bool TryStrToDateTime(QStringView text, TDateTime& value, const TDateTimeFormatSettings& settings) {
    const QStringView trimmed = text.trimmed();
    TDateTime date = 0;
    TDateTime time = 0;
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (trimmed.contains(settings.DateSeparator)) {
        const QStringView datePart = blank < 0 ? trimmed : trimmed.left(blank);
        if (!ReadDate(datePart, settings, date)) return false;
        if (blank >= 0 && !ReadTime(trimmed.mid(blank + 1), settings, time)) return false;
    } else if (!ReadTime(trimmed, settings, time)) {
        return false;
    }
    // Before the base date the time counts away from zero: day -1 at 06:00 is -1.25.
    value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(QStringView text, const TDateTimeFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

}  // namespace qv8
