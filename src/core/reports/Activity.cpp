#include "core/reports/Activity.h"

#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/model/Period.h"
#include "core/reports/CsvWriter.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace horvik::core {

int activityBucket(double dateTime, ActivityBucket length) {
    // Floor, not truncation: before day 1 a truncated bucket would be twice as long as the others.
    const double days = static_cast<double>(static_cast<int>(length));
    const double b = std::floor((dateTime - 1.0) / days);
    return static_cast<int>(std::clamp(b, static_cast<double>(kMinDay), static_cast<double>(kMaxDay)));
}

double activityBucketStart(int bucket, ActivityBucket length) {
    return static_cast<double>(bucket) * static_cast<int>(length) + 1.0;
}

double Activity::amount(const Category* category, int bucket) const {
    const auto found = m_amounts.find(category);
    if (found == m_amounts.end()) {
        return 0;
    }
    const Amounts& a = found->second;
    const auto it = std::lower_bound(a.begin(), a.end(), bucket, [](const auto& e, int b) { return e.first < b; });
    return it != a.end() && it->first == bucket ? it->second : 0.0;
}

Activity::Amounts Activity::amounts(const Category* category, int from, int to) const {
    const auto found = m_amounts.find(category);
    if (found == m_amounts.end()) {
        return {};
    }
    const Amounts& a = found->second;
    auto it = std::lower_bound(a.begin(), a.end(), from, [](const auto& e, int b) { return e.first < b; });
    Amounts out;
    for (; it != a.end() && it->first <= to; ++it) {
        out.push_back(*it);
    }
    return out;
}

Activity computeActivity(const AdvTimerFile& doc, const CatSys& system, ActivityBucket length, double now,
                         ActivitySessions which) {
    Activity result;
    result.length = length;
    const int index = doc.systemIndex(&system);
    if (index < 0) {
        result.first = result.last = activityBucket(0, length);
        return result;
    }
    // First every session goes to its own category only; the ancestors then take the sums of their
    // descendants, bucket by bucket, instead of every session walking up the tree.
    std::unordered_map<const Category*, std::unordered_map<int, double>> own;
    double earliest = std::numeric_limits<double>::infinity();
    double latest = -std::numeric_limits<double>::infinity();
    const Category* lastCategory = nullptr;
    std::unordered_map<int, double>* lastBuckets = nullptr;
    for (const Period* s : doc.filteredSessions()) {
        const double start = s->start();
        const double stop = s->effectiveStop(now);
        if (stop < start || (which == ActivitySessions::Finished && !s->stopped())) {
            continue;
        }
        const Category* c = s->categoryOf(static_cast<std::size_t>(index));
        if (c == nullptr) {
            continue;
        }
        earliest = std::min(earliest, start);
        latest = std::max(latest, stop);
        if (c != lastCategory) {
            lastCategory = c;
            lastBuckets = &own[c];
        }
        (*lastBuckets)[activityBucket(start, length)] += stop - start;
    }
    if (own.empty()) {
        result.first = result.last = activityBucket(0, length);
        return result;
    }
    result.anySession = true;
    result.first = activityBucket(earliest, length);
    result.last = activityBucket(latest, length);

    std::unordered_map<const Category*, std::unordered_map<int, double>> summed;
    for (const auto& [category, buckets] : own) {
        for (const Category* c = category; c != nullptr; c = c->parent()) {
            auto& target = summed[c];
            for (const auto& [bucket, amount] : buckets) {
                target[bucket] += amount;
            }
        }
    }
    for (auto& [category, buckets] : summed) {
        Activity::Amounts sorted(buckets.begin(), buckets.end());
        std::sort(sorted.begin(), sorted.end());
        result.data().emplace(category, std::move(sorted));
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
        if (now < start || c == nullptr || !doc.passesSessionFilter(s)) {
            continue;
        }
        const int bucket = activityBucket(start, result.length);
        const int end = activityBucket(now, result.length);
        result.first = result.anySession ? std::min(result.first, bucket) : bucket;
        result.last = result.anySession ? std::max(result.last, end) : end;
        result.anySession = true;
        for (; c != nullptr; c = c->parent()) {
            Activity::Amounts& amounts = result.data()[c];
            auto it = std::lower_bound(amounts.begin(), amounts.end(), bucket,
                                       [](const auto& e, int b) { return e.first < b; });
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
    if (ms < kMsPerSecond) {
        return {};
    }
    const std::int64_t hours = ms / kMsPerHour;
    const std::int64_t minutes = ms % kMsPerHour / kMsPerMinute;
    return std::to_string(hours + (minutes > 30 ? 1 : 0));
}

namespace {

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
