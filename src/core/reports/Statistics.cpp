/*
 * Pools the time of the document's filtered sessions into bins of clock hours, days, weeks or
 * months, then derives graph scales, labels, colours, hit tests and CSV from the result.
 * computeStatistics sums each session into dense BinSums slots through distribute: first all of it
 * into the last layer, then each stacked child's share moves from there into its own layer, and
 * the touched slots are finally copied into each StatLayer's map. The other functions only read a
 * finished StatResult and depend on its first and last bins and on the last layer being the
 * remainder. statBin numbers bins the same way distribute does.
 */
#include "core/reports/Statistics.h"

#include "core/lang/InSentence.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Category.h"
#include "core/model/Period.h"
#include "core/reports/CsvWriter.h"
#include "core/reports/FilteredSessions.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "core/time/LengthText.h"

#include <algorithm>
#include <cmath>

namespace horvik::core {

namespace {

std::int64_t truncate(double v) {
    return static_cast<std::int64_t>(v); // towards zero, as the bins are defined
}

double overlap(double a, double b, double s, double e) {
    // Spans that merely touch pass this test and yield 0.
    if (a > e || b < s) {
        return 0;
    }
    return std::min(b, e) - std::max(a, s);
}

int monthIndex(double dateTime) {
    const CivilDateTime c = decodeDateTime(dateTime);
    // March 2024 gives 2024 * 12 + 2 = 24290; monthStart inverts it by division and remainder.
    return c.year * 12 + c.month - 1;
}

double monthStart(int index) {
    return firstOfMonth(index / 12, index % 12 + 1);
}

// A layer's bins while they are summed: one slot per bin from the lowest to the highest seen, and whether
// the bin received anything (an amount of 0 still makes an entry). Sessions come roughly in time order, so
// the slots grow at the end; summing into them costs no tree walk per amount.
class BinSums {
public:
    /// Makes room for the bins first..last at once (the hours of the day are known in advance).
    void reserve(std::int64_t first, std::int64_t last) {
        // Adding zero at both ends sizes the slots for the whole range; clearing the flags keeps
        // these two calls from creating entries.
        add(first, 0.0);
        add(last, 0.0);
        m_present.assign(m_present.size(), 0);
    }
    void add(std::int64_t bin, double amount) {
        // A bin below m_base makes the difference wrap to a huge unsigned value, so this one
        // comparison rejects bins on either side.
        const auto i = static_cast<std::uint64_t>(bin - m_base);
        if (i < m_amounts.size()) {
            m_amounts[i] += amount;
            m_present[i] = 1;
            return;
        }
        // After grow the bin lies inside the slots, so the repeated call returns at once.
        grow(bin);
        add(bin, amount);
    }
    void moveInto(std::map<int, double>& bins) const {
        for (std::size_t i = 0; i < m_present.size(); ++i) {
            if (m_present[i] != 0) {
                // Keys come out ascending, so the end hint fits the empty map that
                // computeStatistics passes.
                bins.emplace_hint(bins.end(), static_cast<int>(m_base + static_cast<std::int64_t>(i)), m_amounts[i]);
            }
        }
    }

private:
    void grow(std::int64_t bin) {
        if (m_amounts.empty()) {
            m_base = bin;
            m_amounts.assign(1, 0.0);
            m_present.assign(1, 0);
        } else if (bin < m_base) {
            // Prepending shifts every slot, while a bin after all others only resizes.
            const auto more = static_cast<std::size_t>(m_base - bin);
            m_amounts.insert(m_amounts.begin(), more, 0.0);
            m_present.insert(m_present.begin(), more, 0);
            m_base = bin;
        } else {
            const auto size = static_cast<std::size_t>(bin - m_base) + 1;
            m_amounts.resize(size, 0.0);
            m_present.resize(size, 0);
        }
    }

