#pragma once

#include <QtGlobal>

#include "qv8/platform/DateTime.h"

namespace qv8::plot {

// One value in the three forms the value converter shows: a span of weeks,
// days and time of day, a calendar date and time, and a price in 32nds and
// 256ths. Days and weeks are whole counts of the same span: the weeks do
// not take the days away.
struct TvValueConverterParts {
    qint64 Weeks = 0;
    qint64 Days = 0;
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    int MilliSeconds = 0;
    TDateTime Date = 0;
    TDateTime Time = 0;
    qint64 PriceInteger = 0;
    int Price32nds = 0;
    int Price256ths = 0;
};

// The parts of a value. Above 1e14 only its fraction is taken as a span or
// date (no calendar reaches that far); the price takes the whole value.
// A value that is no finite number has all parts 0.
TvValueConverterParts SplitConverterValue(double value);

// The fraction of a day of that time; raises "Invalid argument to time
// encode" outside the time of day.
double EncodeConverterTime(int hours, int minutes, int seconds, int milliSeconds);

inline double ConverterPrice(qint64 integer, int thirtySeconds, int twoHundredFiftySixths) {
    return double(integer) + thirtySeconds / 32.0 + twoHundredFiftySixths / 256.0;
}

}  // namespace qv8::plot
