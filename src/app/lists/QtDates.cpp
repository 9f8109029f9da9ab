/*
 * Converts between the program's day-number date-times and Qt's QDate and QTime, through core's
 * civil date encoding.
 */
#include "app/lists/QtDates.h"

#include "core/time/DateTime.h"

namespace horvik::app {

QDate qtDate(double dateTime) {
    const core::CivilDateTime c = core::decodeDateTime(dateTime);
    return QDate(c.year, c.month, c.day);
}

QTime qtTime(double dateTime) {
    const core::CivilDateTime c = core::decodeDateTime(dateTime);
    return QTime(c.hour, c.minute, c.second);
}

double fromQtDate(QDate date) {
    // A date that Qt accepts but core rejects also maps to 0, the value the program reads as no
    // date.
    if (!date.isValid() || !core::isValidDate(date.year(), date.month(), date.day())) {
        return 0;
    }
    return core::encodeDate(date.year(), date.month(), date.day());
}

double fromQtTime(QTime time) {
    if (!time.isValid()) {
        return 0;
    }
    return core::encodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

} // namespace horvik::app
