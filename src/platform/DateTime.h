#pragma once

#include <QDate>
#include <QTime>

namespace qv8 {

// A point in time as days since 1899-12-30 00:00 local time; the fraction is
// the time of day. Before the base date the integral part counts days back
// and the fraction still runs forward (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

TDateTime EncodeDateTime(const QDate& date, const QTime& time);
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);

}  // namespace qv8
