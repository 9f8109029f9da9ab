#pragma once

#include <QDate>
#include <QTime>

namespace horvik::app {

// Between the program's date-times (days since 30 December 1899, local time) and Qt's date and time values.

QDate qtDate(double dateTime);
/// The time of day to the second.
QTime qtTime(double dateTime);
/// Midnight of the date; an invalid date gives day 0.
double fromQtDate(QDate date);
/// The time of day as a fraction of a day; an invalid time gives 0.
double fromQtTime(QTime time);

} // namespace horvik::app
