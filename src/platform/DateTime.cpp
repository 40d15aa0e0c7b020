#include "qv8/platform/DateTime.h"

#include <cmath>

namespace qv8 {
namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
const QDate kBaseDate(1899, 12, 30);

// The day and the milliseconds into it, a time that rounds to midnight
// carried into the next day.
std::pair<qint64, int> Split(TDateTime value) {
    qint64 day = static_cast<qint64>(std::trunc(value));
    auto milliseconds = static_cast<qint64>(std::nearbyint(std::fabs(value - static_cast<double>(day)) * kMillisecondsPerDay));
    if (milliseconds >= static_cast<qint64>(kMillisecondsPerDay)) {
        milliseconds = 0;
        day += value < 0 ? -1 : 1;
    }
    return {day, static_cast<int>(milliseconds)};
}

}  // namespace

TDateTime EncodeDateTime(const QDate& date, const QTime& time) {
    const auto day = static_cast<double>(kBaseDate.daysTo(date));
    const double fraction = static_cast<double>(QTime(0, 0).msecsTo(time)) / kMillisecondsPerDay;
    return day < 0 ? day - fraction : day + fraction;
}

QDate DateOf(TDateTime value) { return kBaseDate.addDays(Split(value).first); }

QTime TimeOf(TDateTime value) { return QTime(0, 0).addMSecs(Split(value).second); }

}  // namespace qv8
