#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

/// Manual time entry (view 4): a finished session from a date, a start and an end time, filed under the
/// categories chosen in the trees.
class ManualEntryView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kManualEntry,
        .captionKey = "menu.Manual1",
        .menuItem = "Manual1",
        .shortcutDigit = 3,
        .backKey = "views.TimeEntry",
        .bars = Bar::ManualEntry | Bar::Selection,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = true,
    };

    explicit ManualEntryView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree) {}
    const ViewTraits& traits() const override { return kTraits; }
};

} // namespace horvik::app
