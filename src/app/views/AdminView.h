#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace horvik::core {
class Category;
}

namespace horvik::app {

class NavSession;
class PlanCtrl;
class SessionCtrl;

/// Editing and administration (view 0): the category trees to edit, with the action bar; below them what
/// lies inside the selection, with its navigation bar, and beside it the place of the to-do list.
class AdminView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kAdmin,
        .captionKey = "menu.Admin1",
        .menuItem = "Admin1",
        .shortcutDigit = 0,
        .backKey = "views.Admin",
        .bars = Bar::Action | Bar::Selection,
        .content = ViewContent::TreesAndLower,
        .duePanel = false,
        .userFilter = UserFilter::None,
        .treeOptions = true,
        .ownSplitHeights = false,
    };

    explicit AdminView(ViewHost& host) : CatTreesView(host, core::TreeMode::AdminTree), m_host(host) {}
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    /// While built: the item list, its navigation bar and the empty panel the to-do list goes into.
    SessionCtrl* items() const { return m_items; }
    NavSession* navigation() const { return m_navigation; }
    /// The to-do list of the selection, beside the item list.
    PlanCtrl* todos() const { return m_todos; }

private:
    /// Selects a category in the tree of its system.
    void browseInto(core::Category* category);
    /// Selects the categories of these gids, one per system, in the trees.
    void select(const std::vector<std::int32_t>& gids);

    ViewHost& m_host;
    QWidget* m_lower = nullptr;
    SessionCtrl* m_items = nullptr;
    NavSession* m_navigation = nullptr;
    PlanCtrl* m_todos = nullptr;
};

} // namespace horvik::app
