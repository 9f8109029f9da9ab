#pragma once

#include <vector>

namespace horvik::core {

/// A control's extent along a splitter's drag axis (left and width, or top and height).
struct Span {
    int pos = 0;
    int size = 0;
};

struct SplitterNeighbours {
    int before = -1; // index of the child that ends where the splitter starts
    int after = -1;  // index of the child that starts where the splitter ends
    bool found() const { return before >= 0 && after >= 0; }
};

/// Finds the splitter's neighbours among its siblings by their edges; when several match, the later one wins.
SplitterNeighbours findNeighbours(const std::vector<Span>& siblings, Span splitter);

/// The pointer positions (splitter coordinates) a drag may reach: each neighbour keeps `least` pixels, but a
/// neighbour already below that is never made smaller while the other side may still shrink.
struct DragRange {
    int lo = 0;
    int hi = 0;
};
DragRange dragRange(int splitterSize, int beforeSize, int afterSize, int least);

/// How far the splitter moves for a pointer at `x` (splitter coordinates): the pointer is held inside the
/// range, and the splitter's middle follows it.
int dragOffset(int x, DragRange range, int splitterSize);

} // namespace horvik::core
