/*
 * Converts panel states to and from settings blobs, keeps the per-slot blob list aligned when the
 * number of category systems changes, and decides the upper area's height and whether a stored
 * window placement fits the screen. encodePanelState writes int32 fields through SettingsWriter in
 * a fixed order, and decodePanelState reads them back in that order through SettingsReader. Any
 * field past the end of a blob keeps the value the caller put in `state`. The layout helpers are
 * plain functions of stored numbers and screen sizes.
 */
#include "core/shell/PanelLayout.h"

#include "core/records/SettingsStream.h"

#include <algorithm>

namespace horvik::core {

namespace {
// Below this, a stored height or stored client height counts as not stored.
constexpr std::int32_t kMinStoredHeight = 50;
// The stored height must exceed the stored second splitter by at least this many units.
constexpr std::int32_t kSplitterGap = 5;
// The two lower panels that follow the tree slots.
constexpr std::int32_t kLowerPanelCount = 2;
} // namespace

std::string encodePanelState(const PanelState& state, bool withColumns) {
    SettingsWriter w;
    w.writeInt32(state.size);
    w.writeInt32(state.topRow);
    w.writeInt32(state.selectedRow);
    // The column count comes after the selected row, so a blob written without columns ends there,
    // and decoding stops at the count read.
    if (withColumns) {
        w.writeInt32(static_cast<std::int32_t>(state.columns.size()));
        for (const auto& [width, id] : state.columns) {
            w.writeInt32(width);
            w.writeInt32(id);
        }
    }
    return w.bytes();
}

void decodePanelState(std::string_view blob, PanelState& state) {
    SettingsReader r(blob);
    r.readInt32(state.size);
    r.readInt32(state.topRow);
    r.readInt32(state.selectedRow);
    std::int32_t n = 0;
    // A missing or negative count leaves the caller's columns untouched. Once a count is read, the
    // columns are replaced by however many whole pairs follow: a count of 3 with two pairs present
    // yields 2 columns.
    if (!r.readInt32(n) || n < 0) {
        return;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> columns;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t width = 0;
        std::int32_t id = 0;
        if (!r.readInt32(width) || !r.readInt32(id)) {
            break;
        }
        columns.emplace_back(width, id);
    }
    // The columns are replaced as a whole, so a count of 0 clears them.
    state.columns = std::move(columns);
}

std::int32_t adjustPanelStates(std::vector<std::string>& states, std::int32_t storedTreeCount,
                               std::int32_t systemCount) {
    if (storedTreeCount == systemCount) {
        return systemCount;
    }
    // A negative stored count means the tree count is unknown.
    if (storedTreeCount < 0) {
        states.clear();
        return systemCount;
    }
    const auto oldCount = static_cast<std::size_t>(storedTreeCount);
    const auto newCount = static_cast<std::size_t>(std::max<std::int32_t>(systemCount, 0));
    const std::size_t kept = std::min(oldCount, newCount);
    // Worked example: 3 stored trees, 2 systems, and 5 slots (3 trees plus 2 lower panels). kept
    // is 2, so slots 0 and 1 are emptied, then slot 2 is erased, leaving 2 tree slots followed by
    // the 2 lower panels.
    for (std::size_t i = 0; i < kept && i < states.size(); ++i) {
        states[i].clear();
    }
    if (newCount < oldCount) {
        const std::size_t from = std::min(newCount, states.size());
        const std::size_t to = std::min(oldCount, states.size());
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(from),
                     states.begin() + static_cast<std::ptrdiff_t>(to));
    } else if (oldCount < states.size()) {
        states.insert(states.begin() + static_cast<std::ptrdiff_t>(oldCount), newCount - oldCount, std::string());
    }
    return systemCount;
}

std::int32_t treeCountFromStates(const std::vector<std::string>& states) {
    // This is negative when fewer than two states exist.
    return static_cast<std::int32_t>(states.size()) - kLowerPanelCount;
}

UpperHeight chooseUpperHeight(std::int32_t storedHeight, std::int32_t storedSplit, std::int32_t storedClientHeight,
                              int availableHeight) {
    // Example: H=300, client height 600 and S=295 pass, since 300-5 >= 295. With S=296 the stored
    // height is not used.
    if (storedHeight >= kMinStoredHeight && storedClientHeight >= kMinStoredHeight &&
        storedHeight - kSplitterGap >= storedSplit) {
        return {storedHeight, true};
    }
    // Integer arithmetic truncates: an available height of 800 gives 500, and 801 gives 500 too.
    return {availableHeight * 5 / 8, false};
}

bool placementFits(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, int screenWidth,
                   int screenHeight) {
    // The sums are taken in 64 bits, so large stored int32 values cannot wrap around and seem to
    // fit.
    if (width < 0) {
        return false;
    }
    return static_cast<std::int64_t>(left) + width <= screenWidth &&
           static_cast<std::int64_t>(top) + height <= screenHeight;
}

} // namespace horvik::core
