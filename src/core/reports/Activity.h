#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class CatSys;
class Category;
class DateTimeFormatter;

/// How many days one cell of the activity strip covers.
enum class ActivityBucket { Days = 1, Weeks = 7 };

/// The bucket a moment falls into: bucket b starts on day b x length + 1, so weeks run Sunday to Saturday.
int activityBucket(double dateTime, ActivityBucket length);
/// The first day of a bucket.
double activityBucketStart(int bucket, ActivityBucket length);

/// The time recorded per bucket on every category of one tree and its subcategories. Only buckets that
/// received time are held, so a range over centuries costs no memory per empty day.
class Activity {
public:
    using Amounts = std::vector<std::pair<int, double>>; // (bucket, days), ascending by bucket

    ActivityBucket length = ActivityBucket::Days;
    /// The range from the bucket of the earliest start to that of the latest stop.
    int first = 0;
    int last = 0;

    /// Whether any session counted; without one the range is the bucket of day 0.
    bool anySession = false;

    int count() const { return last - first + 1; }
    /// Whether any session reached the category or one below it.
    bool hasData(const Category* category) const { return m_amounts.count(category) != 0; }
    /// The time of one bucket (0 when none).
    double amount(const Category* category, int bucket) const;
    /// The buckets with time in [from, to], ascending.
    Amounts amounts(const Category* category, int from, int to) const;
    std::size_t categoriesWithData() const { return m_amounts.size(); }

    std::unordered_map<const Category*, Amounts>& data() { return m_amounts; }

private:
    std::unordered_map<const Category*, Amounts> m_amounts;
};

/// Which sessions a computation counts.
enum class ActivitySessions { All, Finished };

/// One pass over the sessions that pass the document's filter: each counts its whole length (up to `now`
/// while it runs) on the bucket of its start, on its category in `system` and every ancestor. Sessions that
/// stop before they start are left out. Without sessions the range is the one bucket of day 0.
Activity computeActivity(const AdvTimerFile& doc, const CatSys& system, ActivityBucket length, double now,
                         ActivitySessions which = ActivitySessions::All);

/// `finished` (computed from the finished sessions) with the running sessions added up to `now`: what the
/// clock changes, without another pass over the document.
Activity withRunning(const Activity& finished, const AdvTimerFile& doc, const CatSys& system, double now);

/// The cell text of the hours mode: whole hours, one more past 30 minutes; empty below one second.
std::string activityHoursText(double days);

/// The categories of a tree with every branch expanded: depth first, children by name, the root first.
std::vector<const Category*> expandedRows(const CatSys& system);

/// The export: a heading line of bucket start dates, then per row its name and, when it has data, the hours
/// of every bucket. CSV lines ended by CR LF.
std::string activityCsv(const Activity& activity, const std::vector<const Category*>& rows,
                        const DateTimeFormatter& dates);

} // namespace horvik::core
