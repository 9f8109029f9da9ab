#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class DateTimeFormatter;
class Period;

/// The hours the real-time panel counts towards: two for today, two for this week.
inline constexpr std::array<int, 4> kRealTimeTargetHours = {4, 8, 36, 40};

/// What the real-time panel shows at one moment.
struct RealTimeTotals {
    double today = 0; // days
    double week = 0;
    /// The clock time each target is reached at (4 h, 8 h today; 36 h, 40 h this week); 0 while nothing runs.
    std::array<double, 4> targets{};
    /// Sessions of today that are still running.
    int running = 0;
};

/// Today's and this week's sessions of the document's filter, kept so that the periodic refresh reads only
/// them: the whole document is read when it changes, never on the clock. Sessions are kept by gid, so one that
/// a merge freed in between is passed over instead of read.
class RealTimeStat {
public:
    /// One pass over the filtered sessions: keeps those that overlap this week (today lies inside it).
    void collect(const AdvTimerFile& doc, double now);
    /// Totals and targets at `now`. Past midnight today's sessions are taken again from the week's; only a new
    /// week needs another pass over the document.
    RealTimeTotals refresh(const AdvTimerFile& doc, double now);

    const std::vector<std::int32_t>& todaySessions() const { return m_today; }
    const std::vector<std::int32_t>& weekSessions() const { return m_week; }
    /// The first days of today and of this week as collected.
    int day() const { return m_day; }
    int weekStart() const { return m_weekStart; }

private:
    void takeToday(const AdvTimerFile& doc, double now);

    std::vector<std::int32_t> m_today;
    std::vector<std::int32_t> m_week;
    int m_day = 0;
    int m_weekStart = 0;
    bool m_collected = false;
};

/// The totals of given lists at `now`: overlaps with today and this week, the targets shared by the sessions
/// running in parallel today.
RealTimeTotals realTimeTotals(const std::vector<const Period*>& today, const std::vector<const Period*>& week,
                              double now);

/// The Sunday that begins the week of a date-time (weekday 1).
int weekStartDay(double dateTime);

using RealTimeTranslate = std::function<std::string(const std::string& key)>;

/// A target's text: empty once it has passed (or nothing runs), "not today" on a later day, else "at about"
/// and the time of day.
std::string targetText(double target, double now, const DateTimeFormatter& dates, const RealTimeTranslate& translate);

/// The panel's nine lines of label and value; lines 4 and 8 are empty.
std::vector<std::pair<std::string, std::string>> realTimeLines(const RealTimeTotals& totals, double now,
                                                                 const DateTimeFormatter& dates,
                                                                 const RealTimeTranslate& translate);

/// The nine lines as text: "label<TAB>value" each, an empty line for the empty ones, each ended by LF.
std::string realTimeText(const std::vector<std::pair<std::string, std::string>>& lines);

} // namespace horvik::core
