/*
 * Computes live statistics: the time filtered sessions spent today and this week, and when running
 * sessions reach each hour target. RealTimeStat stores gids of the week's and today's sessions. It
 * collects the week again only on the first call or when the week start changes; on a new day it
 * picks today's sessions out of the stored week. Each refresh looks the gids up again and sums
 * overlaps at the given time. realTimeLines and realTimeText turn the totals into label/value
 * pairs and tab-separated text.
 */
#include "core/reports/RealTime.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/Period.h"
#include "core/reports/FilteredSessions.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <algorithm>
#include <cmath>

namespace horvik::core {

namespace {

// The part of [start, stop] inside [from, to]; 0 when they do not meet (or the session ends before it
// starts).
double overlap(double from, double to, double start, double stop) {
    return std::max(0.0, std::min(to, stop) - std::max(from, start));
}

// A session running into the interval belongs to it even while its overlap is still 0 (started this very
// moment, or running since yesterday at midnight): it drives the targets from the first refresh on.
bool touches(double from, double to, const Period* s, double now) {
    return overlap(from, to, s->start(), s->effectiveStop(now)) > 0 || (!s->stopped() && s->start() < to);
}

// The live session of a gid, or none.
const Period* sessionOf(const AdvTimerFile& doc, std::int32_t gid) {
    // Gids are looked up on every refresh, so a session deleted since collection drops out.
    const GidObj* object = doc.findObject(gid);
    return object != nullptr && object->kind() == GidObj::Kind::Period && !object->deleted()
               ? static_cast<const Period*>(object)
               : nullptr;
}

std::vector<const Period*> sessionsOf(const AdvTimerFile& doc, const std::vector<std::int32_t>& gids) {
    std::vector<const Period*> out;
    out.reserve(gids.size());
    for (std::int32_t gid : gids) {
        if (const Period* s = sessionOf(doc, gid)) {
            out.push_back(s);
        }
    }
    return out;
}

// Only the first occurrence is replaced.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

} // namespace

int weekStartDay(double dateTime) {
    // This is the day number whose weekday is 1. For example, day 100 with weekday 3 gives a week
    // start of day 98.
    return dayNumber(dateTime) - weekday(dateTime) + 1;
}

void RealTimeStat::collect(const AdvTimerFile& doc, double now) {
    m_week.clear();
    m_day = dayNumber(now);
    m_weekStart = weekStartDay(now);
    // Day numbers serve as date-time values here, so the week covers [from, from + 7).
    const double from = m_weekStart;
    const double to = from + 7;
    forEachFilteredSession(doc, [&](const Period* s) {
        if (touches(from, to, s, now)) {
            m_week.push_back(s->gid());
        }
    });
    m_collected = true;
    // takeToday reads m_week, so it must come after the week is collected.
    takeToday(doc, now);
}

void RealTimeStat::takeToday(const AdvTimerFile& doc, double now) {
    m_today.clear();
    const double from = m_day;
    for (const Period* s : sessionsOf(doc, m_week)) {
        if (touches(from, from + 1, s, now)) {
            m_today.push_back(s->gid());
        }
    }
}

RealTimeTotals RealTimeStat::refresh(const AdvTimerFile& doc, double now) {
    // A new week collects everything again. Within the same week, a new day only filters the
    // stored week list.
    if (!m_collected || weekStartDay(now) != m_weekStart) {
        collect(doc, now);
    } else if (dayNumber(now) != m_day) {
        m_day = dayNumber(now);
        takeToday(doc, now);
    }
    return realTimeTotals(sessionsOf(doc, m_today), sessionsOf(doc, m_week), now);
}

RealTimeTotals realTimeTotals(const std::vector<const Period*>& today, const std::vector<const Period*>& week,
                              double now) {
    RealTimeTotals t;
    const double day = dayNumber(now);
    const double sunday = weekStartDay(now);
    for (const Period* s : today) {
        t.today += overlap(day, day + 1, s->start(), s->effectiveStop(now));
        if (!s->stopped()) {
            ++t.running;
        }
    }
    for (const Period* s : week) {
        t.week += overlap(sunday, sunday + 7, s->start(), s->effectiveStop(now));
    }
    // Targets are set only while a session is running; otherwise they keep their initial values.
    if (t.running > 0) {
        // Sessions running side by side each add their time: together they reach a target r times as fast.
        const double r = t.running;
        // For example, an 8-hour target with 6 hours done today and two sessions running lies one
        // hour after now. A passed target gives a time before now.
        t.targets[0] = now + (kRealTimeTargetHours[0] * kOneHour - t.today) / r;
        t.targets[1] = now + (kRealTimeTargetHours[1] * kOneHour - t.today) / r;
        t.targets[2] = now + (kRealTimeTargetHours[2] * kOneHour - t.week) / r;
        t.targets[3] = now + (kRealTimeTargetHours[3] * kOneHour - t.week) / r;
    }
    return t;
}

std::string targetText(double target, double now, const DateTimeFormatter& dates, const RealTimeTranslate& translate) {
    // A passed target shows nothing, and one on a later day shows a fixed text; otherwise the
    // short time is shown.
    if (target < now) {
        return {};
    }
    if (dayNumber(target) != dayNumber(now)) {
        return translate("stats.nottoday");
    }
    return translate("at~") + " " + dates.shortTime(target);
}

std::vector<std::pair<std::string, std::string>> realTimeLines(const RealTimeTotals& totals, double now,
                                                               const DateTimeFormatter& dates,
                                                               const RealTimeTranslate& translate) {
    const auto reach = [&](std::size_t i) {
        // The first "%1" in the translated label becomes the target's hours.
        return std::pair{replaced(translate("stats.ReachXHours"), "%1", std::to_string(kRealTimeTargetHours[i])) + ":",
                         targetText(totals.targets[i], now, dates, translate)};
    };
    // The empty pairs stand for blank separator lines.
    return {
        {translate("stats.TimeSpentToday") + ":", lengthText(totals.today)},
        reach(0),
        reach(1),
        {},
        {translate("stats.TimeSpentThisWeek") + ":", lengthText(totals.week)},
        reach(2),
        reach(3),
        {},
        {translate("currenttime") + ":", dates.shortTime(now)},
    };
}

std::string realTimeText(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string out;
    for (const auto& [label, value] : lines) {
        // An empty pair still ends a line, which leaves that line blank.
        if (!label.empty() || !value.empty()) {
            out += label + "\t" + value;
        }
        out += "\n";
    }
    return out;
}

} // namespace horvik::core
