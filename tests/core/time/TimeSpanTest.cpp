/*
 * Tests time spans, which hold a kind plus from and to dates and are resolved against today into
 * first and last day numbers, with -1 meaning open. The resolved days decide whether a session
 * touches the span and how much of the session is counted. spanName turns a span into translated
 * text. Weeks run from Sunday to Saturday. The open kind lets every session through, and the
 * due-day kind counts none of them.
 */
#include "core/time/TimeSpan.h"

#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace horvik::core;

namespace {

double dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return encodeDateTime({y, mo, d, h, mi, s, 0});
}

// Day number of an ISO date. The test dates are all valid, so the optional is read directly.
int day(const char* iso) {
    return int(*parseIsoDate(iso));
}

// Builds a span of the given kind and resolves it against today, which fills in firstDay and
// lastDay.
TimeSpan resolved(SpanKind kind, double today, double from = 0, double to = 0) {
    TimeSpan span;
    span.kind = static_cast<int>(kind);
    span.from = from;
    span.to = to;
    resolve(span, today);
    return span;
}

// Shows -1 as open, so a mismatch prints readable days.
std::string dayText(int dayNo) {
    return dayNo == -1 ? "open" : formatIsoDate(dayNo);
}

} // namespace

TEST(TimeSpan, ResolvesEveryKindRelativeToToday) {
    struct Case {
        SpanKind kind;
        double today;
        const char* first;
        const char* last;
    };
    // The today values fall on a Wednesday, one second before a week ends, and one second after
    // the next week begins.
    const double wednesday = dt(2024, 3, 6, 10, 30);
    const double saturday = dt(2024, 3, 9, 23, 59, 59);
    const double sunday = dt(2024, 3, 10, 0, 0, 1);
    // Last week runs from the Sunday before this week's Sunday to the Saturday before it. Last
    // month and last year step back across year ends.
    const Case cases[] = {
        {SpanKind::None, wednesday, nullptr, nullptr},
        {SpanKind::Today, wednesday, "2024-03-06", "2024-03-06"},
        {SpanKind::Yesterday, wednesday, "2024-03-05", "2024-03-05"},
        {SpanKind::ThisWeek, wednesday, "2024-03-03", "2024-03-09"},
        {SpanKind::LastWeek, wednesday, "2024-02-25", "2024-03-02"},
        {SpanKind::ThisMonth, wednesday, "2024-03-01", "2024-03-31"},
        {SpanKind::LastMonth, wednesday, "2024-02-01", "2024-02-29"},
        {SpanKind::ThisYear, wednesday, "2024-01-01", "2024-12-31"},
        {SpanKind::LastYear, wednesday, "2023-01-01", "2023-12-31"},
        // A week ends on Saturday and the next one starts on Sunday.
        {SpanKind::ThisWeek, saturday, "2024-03-03", "2024-03-09"},
        {SpanKind::ThisWeek, sunday, "2024-03-10", "2024-03-16"},
        {SpanKind::LastWeek, sunday, "2024-03-03", "2024-03-09"},
        {SpanKind::Today, sunday, "2024-03-10", "2024-03-10"},
        {SpanKind::Yesterday, sunday, "2024-03-09", "2024-03-09"},
        // Month and year ends.
        {SpanKind::LastMonth, dt(2024, 1, 15), "2023-12-01", "2023-12-31"},
        {SpanKind::Yesterday, dt(2024, 1, 1, 8), "2023-12-31", "2023-12-31"},
        {SpanKind::ThisWeek, dt(2024, 1, 1, 8), "2023-12-31", "2024-01-06"},
        {SpanKind::ThisMonth, dt(2024, 2, 10), "2024-02-01", "2024-02-29"},
        {SpanKind::ThisMonth, dt(2023, 2, 10), "2023-02-01", "2023-02-28"},
        {SpanKind::ThisMonth, dt(2023, 12, 31, 23), "2023-12-01", "2023-12-31"},
        {SpanKind::LastMonth, dt(2023, 3, 31), "2023-02-01", "2023-02-28"},
        {SpanKind::LastYear, dt(2024, 1, 1), "2023-01-01", "2023-12-31"},
    };
    for (const auto& c : cases) {
        const TimeSpan span = resolved(c.kind, c.today);
        const int first = c.first ? day(c.first) : -1;
        const int last = c.last ? day(c.last) : -1;
        EXPECT_EQ(dayText(span.firstDay), dayText(first))
            << "kind " << int(c.kind) << " on " << formatXmlDateTime(c.today);
        EXPECT_EQ(dayText(span.lastDay), dayText(last))
            << "kind " << int(c.kind) << " on " << formatXmlDateTime(c.today);
    }
}

