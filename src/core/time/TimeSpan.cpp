/*
 * Turns a filter span's kind into whole day numbers and uses them to test and measure sessions.
 * resolve writes firstDay and lastDay from the kind and today's date; sessionTouchesSpan and
 * countedLength read only those two fields, so a change of kind, from or to takes effect only
 * after resolve runs again. A firstDay of -1 means no restriction.
 */
#include "core/time/TimeSpan.h"

#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <algorithm>

namespace horvik::core {

namespace {

int dayFrom(double dateTime) {
    // Clamping at day 0 keeps a resolved day from ever equalling -1, the open marker.
    return std::max(0, dayNumber(dateTime));
}

} // namespace

TimeSpan initialTimeSpan(double today) {
    TimeSpan span;
    const int day = dayNumber(today);
    // Six days back through today inclusive gives seven days. The kind stays None, so these dates
    // are only presets.
    span.from = double(day - 6);
    span.to = double(day);
    return span;
}

void resolve(TimeSpan& span, double today) {
    const int day = dayNumber(today);
    // 1 = Sunday ... 7 = Saturday, which anchors the week cases below.
    const int wd = weekday(today);
    int first = -1;
    int last = -1;
    switch (static_cast<SpanKind>(span.kind)) {
    case SpanKind::None:
        break;
    case SpanKind::Range:
        first = dayFrom(span.from);
        last = dayFrom(span.to);
        break;
    case SpanKind::Today:
        first = last = day;
        break;
    case SpanKind::Yesterday:
        first = last = day - 1;
        break;
    case SpanKind::ThisWeek:
        // On a Wednesday wd is 4: first = day - 3 is the Sunday before and last = day + 3 is the
        // Saturday after.
        first = day - wd + 1;
        last = day - wd + 7;
        break;
    case SpanKind::LastWeek:
        // day - wd is the Saturday before the current week, and six days earlier is its Sunday.
        first = day - wd - 6;
        last = day - wd;
        break;
    case SpanKind::ThisMonth:
        first = dayNumber(firstOfMonth(today));
        last = dayNumber(lastOfMonth(today));
        break;
    case SpanKind::LastMonth: {
        const CivilDateTime now = decodeDateTime(today);
        // In January, month - 1 is 0, which firstOfMonth carries into December of the previous
        // year.
        const double firstOfLast = firstOfMonth(now.year, now.month - 1);
        first = dayNumber(firstOfLast);
        last = dayNumber(lastOfMonth(firstOfLast));
        break;
    }
    case SpanKind::ThisYear:
        first = dayNumber(firstOfYear(today));
        last = dayNumber(lastOfYear(today));
        break;
    case SpanKind::LastYear: {
        // One day before 1 January is 31 December of the previous year.
        const double lastOfPrevious = firstOfYear(today) - 1;
        first = dayNumber(firstOfYear(lastOfPrevious));
        last = dayNumber(lastOfPrevious);
        break;
    }
    case SpanKind::DueDay:
        // lastDay stays -1 for this kind; countedLength therefore gives 0, and sessionTouchesSpan
        // rejects every session on day 0 or later.
        first = dayFrom(span.from);
        break;
    default:
        break;
    }
    span.firstDay = first;
    span.lastDay = last;
}

const char* spanNameKey(int kind) {
    switch (static_cast<SpanKind>(kind)) {
    case SpanKind::Today:
        return "today";
    case SpanKind::Yesterday:
        return "yesterday";
    case SpanKind::ThisWeek:
        return "this_week";
    case SpanKind::LastWeek:
        return "last_week";
    case SpanKind::ThisMonth:
        return "this_month";
    case SpanKind::LastMonth:
        return "last_month";
    case SpanKind::ThisYear:
        return "this_year";
    case SpanKind::LastYear:
        return "last_year";
    default:
        return nullptr;
    }
}

std::string spanName(const TimeSpan& span, const Translate& translate, const DateTimeFormatter& formatter) {
    if (span.is(SpanKind::Range)) {
        return translate("from") + " " + formatter.shortDate(span.from) + " " + translate("to") + " " +
               formatter.shortDate(span.to);
    }
    const char* key = spanNameKey(span.kind);
    return key ? translate(key) : std::string();
}

bool sessionTouchesSpan(double start, double effectiveStop, const TimeSpan& span) {
    // The span is open, so every session passes.
    if (span.firstDay == -1) {
        return true;
    }
    const int startDay = dayNumber(start);
    const int stopDay = dayNumber(effectiveStop);
    // A session is left out only when both of its ends lie before the span or both lie after it; a
    // session that covers the whole span still passes.
    if (startDay < span.firstDay && stopDay < span.firstDay) {
        return false;
    }
    if (startDay > span.lastDay && stopDay > span.lastDay) {
        return false;
    }
    return true;
}

double countedLength(double start, double stop, const TimeSpan& span) {
    if (span.firstDay == -1) {
        return stop - start;
    }
    if (span.lastDay == -1) {
        return 0.0;
    }
    // Both bounds are midnights: the span runs from firstDay 00:00 up to midnight after lastDay. A
    // session from 23:00 on day 100 to 01:00 on day 101, with a span of day 101 only, gives lo =
    // 101.0, hi = 101 + 1/24, and so one hour.
    const double lo = std::max(start, double(span.firstDay));
    const double hi = std::min(stop, double(span.lastDay) + 1.0);
    return hi > lo ? hi - lo : 0.0;
}

} // namespace horvik::core
