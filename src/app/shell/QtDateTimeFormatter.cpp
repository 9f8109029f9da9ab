/*
 * Formats the core's numeric date-times through the held QLocale. Each value is decoded into civil
 * fields and rebuilt as a QDate or QTime, then written either as the locale's short date or with a
 * fixed 24-hour pattern.
 */
#include "app/shell/QtDateTimeFormatter.h"

#include "core/time/DateTime.h"

#include <QDate>
#include <QTime>

namespace horvik::app {

namespace {

QDate qtDate(double dateTime) {
    const core::CivilDateTime c = core::decodeDateTime(dateTime);
    return QDate(c.year, c.month, c.day);
}

QTime qtTime(double dateTime) {
    const core::CivilDateTime c = core::decodeDateTime(dateTime);
    return QTime(c.hour, c.minute, c.second);
}

} // namespace

std::string QtDateTimeFormatter::shortDate(double dateTime) const {
    return m_locale.toString(qtDate(dateTime), QLocale::ShortFormat).toStdString();
}

std::string QtDateTimeFormatter::time(double dateTime) const {
    // The pattern is fixed, for example 14:05:09, whatever the locale; shortTime below drops the
    // seconds and gives 14:05.
    return m_locale.toString(qtTime(dateTime), QStringLiteral("HH:mm:ss")).toStdString();
}

std::string QtDateTimeFormatter::shortTime(double dateTime) const {
    return m_locale.toString(qtTime(dateTime), QStringLiteral("HH:mm")).toStdString();
}

} // namespace horvik::app
