/*
 * Geometry for dragging a splitter between two sibling controls: find the neighbours by touching
 * edges, bound the pointer so each keeps a minimum size, and turn a pointer position into a move.
 */
#include "core/lists/SplitterGeometry.h"

#include <algorithm>

namespace horvik::core {

SplitterNeighbours findNeighbours(const std::vector<Span>& siblings, Span splitter) {
    SplitterNeighbours n;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        const Span s = siblings[i];
        if (s.pos + s.size == splitter.pos) {
            n.before = static_cast<int>(i);
        }
        if (s.pos == splitter.pos + splitter.size) {
            n.after = static_cast<int>(i);
        }
    }
    return n;
}

DragRange dragRange(int splitterSize, int beforeSize, int afterSize, int least) {
    const int h = splitterSize / 2;
    // With splitterSize 6, beforeSize 100, afterSize 50, least 20: h = 3, lo = -77, hi = 33. A
    // side already under least (beforeSize 10 gives lo 13) is pinned at h.
    DragRange r{h - beforeSize + least, h + afterSize - least};
    r.lo = std::min(r.lo, h);
    r.hi = std::max(r.hi, h);
    return r;
}

int dragOffset(int x, DragRange range, int splitterSize) {
    return std::clamp(x, range.lo, range.hi) - splitterSize / 2;
}

} // namespace horvik::core
