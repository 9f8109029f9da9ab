#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

/// Statistics (view 5): the category trees with the filtered totals in their number column, under the filter
/// bar whose graph button opens the statistics window.
class StatisticsView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kStatistics,
        .captionKey = "menu.Stats1",
        .menuItem = "Stats1",
        .shortcutDigit = 9,
        .backKey = "views.Statistics",
        .bars = Bar::Filter,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit StatisticsView(ViewHost& host) : CatTreesView(host, core::TreeMode::StatisticsTree) {}
    const ViewTraits& traits() const override { return kTraits; }
};

} // namespace horvik::app