    std::int64_t m_base = 0;
    std::vector<double> m_amounts;
    std::vector<unsigned char> m_present;
};

// Adds [start, stop] to the bins of `layer`; `remainder` (or none) loses the same amounts, so that the layer
// computed first with the whole stacking category ends as the time filed on none of its children.
void distribute(StatUnit unit, double start, double stop, BinSums& layer, BinSums* remainder) {
    // Whatever the layer gains in a bin the remainder loses in the same bin, so together they hold
    // the session's time once.
    const auto add = [&](std::int64_t bin, double amount) {
        layer.add(bin, amount);
        if (remainder != nullptr) {
            remainder->add(bin, -amount);
        }
    };
    switch (unit) {
    case StatUnit::HoursOfDay: {
        // hs and he count hours since day 0 and h % 24 is the clock hour: 10:30 to 12:15 gives 0.5
        // h to bin 10, 1 h to bin 11 and 0.25 h to bin 12.
        const std::int64_t hs = truncate(start * 24);
        const std::int64_t he = truncate(stop * 24);
        for (std::int64_t h = hs; h <= he; ++h) {
            double amount = kOneHour;
            if (h == hs && h == he) {
                amount = stop - start;
            } else if (h == hs) {
                amount = static_cast<double>(hs + 1) / 24 - start;
            } else if (h == he) {
                // A stop exactly on the hour gives the last hour 0, which still makes an entry.
                amount = stop - static_cast<double>(he) / 24;
            }
            add(h % 24, amount);
        }
        break;
    }
    case StatUnit::Days:
        // A session past midnight is split between both days; one ending at exactly midnight adds
        // 0 to the next day.
        for (std::int64_t d = truncate(start); d <= truncate(stop); ++d) {
            add(d, overlap(static_cast<double>(d), static_cast<double>(d + 1), start, stop));
        }
        break;
    case StatUnit::Weeks:
        // Week k covers days 7k + 1 up to 7k + 8 exclusive: day 8 falls into week (8 - 1) / 7 = 1,
        // spanning [8, 15).
        for (std::int64_t k = (truncate(start) - 1) / 7; k <= (truncate(stop) - 1) / 7; ++k) {
            add(k, overlap(static_cast<double>(7 * k + 1), static_cast<double>(7 * k + 8), start, stop));
        }
        break;
    case StatUnit::Months:
        for (int m = monthIndex(start); m <= monthIndex(stop); ++m) {
            add(m, overlap(monthStart(m), monthStart(m + 1), start, stop));
        }
        break;
    }
}

// The child of `top` on the path to `category`; none when the category is `top` itself or lies outside it.
const Category* childOnPath(const Category* category, const Category* top) {
    // Starts at the category itself, so a direct child of top is returned as is; reaching the top
    // of the tree without meeting top gives none.
    for (const Category* c = category; c != nullptr; c = c->parent()) {
        if (c->parent() == top) {
            return c;
        }
    }
    return nullptr;
}

} // namespace

double StatLayer::at(int bin) const {
    const auto it = bins.find(bin);
    return it == bins.end() ? 0.0 : it->second;
}

double StatResult::total(int bin) const {
    double sum = 0;
    for (const StatLayer& layer : layers) {
        sum += layer.at(bin);
    }
    return sum;
}

int statBin(StatUnit unit, double dateTime) {
    switch (unit) {
    case StatUnit::HoursOfDay:
        return static_cast<int>(truncate(dateTime * 24) % 24);
    case StatUnit::Days:
        return static_cast<int>(truncate(dateTime));
    case StatUnit::Weeks:
        return static_cast<int>((truncate(dateTime) - 1) / 7);
    case StatUnit::Months:
        return monthIndex(dateTime);
    }
    return 0;
}

StatResult computeStatistics(const AdvTimerFile& doc, StatUnit unit, const CatSys* stackTree, double now,
                             const StatTranslate& translate) {
    StatResult result;
    result.unit = unit;

    const Category* stackCategory = nullptr;
    std::size_t stackIndex = 0;
    std::vector<const Category*> children;
    if (stackTree != nullptr) {
        result.stacked = true;
        stackIndex = static_cast<std::size_t>(doc.systemIndex(stackTree));
        // The stacking category is the filter category if the tree has one, else its root; its
        // child order fixes the layer order.
        stackCategory = stackTree->filterCategory() != nullptr ? stackTree->filterCategory() : stackTree->root();
        children.assign(stackCategory->children().begin(), stackCategory->children().end());
    }
    for (const Category* child : children) {
        result.layers.push_back({child->name(), {}});
    }
    // This layer is always added, so layers is never empty and sums.back() below is valid.
    result.layers.push_back({result.stacked ? translate("session.Unfiled") : translate("session.Length"), {}});
    std::vector<BinSums> sums(result.layers.size());
    if (unit == StatUnit::HoursOfDay) {
        for (BinSums& layer : sums) {
            // For clock hours every layer gets all 24 slots at once.
            layer.reserve(0, 23);
        }
    }
    BinSums& remainder = sums.back();

    // The whole filtered time goes into the last layer first; each child's time then moves into its own layer,
    // the children taken from the last to the first.
    std::vector<std::vector<const Period*>> ofChild(children.size());
    forEachFilteredSession(doc, [&](const Period* s) {
        const double start = s->start();
        const double stop = s->effectiveStop(now);
        // A session whose effective stop precedes its start adds nothing and is not stacked.
        if (stop < start) {
            return;
        }
        distribute(unit, start, stop, remainder, nullptr);
        if (stackCategory == nullptr || children.empty()) {
            return;
        }
        const Category* child = childOnPath(s->categoryOf(stackIndex), stackCategory);
        if (child == nullptr) {
            return;
        }
        // childOnPath only returns a child of stackCategory, which children holds, so the index
        // lies within ofChild.
        const auto it = std::find(children.begin(), children.end(), child);
        ofChild[static_cast<std::size_t>(it - children.begin())].push_back(s);
    });
    for (std::size_t i = children.size(); i-- > 0;) {
        for (const Period* s : ofChild[i]) {
            // A 2 h session of one child leaves the remainder's bin at 0 and the child's at 2 h;
            // the zero entry still counts for first and last.
            distribute(unit, s->start(), s->effectiveStop(now), sums[i], &remainder);
        }
    }
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i].moveInto(result.layers[i].bins);
    }
    const auto& all = result.layers.back().bins;
    // Because the remainder keeps its entries even at 0, first and last span every bin any session
    // touched.
    if (!all.empty()) {
        result.first = all.begin()->first;
        result.last = all.rbegin()->first;
    }
    return result;
}

