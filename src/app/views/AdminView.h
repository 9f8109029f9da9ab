#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

/// Editing and administration (view 0): the category trees to edit, with the action bar.
class AdminView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kAdmin,
        .captionKey = "menu.Admin1",
        .menuItem = "Admin1",
        .shortcutDigit = 0,
        .backKey = "views.Admin",
        .bars = Bar::Action | Bar::Selection,
        .content = ViewContent::Trees,
        .duePanel = false,
        .userFilter = UserFilter::None,
        .treeOptions = true,
        .ownSplitHeights = false,
    };

    explicit AdminView(ViewHost& host) : CatTreesView(host, core::TreeMode::AdminTree) {}
    const ViewTraits& traits() const override { return kTraits; }
};

} // namespace horvik::app
