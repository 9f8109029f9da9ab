#pragma once

#include <optional>

namespace horvik::core {

/// Row height of the owner-drawn lists for a font whose cell is `fontPixels` high: a little air above and below
/// the text (18 pixels for a 13-pixel font).
int listRowHeight(int fontPixels);

/// The keys a list answers to by moving its selection.
enum class ListKey { Home, End, PageUp, PageDown, Up, Down };

/// Scrolling and selection state of a virtual list: everything except the rows themselves, which the owner
/// is asked for by index. `topIndex` mirrors the vertical scroll position; the owner writes it to the scroll
/// bar after each change.
class ListState {
public:
    int selectedIndex = 0;
    int topIndex = 0;
    int rowHeight = 18;
    int wheelRemainder = 0;
    /// When the scroll bar is not managed it is parked at position 0, so the list cannot scroll.
    bool scrollBarManaged = true;

    bool selectionValid(int count) const { return selectedIndex >= 0 && selectedIndex < count; }
    /// Whole rows that fit in `height` pixels.
    int visibleRows(int height) const { return rowHeight > 0 ? height / rowHeight : 0; }
    /// The row under client y, or -1.
    int rowAt(int y, int count) const;
    int rowTop(int row) const { return (row - topIndex) * rowHeight; }

    /// Highest scroll position: the last page starts there.
    int maxTop(int count, int visible) const;
    /// What the scroll bar does to a position written to it.
    int clampToScrollRange(int top, int count, int visible) const;
    /// Pulls the top up when the rows below it no longer fill the page.
    void clampTop(int count, int visible);
    /// Scrolls so that `row` is on the page (only while the selection is valid). Returns whether the top moved.
    bool ensureVisible(int row, int count, int visible);
    /// Turns a wheel delta (positive: away from the user) into whole rows, 24 units a row; the rest waits for
    /// the next event. Returns whether the top moved.
    bool wheel(int delta, int count, int visible);
    /// The row a key selects, clamped to the rows; none when it would not change the selection. `page` is
    /// the number of rows the control's height holds.
    std::optional<int> keyTarget(ListKey key, int count, int page) const;
    /// Index of the first row below the painted ones: rows are painted from the top until one crosses
    /// `height`.
    int paintEnd(int height, int count) const;
};

/// Clamps a row to [0, count - 1]; an empty list gives 0.
int clampRow(int row, int count);

} // namespace horvik::core