double AxisScale::unitsPerDay() const {
    switch (unit) {
    case Seconds:
        return kSecondsPerDay;
    case Minutes:
        return kMinutesPerDay;
    case Hours:
        return kHoursPerDay;
    }
    return kHoursPerDay;
}

const char* AxisScale::unitKey() const {
    switch (unit) {
    case Seconds:
        return "Seconds";
    case Minutes:
        return "Minutes";
    case Hours:
        return "Hours";
    }
    return "Hours";
}

AxisScale axisScale(const StatResult& result, bool bars) {
    double maximum = 0;
    // For an empty result this loop does not run and the maximum stays 0.
    for (int bin = result.first; bin <= result.last; ++bin) {
        if (bars) {
            maximum = std::max(maximum, result.total(bin));
        } else {
            for (const StatLayer& layer : result.layers) {
                maximum = std::max(maximum, layer.at(bin));
            }
        }
    }
    // Whole seconds, a started one counting; the days are counted too, so a bin of more than a day still fits.
    const std::int64_t ms = std::max<std::int64_t>(0, toMilliseconds(maximum));
    // Seconds, minutes and hours are each rounded up, and a step is the count divided by five,
    // rounded up: 90 s gives m = 2, so seconds with step 18; 200 minutes gives h = 4, so hours
    // with step 1.
    const std::int64_t s = ms / 1000 + (ms % 1000 != 0 ? 1 : 0);
    const std::int64_t m = (s + 59) / 60;
    AxisScale scale;
    std::int64_t step = 0;
    if (m <= 2) {
        scale.unit = AxisScale::Seconds;
        step = (s + 4) / 5;
    } else {
        const std::int64_t h = (m + 59) / 60;
        if (h <= 2) {
            scale.unit = AxisScale::Minutes;
            step = (m + 4) / 5;
        } else {
            scale.unit = AxisScale::Hours;
            step = (h + 4) / 5;
        }
    }
    // A maximum of 0 gives a step of 0, raised here to 1.
    scale.step = static_cast<int>(std::max<std::int64_t>(1, step));
    return scale;
}

