#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class CatSys;
class DateTimeFormatter;

/// How the statistics pool time into bins.
enum class StatUnit {
    HoursOfDay, // the clock hour, pooled over all days: bins 0..23
    Days,       // the day number
    Weeks,      // (day - 1) div 7: Sunday to Saturday
    Months,     // year * 12 + month - 1
};

/// One series of the graph: an amount (days) per bin; only bins that received time have an entry.
struct StatLayer {
    std::string name;
    std::map<int, double> bins;

    /// The amount of a bin, 0 when the layer has no entry for it.
    double at(int bin) const;
};

/// The statistics of the sessions that pass the document's filter. With stacking by a tree, layer i belongs
/// to the i-th child of that tree's filter category (in the category's own child order) and the last layer
/// holds the time filed on none of the children; without stacking there is one layer.
struct StatResult {
    StatUnit unit = StatUnit::Days;
    bool stacked = false;
    std::vector<StatLayer> layers;
    /// The smallest and largest bin of the last layer; -1 and -2 when no session passed.
    int first = -1;
    int last = -2;

    int binCount() const { return last - first + 1; }
    bool empty() const { return last < first; }
    /// The sum of all layers in one bin.
    double total(int bin) const;
};

using StatTranslate = std::function<std::string(const std::string& key)>;

/// The bin a moment falls into.
int statBin(StatUnit unit, double dateTime);

/// Computes the layers. `stackTree` (or none) stacks by the children of that tree's filter category; a
/// running session counts up to `now`.
StatResult computeStatistics(const AdvTimerFile& doc, StatUnit unit, const CatSys* stackTree, double now,
                             const StatTranslate& translate);

/// The scale of the value axis: five divisions of `step` units each.
struct AxisScale {
    enum Unit { Seconds = 0, Minutes = 1, Hours = 2 };
    Unit unit = Seconds;
    int step = 1;

    double unitsPerDay() const;
    /// The language key of the unit's name.
    const char* unitKey() const;
};

/// The axis that fits the tallest bar (bars: the sum of a bin's layers) or the highest point of any layer.
AxisScale axisScale(const StatResult& result, bool bars);

/// A bin's label as the read-out and the CSV show it: "9 - 10 hour", a date, "date to date", "2024-3".
std::string statBinLabel(StatUnit unit, int bin, const DateTimeFormatter& dates, const StatTranslate& translate);

/// The table behind the graph: a header, then one line per bin from the first to one past the last, each
/// amount as a length text (an empty result gives the one line of bin -1). CSV lines ended by CR LF.
std::string statisticsCsv(const StatResult& result, const DateTimeFormatter& dates, const StatTranslate& translate);

/// A series' colour and pattern: the remainder series is grey when there is more than one layer; the others
/// take one of twelve colours, then the next pattern after every twelve.
struct SeriesStyle {
    std::uint8_t red = 0, green = 0, blue = 0;
    int pattern = 0; // 0 solid, 1 dotted line / diagonal cross-hatch, 2 dashed line / cross-hatch
};
SeriesStyle seriesStyle(std::size_t layer, std::size_t layerCount);

/// Which layer the mouse points at in one bin of a bar graph, given the bar heights in pixels of the
/// cumulative amounts (`height(v)`): the lowest layer whose top lies above the mouse. None when the mouse is
/// above the whole bar (the read-out then shows the bin's total without a name) or the bin is empty.
std::optional<std::size_t> barLayerAt(const StatResult& result, int bin, int mouseY, int baseline,
                                      const std::function<int(double)>& height);
/// The layer of a line graph whose point in the bin lies nearest the mouse, closer than 10 pixels; on equal
/// distance the lower layer.
std::optional<std::size_t> lineLayerAt(const StatResult& result, int bin, int mouseY, int baseline,
                                       const std::function<int(double)>& height);

} // namespace horvik::core
