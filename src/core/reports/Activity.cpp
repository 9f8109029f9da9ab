/*
 * Totals session time per category and per day or week bucket for one category tree.
 * computeActivity makes one pass over the filtered sessions and puts each session's whole length
 * on the bucket of its start. It then sorts and sums each category's own list and merges it into
 * that category and every ancestor. withRunning adds the running sessions on top of such a result.
 * activityCsv turns the sparse lists into CSV lines over the rows that expandedRows orders depth
 * first.
 */
#include "core/reports/Activity.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/model/Period.h"
#include "core/reports/CsvWriter.h"
#include "core/reports/FilteredSessions.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace horvik::core {

int activityBucket(double dateTime, ActivityBucket length) {
    // Floor, not truncation: before day 1 a truncated bucket would be twice as long as the others.
    const double days = static_cast<double>(static_cast<int>(length));
    // Example with weeks: 8.5 gives floor(7.5 / 7) = 1, whose first day is 8; 0.5 gives floor(-0.5
    // / 7) = -1, starting on day -6.
    const double b = std::floor((dateTime - 1.0) / days);
    // Clamping while the value is still a double keeps the cast to int in range for moments far
    // from day 0.
    return static_cast<int>(std::clamp(b, static_cast<double>(kMinDay), static_cast<double>(kMaxDay)));
}

double activityBucketStart(int bucket, ActivityBucket length) {
    // The inverse of activityBucket: bucket 1 of weeks starts on 1 x 7 + 1 = 8, and every moment
    // in [8, 15) maps back to bucket 1.
    return static_cast<double>(bucket) * static_cast<int>(length) + 1.0;
}

double Activity::amount(const Category* category, int bucket) const {
    const auto found = m_amounts.find(category);
    if (found == m_amounts.end()) {
        return 0;
    }
    const Amounts& a = found->second;
    // A binary search that needs the list ascending with one entry per bucket; a missing category
    // or bucket gives 0.
    const auto it = std::lower_bound(a.begin(), a.end(), bucket, [](const auto& e, int b) { return e.first < b; });
    return it != a.end() && it->first == bucket ? it->second : 0.0;
}

Activity::Amounts Activity::amounts(const Category* category, int from, int to) const {
    const auto found = m_amounts.find(category);
    if (found == m_amounts.end()) {
        return {};
    }
    const Amounts& a = found->second;
    // Starts at the first bucket not below `from` and copies up to `to`, so from > to gives an
    // empty list.
    auto it = std::lower_bound(a.begin(), a.end(), from, [](const auto& e, int b) { return e.first < b; });
    Amounts out;
    for (; it != a.end() && it->first <= to; ++it) {
        out.push_back(*it);
    }
    return out;
}

namespace {

bool byBucket(const std::pair<int, double>& a, const std::pair<int, double>& b) {
    return a.first < b.first;
}

// Sorts by bucket (keeping the order of equal ones, so the sums do not depend on the sort) and adds up the
// amounts of each bucket.
void sumByBucket(Activity::Amounts& amounts) {
    // Sessions mostly come in time order, so the sort is often skipped.
    if (!std::is_sorted(amounts.begin(), amounts.end(), byBucket)) {
        std::stable_sort(amounts.begin(), amounts.end(), byBucket);
    }
    // In-place compaction with `out` as the write position: (3, 0.1), (3, 0.2), (5, 0.4) becomes
    // (3, 0.3), (5, 0.4).
    std::size_t out = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        if (out > 0 && amounts[out - 1].first == amounts[i].first) {
            amounts[out - 1].second += amounts[i].second;
        } else {
            amounts[out++] = amounts[i];
        }
    }
    amounts.resize(out);
}

// Two lists sorted by bucket as one, the amounts of a bucket in both added.
Activity::Amounts merged(const Activity::Amounts& a, const Activity::Amounts& b) {
    Activity::Amounts out;
    out.reserve(a.size() + b.size());
    auto i = a.begin();
    auto j = b.begin();
    // Both inputs must be ascending with one entry per bucket: (1, .1), (3, .2) with (3, .3), (4,
    // .1) gives (1, .1), (3, .5), (4, .1).
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            out.push_back(*i++);
        } else if (i == a.end() || j->first < i->first) {
            out.push_back(*j++);
        } else {
            out.emplace_back(i->first, i->second + j->second);
            ++i;
            ++j;
        }
    }
    return out;
}

} // namespace