std::string statBinLabel(StatUnit unit, int bin, const DateTimeFormatter& dates, const StatTranslate& translate) {
    switch (unit) {
    case StatUnit::HoursOfDay:
        return std::to_string(bin) + " - " + std::to_string(bin + 1) + " " + inSentence(translate, "Hour");
    case StatUnit::Days:
        return dates.shortDate(bin);
    case StatUnit::Weeks:
        // Week bin 1 reads from day 8 through day 14, the same days distribute assigns to it.
        return dates.shortDate(7.0 * bin + 1) + " " + translate("untilIncl") + " " + dates.shortDate(7.0 * bin + 7);
    case StatUnit::Months: {
        // Bin numbers are positive for every supported date, so the division needs no floor.
        return std::to_string(bin / 12) + "-" + std::to_string(bin % 12 + 1);
    }
    }
    return {};
}

std::string statisticsCsv(const StatResult& result, const DateTimeFormatter& dates, const StatTranslate& translate) {
    CsvWriter csv;
    csv.field(translate(result.unit == StatUnit::HoursOfDay ? "Time" : "Date"));
    for (const StatLayer& layer : result.layers) {
        csv.field(layer.name);
    }
    csv.endLine();
    // With no session first is -1 and last -2: one line for bin -1, all zeros, as the graph's table reads.
    for (int bin = result.first; bin <= result.last + 1; ++bin) {
        csv.field(statBinLabel(result.unit, bin, dates, translate));
        for (const StatLayer& layer : result.layers) {
            const auto it = layer.bins.find(bin);
            // Only a missing entry prints 0:00; an entry of 0 still goes through lengthText.
            csv.field(it == layer.bins.end() ? "0:00" : lengthText(it->second));
        }
        csv.endLine();
    }
    return csv.text();
}

SeriesStyle seriesStyle(std::size_t layer, std::size_t layerCount) {
    static constexpr std::uint8_t kColours[12][3] = {
        {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 255, 255}, {255, 255, 0}, {255, 0, 255},
        {0, 0, 170}, {170, 0, 0}, {0, 170, 0}, {0, 170, 170}, {170, 170, 0}, {170, 0, 170},
    };
    // Only the last layer turns grey, and only beside other layers; a lone unstacked layer takes
    // the first colour.
    if (layerCount > 1 && layer == layerCount - 1) {
        return {160, 160, 160, 0};
    }
    const auto& c = kColours[layer % 12];
    // Layer 13 takes the table's second colour with pattern 1; from layer 36 the patterns start
    // over.
    return {c[0], c[1], c[2], static_cast<int>((layer / 12) % 3)};
}

std::optional<std::size_t> barLayerAt(const StatResult& result, int bin, int mouseY, int baseline,
                                      const std::function<int(double)>& height) {
    double cumulative = 0;
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        const auto it = result.layers[i].bins.find(bin);
        // A layer without an entry adds no segment and is never returned.
        if (it == result.layers[i].bins.end()) {
            continue;
        }
        cumulative += it->second;
        // Segments stack in index order and a smaller y is higher, so the first layer whose
        // cumulative top lies above the mouse is the segment under it.
        if (baseline - height(cumulative) < mouseY) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> lineLayerAt(const StatResult& result, int bin, int mouseY, int baseline,
                                       const std::function<int(double)>& height) {
    std::optional<std::size_t> best;
    // Starting at 10 with a strict comparison accepts distances up to 9 and keeps the earlier
    // layer on a tie.
    int bestDistance = 10;
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        const int y = baseline - height(result.layers[i].at(bin));
        const int distance = std::abs(y - mouseY);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace horvik::core
