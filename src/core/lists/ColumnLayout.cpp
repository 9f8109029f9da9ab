/*
 * Keeps header section widths summing to the client width. fit() rescales the flexible sections,
 * raises each to the least width, puts the rounding into the last section and lets widenToLeast()
 * shift width toward sections whose content needs more, then recomputes maxima from right
 * neighbours. track() applies a divider drag as a trade between two neighbours and refreshes the
 * maxima on both sides.
 */
#include "core/lists/ColumnLayout.h"

#include <algorithm>
#include <numeric>

namespace horvik::core {

ColumnLayout::ColumnLayout(std::vector<int> widths) {
    setWidths(std::move(widths));
}

// Maxima of surviving sections are kept; only new sections get kNoMaximum, and a shorter list
// drops the rest.
void ColumnLayout::setWidths(std::vector<int> widths) {
    m_maxWidths.resize(widths.size(), kNoMaximum);
    m_widths = std::move(widths);
}

int ColumnLayout::sum() const {
    return std::accumulate(m_widths.begin(), m_widths.end(), 0);
}

void ColumnLayout::fit(int clientWidth, bool fixedLayout, const std::vector<int>& least) {
    if (m_widths.empty()) {
        return;
    }
    const int total = sum();
    // Narrow sections are meant to stay narrow (markers, icons), unless the header is small anyway.
    std::vector<bool> flexible;
    int fixedSum = 0;
    int flexibleSum = 0;
    for (int w : m_widths) {
        // E.g. widths 8, 100, 200 total 308, so the 8 stays fixed; at a total of 300 or less every
        // section scales.
        flexible.push_back(w > 9 || total <= 300);
        (flexible.back() ? flexibleSum : fixedSum) += w;
    }
    if (flexibleSum == 0) {
        return;
    }
    // E.g. client 408 with fixedSum 8 and flexibleSum 300 gives scale 4/3: 100 becomes 133 and 200
    // becomes 267 after rounding, summing to exactly 408.
    const double scale = static_cast<double>(clientWidth - fixedSum) / flexibleSum;
    int newSum = 0;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        int& w = m_widths[i];
        if (flexible[i]) {
            w = static_cast<int>(w * scale + 0.5);
        }
        // Fixed sections are raised to kMinWidth here too.
        w = std::max(w, kMinWidth);
        newSum += w;
    }
    m_widths.back() += clientWidth - newSum;
    widenToLeast(clientWidth, least, flexible);
    if (!fixedLayout) {
        for (std::size_t i = 0; i + 1 < m_widths.size(); ++i) {
            // Each maximum leaves the right neighbour kMinWidth, e.g. widths 133 and 267 give
            // section 0 a maximum of 395.
            m_maxWidths[i] = m_widths[i] + m_widths[i + 1] - kMinWidth;
        }
        m_maxWidths.back() = kNoMaximum;
    }
}

void ColumnLayout::widenToLeast(int clientWidth, const std::vector<int>& least, const std::vector<bool>& flexible) {
    const std::size_t n = m_widths.size();
    // No content claims more than an equal share: a tree's totals must not squeeze its names away.
    const int share = clientWidth / static_cast<int>(n);
    // With client 400 and 4 sections, a content width of 150 asks for only 100.
    const auto need = [&](std::size_t i) { return i < least.size() ? std::min(least[i], share) : 0; };
    for (std::size_t i = 0; i < n; ++i) {
        const int missing = need(i) - m_widths[i];
        if (missing <= 0) {
            continue;
        }
        std::vector<int> spare(n, 0);
        int spareSum = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i && flexible[j]) {
                // Donors keep at least their own need and kMinWidth; fixed sections and the
                // section being widened give nothing.
                spare[j] = std::max(m_widths[j] - std::max(need(j), kMinWidth), 0);
                spareSum += spare[j];
            }
        }
        const int take = std::min(missing, spareSum);
        if (take <= 0) {
            continue;
        }
        int taken = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // Shares round down: taking 10 from spares 7 and 8 gives 4 and 5, and the loop below
            // takes the missing 1 from the first.
            const int give = static_cast<int>(static_cast<long long>(take) * spare[j] / spareSum);
            m_widths[j] -= give;
            spare[j] -= give;
            taken += give;
        }
        // What the rounding left goes from the first sections that still have some to spare.
        for (std::size_t j = 0; j < n && taken < take; ++j) {
            const int give = std::min(spare[j], take - taken);
            m_widths[j] -= give;
            taken += give;
        }
        m_widths[i] += take;
    }
}

bool ColumnLayout::track(int index, int proposed) {
    const int n = count();
    if (index < 0 || index >= n - 1) {
        return false;
    }
    const auto i = static_cast<std::size_t>(index);
    // The neighbour never falls below the least width, even when a maximum is out of date.
    const int upper = std::min(m_maxWidths[i], m_widths[i] + m_widths[i + 1] - kMinWidth);
    // The upper bound is floored at kMinWidth so the clamp never gets an inverted range.
    const int width = std::clamp(proposed, kMinWidth, std::max(upper, kMinWidth));
    if (width == m_widths[i]) {
        return false;
    }
    const int d = width - m_widths[i];
    m_widths[i] = width;
    // Section i+1's maximum uses its width after the trade (width minus d) plus section i+2's.
    if (i + 2 < m_widths.size()) {
        const int nextMax = m_widths[i + 1] + m_widths[i + 2] - d - kMinWidth;
        m_maxWidths[i + 1] = nextMax;
    }
    m_widths[i + 1] -= d;
    // The left neighbour's maximum depends on this section's new width.
    if (i > 0) {
        m_maxWidths[i - 1] = m_widths[i - 1] + m_widths[i] - kMinWidth;
    }
    return true;
}

int ColumnLayout::left(int section) const {
    int x = 0;
    for (int s = 0; s < section && s < count(); ++s) {
        x += m_widths[static_cast<std::size_t>(s)];
    }
    return x;
}

int ColumnLayout::sectionAt(int x) const {
    int l = 0;
    for (int s = 0; s < count(); ++s) {
        const int r = l + m_widths[static_cast<std::size_t>(s)];
        // Strict on both sides: x on a divider, or at 0, matches no section.
        if (l < x && x < r) {
            return s;
        }
        l = r;
    }
    return -1;
}

} // namespace horvik::core