Activity computeActivity(const AdvTimerFile& doc, const CatSys& system, ActivityBucket length, double now,
                         ActivitySessions which) {
    Activity result;
    result.length = length;
    const int index = doc.systemIndex(&system);
    // A tree that is not part of the document yields no data, with the range fixed at the bucket
    // of day 0.
    if (index < 0) {
        result.first = result.last = activityBucket(0, length);
        return result;
    }
    // First every session goes to its own category only, appended in the order the sessions come (mostly in
    // time order); sorting and summing each category's list once is far cheaper than a lookup per session.
    // The ancestors then take their descendants' sums by merging sorted lists.
    std::unordered_map<const Category*, Activity::Amounts> own;
    double earliest = std::numeric_limits<double>::infinity();
    double latest = -std::numeric_limits<double>::infinity();
    // Consecutive sessions often share a category, so the last list is cached; pointers to an
    // unordered_map's values stay valid as it grows.
    const Category* lastCategory = nullptr;
    Activity::Amounts* lastAmounts = nullptr;
    forEachFilteredSession(doc, [&](const Period* s) {
        const double start = s->start();
        const double stop = s->effectiveStop(now);
        // A session whose stop equals its start still counts, with 0; in Finished mode sessions
        // not yet stopped are skipped.
        if (stop < start || (which == ActivitySessions::Finished && !s->stopped())) {
            return;
        }
        const Category* c = s->categoryOf(static_cast<std::size_t>(index));
        if (c == nullptr) {
            return;
        }
        earliest = std::min(earliest, start);
        latest = std::max(latest, stop);
        if (c != lastCategory) {
            lastCategory = c;
            lastAmounts = &own[c];
        }
        // With days, a session from 10.9 to 12.1 adds all of 1.2 to bucket 9, the one starting on
        // day 10, and nothing to later buckets.
        lastAmounts->emplace_back(activityBucket(start, length), stop - start);
    });
    if (own.empty()) {
        result.first = result.last = activityBucket(0, length);
        return result;
    }
    result.anySession = true;
    result.first = activityBucket(earliest, length);
    result.last = activityBucket(latest, length);

    for (auto& [category, amounts] : own) {
        sumByBucket(amounts);
        // The summed list goes into the category and each ancestor; a target's first list is
        // copied rather than merged.
        for (const Category* c = category; c != nullptr; c = c->parent()) {
            Activity::Amounts& target = result.data()[c];
            target = target.empty() ? amounts : merged(target, amounts);
        }
    }
    return result;
}

Activity withRunning(const Activity& finished, const AdvTimerFile& doc, const CatSys& system, double now) {
    Activity result = finished;
    const int index = doc.systemIndex(&system);
    if (index < 0) {
        return result;
    }
    for (const Period* s : doc.runningSessions()) {
        const double start = s->start();
        const Category* c = s->categoryOf(static_cast<std::size_t>(index));
        // Sessions starting after now, lacking a category in this tree or failing the session
        // filter add nothing.
        if (now < start || c == nullptr || !doc.passesSessionFilter(s)) {
            continue;
        }
        const int bucket = activityBucket(start, result.length);
        const int end = activityBucket(now, result.length);
        // The range grows to cover the start's bucket and now's bucket; without earlier sessions
        // the day-0 range is replaced.
        result.first = result.anySession ? std::min(result.first, bucket) : bucket;
        result.last = result.anySession ? std::max(result.last, end) : end;
        result.anySession = true;
        for (; c != nullptr; c = c->parent()) {
            Activity::Amounts& amounts = result.data()[c];
            auto it = std::lower_bound(amounts.begin(), amounts.end(), bucket,
                                       [](const auto& e, int b) { return e.first < b; });
            // Inserting at the lower bound keeps the list ascending, as amount, amounts and merged
            // require.
            if (it == amounts.end() || it->first != bucket) {
                it = amounts.insert(it, {bucket, 0.0});
            }
            it->second += now - start;
        }
    }
    return result;
}

std::string activityHoursText(double days) {
    const std::int64_t ms = toMilliseconds(days);
    // Below one second the cell is empty; 45 seconds gives "0", 2 h 31 min gives "3" and 2 h 30
    // min 59 s gives "2".
    if (ms < kMsPerSecond) {
        return {};
    }
    const std::int64_t hours = ms / kMsPerHour;
    const std::int64_t minutes = ms % kMsPerHour / kMsPerMinute;
    return std::to_string(hours + (minutes > 30 ? 1 : 0));
}

namespace {

// Pre-order: a category precedes its children, and deleted children are skipped with their whole
// subtrees; the category passed in is always added.
void appendExpanded(const Category* category, std::vector<const Category*>& out) {
    out.push_back(category);
    // Children are kept in descending name order; walking them backwards lists them as the tree shows them.
    const auto& children = category->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->deleted()) {
            appendExpanded(*it, out);
        }
    }
}

} // namespace

std::vector<const Category*> expandedRows(const CatSys& system) {
    std::vector<const Category*> out;
    if (system.root() != nullptr) {
        appendExpanded(system.root(), out);
    }
    return out;
}

std::string activityCsv(const Activity& activity, const std::vector<const Category*>& rows,
                        const DateTimeFormatter& dates) {
    CsvWriter csv;
    csv.field("");
    for (int b = activity.first; b <= activity.last; ++b) {
        csv.field(dates.shortDate(activityBucketStart(b, activity.length)));
    }
    csv.endLine();
    for (const Category* category : rows) {
        csv.field(category->name());
        if (activity.hasData(category)) {
            // One walk along the category's buckets fills the line; the empty ones between stay empty.
            const Activity::Amounts amounts = activity.amounts(category, activity.first, activity.last);
            auto it = amounts.begin();
            for (int b = activity.first; b <= activity.last; ++b) {
                // The walk only moves forward because amounts() returns just the buckets in
                // [first, last], ascending.
                if (it != amounts.end() && it->first == b) {
                    csv.field(activityHoursText(it->second));
                    ++it;
                } else {
                    csv.field("");
                }
            }
        }
        csv.endLine();
    }
    return csv.text();
}

} // namespace horvik::core
