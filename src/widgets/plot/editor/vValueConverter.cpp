/*
 * Breaks a number into the parts a converter shows and turns a time of day back into a fraction.
 * The whole part counts days and the fraction is the time of day, so 1.5 is one day and 12 hours;
 * the price parts read the same fraction in 32nds and 256ths.
 */
#include "qv8/widgets/plot/editor/vValueConverter.h"

#include <cmath>

#include "qv8/platform/Exception.h"

namespace qv8::plot {
namespace {

constexpr double kLargestDateValue = 1e14;
constexpr double kMilliSecondsPerDay = 86400000.0;
constexpr double kThirtySecond = 0.03125;
constexpr double kTwoHundredFiftySixth = 0.00390625;

}  // namespace

TvValueConverterParts SplitConverterValue(double value) {
    TvValueConverterParts parts;
    if (!std::isfinite(value)) return parts;
    const double t = value <= kLargestDateValue ? value : value - std::trunc(value);
    const double days = std::trunc(t);
    parts.Date = days;
    parts.Time = t - days;
    parts.Days = static_cast<qint64>(days);
    parts.Weeks = parts.Days / 7;
    qint64 milliSeconds = std::llround(std::abs(t - days) * kMilliSecondsPerDay);
    // Rounding can reach a full day; capping it shows 23:59:59.999 instead of hour 24.
    if (milliSeconds >= qint64(kMilliSecondsPerDay)) milliSeconds = qint64(kMilliSecondsPerDay) - 1;
    parts.Hours = int(milliSeconds / 3600000);
    parts.Minutes = int(milliSeconds / 60000 % 60);
    parts.Seconds = int(milliSeconds / 1000 % 60);
    parts.MilliSeconds = int(milliSeconds % 1000);

    const double whole = std::trunc(value);
    const double fraction = value - whole;
    // A price beyond 64 bits has no integer part to show.
    parts.PriceInteger = std::abs(whole) < 9e18 ? static_cast<qint64>(whole) : 0;
    // For 100.515625 the fraction holds 16 whole 32nds, and the remaining 0.015625 makes 4 256ths.
    parts.Price32nds = int(std::trunc(fraction / kThirtySecond));
    parts.Price256ths = int(std::trunc((fraction - parts.Price32nds / 32.0) / kTwoHundredFiftySixth));
    return parts;
}

double EncodeConverterTime(int hours, int minutes, int seconds, int milliSeconds) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || milliSeconds < 0 ||
        milliSeconds > 999)
        throw Exception("Invalid argument to time encode");
    // Six hours are 21600000 ms, which gives 0.25.
    return (((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + milliSeconds) / kMilliSecondsPerDay;
}

}  // namespace qv8::plot