TEST(TimeSpan, ResolvesRangeAndDueDayFromTheirDates) {
    const double today = dt(2024, 3, 6, 10, 30);
    // Times of day are dropped, so a range resolves to the day numbers of its from and to dates.
    const TimeSpan range = resolved(SpanKind::Range, today, dt(2024, 2, 1, 15), dt(2024, 2, 10, 23, 59));
    EXPECT_EQ(range.firstDay, day("2024-02-01"));
    EXPECT_EQ(range.lastDay, day("2024-02-10"));

    const TimeSpan due = resolved(SpanKind::DueDay, today, dt(2024, 5, 1, 12));
    EXPECT_EQ(due.firstDay, day("2024-05-01"));
    // A due day has only a first day, and lastDay stays -1.
    EXPECT_EQ(due.lastDay, -1);

    // A from date before day 0 must not turn into -1, which would read as "open".
    EXPECT_EQ(resolved(SpanKind::Range, today, -3.5, 5).firstDay, 0);
}

TEST(TimeSpan, ResolvesUnknownKindsAsOpen) {
    TimeSpan span = resolved(SpanKind::Today, dt(2024, 3, 6));
    // Reuses a resolved span, so the unknown kind must reset both days to -1 rather than keep the
    // old ones.
    span.kind = 42;
    resolve(span, dt(2024, 3, 6));
    EXPECT_EQ(span.firstDay, -1);
    EXPECT_EQ(span.lastDay, -1);
    EXPECT_EQ(spanNameKey(42), nullptr);
    EXPECT_EQ(spanNameKey(-1), nullptr);
}

TEST(TimeSpan, StartsOpenWithTheLastSevenDaysPreset) {
    const TimeSpan span = initialTimeSpan(dt(2024, 3, 6, 15, 45));
    EXPECT_EQ(span.kind, 0);
    // The preset from date is today's date minus six days with the time dropped, so the preset
    // covers seven days. The kind stays 0 and the days remain unresolved.
    EXPECT_EQ(span.from, encodeDate(2024, 2, 29));
    EXPECT_EQ(span.to, encodeDate(2024, 3, 6));
    EXPECT_EQ(span.firstDay, -1);
    EXPECT_EQ(span.lastDay, -1);
}

TEST(TimeSpan, NamesSpansWithTranslatedTexts) {
    std::vector<std::string> asked;
    // Records every key asked for, translates only from and to, and echoes the others as <key>.
    const Translate translate = [&asked](const std::string& key) {
        asked.push_back(key);
        static const std::map<std::string, std::string> texts = {{"from", "von"}, {"to", "bis"}};
        const auto it = texts.find(key);
        return it != texts.end() ? it->second : "<" + key + ">";
    };
    const IsoDateTimeFormatter formatter;
    const double today = dt(2024, 3, 6, 10, 30);

    EXPECT_EQ(spanName(resolved(SpanKind::Range, today, dt(2024, 3, 1, 8), dt(2024, 3, 7, 18)), translate, formatter),
              "von 2024-03-01 bis 2024-03-07");

    const char* keys[] = {"today",      "yesterday",  "this_week", "last_week",
                          "this_month", "last_month", "this_year", "last_year"};
    // Kinds 2 to 9 map in order to the keys from today to last_year, and each name is the
    // translated key alone.
    for (int kind = 2; kind <= 9; ++kind) {
        ASSERT_STREQ(spanNameKey(kind), keys[kind - 2]);
        EXPECT_EQ(spanName(resolved(static_cast<SpanKind>(kind), today), translate, formatter),
                  std::string("<") + keys[kind - 2] + ">");
    }

    // The open and due-day spans give empty names without calling the translator.
    asked.clear();
    EXPECT_EQ(spanName(resolved(SpanKind::None, today), translate, formatter), "");
    EXPECT_EQ(spanName(resolved(SpanKind::DueDay, today, today), translate, formatter), "");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(spanNameKey(0), nullptr);
    EXPECT_EQ(spanNameKey(1), nullptr);
    EXPECT_EQ(spanNameKey(10), nullptr);
}

