#pragma once

#include <vector>

namespace horvik::core {

/// Widths of a list's header sections in display order, with the maximum width each section may be dragged
/// to. Keeps the sections filling the list's client width: fitting rescales them, dragging a divider trades
/// width between the two neighbours only.
class ColumnLayout {
public:
    static constexpr int kMinWidth = 5;
    static constexpr int kNoMaximum = 10000;

    ColumnLayout() = default;
    explicit ColumnLayout(std::vector<int> widths);

    const std::vector<int>& widths() const { return m_widths; }
    const std::vector<int>& maxWidths() const { return m_maxWidths; }
    int count() const { return static_cast<int>(m_widths.size()); }
    int sum() const;
    /// Takes widths as the header has them now (maxima of new sections start unlimited).
    void setWidths(std::vector<int> widths);

    /// Scales the flexible sections to `clientWidth`; the last one absorbs the rounding. A section is fixed when
    /// it is 9 pixels or narrower and the sections together are wider than 300 pixels. Unless the layout is
    /// fixed, each section's maximum becomes its width plus its right neighbour's minus 5.
    ///
    /// `least` holds, per section, the width its content needs (0 or missing: none). A section narrower than
    /// that is widened to it, up to an equal share of the client width, with width the other flexible sections
    /// give in proportion to what they have above their own need.
    void fit(int clientWidth, bool fixedLayout, const std::vector<int>& least = {});

    /// A divider drag proposes `proposed` for section `index`: the section and its right neighbour trade the
    /// difference, nothing else moves. The last section cannot be dragged. Returns whether a width changed.
    bool track(int index, int proposed);

    /// Left edge of a section (sections start at x = 0).
    int left(int section) const;
    /// The section with left < x < right, or -1.
    int sectionAt(int x) const;

private:
    void widenToLeast(int clientWidth, const std::vector<int>& least, const std::vector<bool>& flexible);

    std::vector<int> m_widths;
    std::vector<int> m_maxWidths;
};

} // namespace horvik::core
