/*
 * Does the integer arithmetic of an owner-drawn virtual list: row height, hit testing, scroll
 * clamping, wheel accumulation, key navigation and the range of rows to paint. ListState holds
 * only indices and pixels; each method is passed the row count and page size.
 */
#include "core/lists/ListGeometry.h"

#include <algorithm>

namespace horvik::core {

namespace {
constexpr int kWheelUnitsPerRow = 24;
}

int listRowHeight(int fontPixels) {
    // Truncates: a 13-pixel font gives 18.9, so 18.
    return static_cast<int>(fontPixels * 1.3 + 2);
}

int clampRow(int row, int count) {
    // The min comes first, so count 0 gives -1 and then 0.
    return std::max(std::min(row, count - 1), 0);
}

int ListState::rowAt(int y, int count) const {
    if (y < 0 || rowHeight <= 0) {
        return -1;
    }
    // E.g. y 40, rows 18 high, top 5 gives row 7.
    const int row = y / rowHeight + topIndex;
    return row >= 0 && row < count ? row : -1;
}

int ListState::maxTop(int count, int visible) const {
    if (!scrollBarManaged) {
        return 0;
    }
    return std::max(count - visible, 0);
}

int ListState::clampToScrollRange(int top, int count, int visible) const {
    return std::clamp(top, 0, maxTop(count, visible));
}

void ListState::clampTop(int count, int visible) {
    // Only pulls up; while the rows below still fill the page the top stays.
    if (count < topIndex + visible) {
        topIndex = std::max(count - visible, 0);
    }
}

bool ListState::ensureVisible(int row, int count, int visible) {
    if (!selectionValid(count)) {
        return false;
    }
    int top = topIndex;
    // A row below the page becomes the last visible one, above it the first: top 10, 5 visible,
    // row 17 gives top 13.
    if (row > top + visible - 1) {
        top = row - visible + 1;
    }
    if (row < top) {
        top = row;
    }
    if (top == topIndex) {
        return false;
    }
    const int old = topIndex;
    topIndex = clampToScrollRange(top, count, visible);
    return topIndex != old;
}

bool ListState::wheel(int delta, int count, int visible) {
    // A positive delta drives the remainder negative and scrolls up: delta 30 from 0 gives -30,
    // one row up, -6 carried.
    wheelRemainder -= delta;
    int top = topIndex;
    if (wheelRemainder >= kWheelUnitsPerRow) {
        top += wheelRemainder / kWheelUnitsPerRow;
        wheelRemainder %= kWheelUnitsPerRow;
    } else if (wheelRemainder <= -kWheelUnitsPerRow) {
        top -= (-wheelRemainder) / kWheelUnitsPerRow;
        wheelRemainder = -((-wheelRemainder) % kWheelUnitsPerRow);
    }
    if (top == topIndex) {
        return false;
    }
    const int old = topIndex;
    topIndex = clampToScrollRange(top, count, visible);
    return topIndex != old;
}

std::optional<int> ListState::keyTarget(ListKey key, int count, int page) const {
    int row = selectedIndex;
    switch (key) {
    case ListKey::Home:
        row = 0;
        break;
    case ListKey::End:
        row = count - 1;
        break;
    case ListKey::PageUp:
        // Page keys move one row less than a page, keeping the old edge row in view: selection 10,
        // page 5, PageDown gives 14.
        row = selectedIndex - page + 1;
        break;
    case ListKey::PageDown:
        row = selectedIndex + page - 1;
        break;
    case ListKey::Up:
        row = selectedIndex - 1;
        break;
    case ListKey::Down:
        row = selectedIndex + 1;
        break;
    }
    // Clamped before comparing, so Down on the last row gives none.
    row = clampRow(row, count);
    if (row == selectedIndex) {
        return std::nullopt;
    }
    return row;
}

int ListState::paintEnd(int height, int count) const {
    // With no rows at or below the top, painting ends at the top, a negative top read as 0.
    if (rowHeight <= 0 || count <= topIndex) {
        return std::max(topIndex, 0);
    }
    // Every row that starts above the bottom edge is painted, the last one clipped.
    const int rows = (height + rowHeight - 1) / rowHeight;
    return std::min(count, std::max(topIndex, 0) + std::max(rows, 0));
}

} // namespace horvik::core