TEST(TimeSpan, LetsSessionsThroughThatTouchItsDays) {
    const double today = dt(2024, 3, 6, 10, 30);
    const TimeSpan todaySpan = resolved(SpanKind::Today, today);
    struct Case {
        double start;
        double stop;
        bool passes;
    };
    // Days decide, not times. A session ending exactly at today's 00:00 still touches today, and a
    // reversed session still touches the days between its two ends.
    const Case cases[] = {
        {dt(2024, 3, 5, 23), dt(2024, 3, 6, 1), true},          // over midnight into today
        {dt(2024, 3, 6, 23), dt(2024, 3, 7, 1), true},          // over midnight out of today
        {dt(2024, 3, 5, 22), dt(2024, 3, 6, 0), true},          // ends at today 00:00: touches by day
        {dt(2024, 3, 5, 9), dt(2024, 3, 5, 23, 59, 59), false}, // yesterday
        {dt(2024, 3, 7, 0), dt(2024, 3, 7, 2), false},          // tomorrow
        {dt(2024, 3, 1, 9), dt(2024, 3, 9, 17), true},          // runs over the whole span
        {dt(2024, 3, 7, 9), dt(2024, 3, 5, 17), true},          // stop before start still touches
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sessionTouchesSpan(c.start, c.stop, todaySpan), c.passes)
            << formatXmlDateTime(c.start) << " - " << formatXmlDateTime(c.stop);
        // An open span lets every session through, and a due-day span lets none through.
        EXPECT_TRUE(sessionTouchesSpan(c.start, c.stop, resolved(SpanKind::None, today)));
        EXPECT_FALSE(sessionTouchesSpan(c.start, c.stop, resolved(SpanKind::DueDay, today, today)));
    }
}

TEST(TimeSpan, CountsOnlyThePartOfASessionInsideItsDays) {
    const double today = dt(2024, 3, 6, 10, 30);
    const TimeSpan todaySpan = resolved(SpanKind::Today, today);
    const TimeSpan week = resolved(SpanKind::ThisWeek, today);
    const TimeSpan open = resolved(SpanKind::None, today);
    const TimeSpan due = resolved(SpanKind::DueDay, today, today);
    struct Case {
        const TimeSpan& span;
        double start;
        double stop;
        std::int64_t counted;
    };
    // Only the part inside the span's days counts. A session ending at today's 00:00 counts 0, and
    // a reversed session counts 0. The week clips a session crossing both of its ends to 7 full
    // days, and clips a Saturday evening session to 4 hours. The open span counts the whole
    // session, 374 days.
    const Case cases[] = {
        {todaySpan, dt(2024, 3, 5, 23), dt(2024, 3, 6, 1), kMsPerHour},
        {todaySpan, dt(2024, 3, 6, 23), dt(2024, 3, 7, 2), kMsPerHour},
        {todaySpan, dt(2024, 3, 6, 9), dt(2024, 3, 6, 11, 30), 150 * kMsPerMinute},
        {todaySpan, dt(2024, 3, 5, 22), dt(2024, 3, 6, 0), 0},
        {todaySpan, dt(2024, 3, 5, 9), dt(2024, 3, 5, 17), 0},
        {todaySpan, dt(2024, 3, 6, 17), dt(2024, 3, 6, 9), 0}, // stop before start
        {week, dt(2024, 3, 2, 12), dt(2024, 3, 10, 12), 7 * kMsPerDay},
        {week, dt(2024, 3, 9, 20), dt(2024, 3, 10, 4), 4 * kMsPerHour},
        {open, dt(2023, 3, 2, 12), dt(2024, 3, 10, 12), 374 * kMsPerDay},
        {due, dt(2024, 3, 6, 9), dt(2024, 3, 6, 17), 0},
    };
    for (const auto& c : cases) {
        // Compared in whole milliseconds, so float noise in the differences cannot affect the
        // result.
        EXPECT_EQ(toMilliseconds(countedLength(c.start, c.stop, c.span)), c.counted)
            << "kind " << c.span.kind << ": " << formatXmlDateTime(c.start) << " - " << formatXmlDateTime(c.stop);
    }
}
