#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horvik::core {

/// The state of one layout panel between runs: stored as one blob per slot in settings.dat, all int32
/// little-endian: size, top visible row, selected row, then (category trees with headers only) the number of
/// columns and that many pairs of width and column identifier.
struct PanelState {
    std::int32_t size = 0; // width; 0 = the panel's default
    std::int32_t topRow = 0;
    std::int32_t selectedRow = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> columns; // (width, identifier)

    bool operator==(const PanelState&) const = default;
};

std::string encodePanelState(const PanelState& state, bool withColumns);
/// Reads a blob over `state`, whose values stand as defaults: a blob that ends early leaves the rest alone.
/// A column count that does not fit the blob reads as many whole pairs as are there.
void decodePanelState(std::string_view blob, PanelState& state);

/// Layout slots: slot i < treeCount holds the panel of category tree i; the lower panels of a view follow
/// from slot treeCount on.
/// When the number of category systems changed since the states were made, the trees' states no longer
/// belong to them: their blobs are emptied, surplus tree slots removed and missing ones inserted so the
/// lower panels keep their slots. With no count known every blob is dropped. Returns the new count.
std::int32_t adjustPanelStates(std::vector<std::string>& states, std::int32_t storedTreeCount,
                               std::int32_t systemCount);

/// The tree count of a settings.dat that has none: the number of panel states minus the two lower panels.
std::int32_t treeCountFromStates(const std::vector<std::string>& states);

/// The height of the upper (category tree) area. The stored height H with its second splitter S and client
/// height is used when H >= 50, the client height >= 50 and H - 5 >= S; otherwise 5/8 of the available
/// height, and the caller records the current client height.
struct UpperHeight {
    int height;
    bool fromStored;
};
UpperHeight chooseUpperHeight(std::int32_t storedHeight, std::int32_t storedSplit, std::int32_t storedClientHeight,
                              int availableHeight);

/// Whether a stored window placement can be used on a screen of the given size: something was stored and the
/// rectangle fits (a smaller monitor than last time makes it unusable).
bool placementFits(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, int screenWidth,
                   int screenHeight);

} // namespace horvik::core
