#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace horvik::core {

class DateTimeFormatter;

/// The kinds of time span. The numbers are fixed: the filter dialog lists the kinds in this order.
enum class SpanKind : std::int32_t {
    None = 0,  // no restriction
    Range = 1, // from date to to date
    Today = 2,
    Yesterday = 3,
    ThisWeek = 4, // weeks run Sunday to Saturday
    LastWeek = 5,
    ThisMonth = 6,
    LastMonth = 7,
    ThisYear = 8,
    LastYear = 9,
    DueDay = 10, // one due day for to-do items; no session passes it
};

inline constexpr int kSpanKindCount = 11;

/// The time span of the document filter. firstDay and lastDay are the resolved whole days (-1 = open); they
/// are filled by resolve() and stay put until the span is resolved again, so "today" moves on only then.
struct TimeSpan {
    int kind = 0;
    double from = 0;
    double to = 0;
    int firstDay = -1;
    int lastDay = -1;

    bool is(SpanKind k) const { return kind == static_cast<int>(k); }
};

/// The span a new document starts with: no restriction, with from and to preset to the last seven days.
TimeSpan initialTimeSpan(double today);

/// Sets firstDay and lastDay from the kind, from, to and today's date. A kind outside 0..10 resolves as
/// open (-1, -1). Days before day 0 are not supported: a from date before it resolves to day 0, so -1 keeps
/// meaning "open".
void resolve(TimeSpan& span, double today);

/// The language key of a named kind ("today" ... "last_year"), or nullptr for kinds 0, 1 and 10 (kind 1's
/// name is built from "from" and "to" by spanName) and for unknown kinds.
const char* spanNameKey(int kind);

using Translate = std::function<std::string(const std::string& key)>;

/// The name of a span as the filter text shows it: for a range "from 2024-03-01 to 2024-03-07" (the words
/// translated, the dates in the platform's short date), the translated key for the named kinds, else empty.
std::string spanName(const TimeSpan& span, const Translate& translate, const DateTimeFormatter& formatter);

/// Whether a session from start to (effective) stop touches the span on any day. Compared by whole days.
bool sessionTouchesSpan(double start, double effectiveStop, const TimeSpan& span);

/// The part of [start, stop] that lies inside the span's days: the whole length (stop - start) when the span
/// is open, otherwise the length of its intersection with [firstDay 00:00, lastDay + 1 00:00), 0 when they
/// do not meet. A span with a first day but an open last day (the due-day kind) holds no session time, in
/// line with sessionTouchesSpan, and gives 0.
double countedLength(double start, double stop, const TimeSpan& span);

} // namespace horvik::core
