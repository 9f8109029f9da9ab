#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

#include <cstdint>

namespace horvik::app {

class ListPanel;
class PlanCtrl;

/// The to-do list (view 7): the category trees above, the to-do grid below; choosing categories in the trees
/// selects the item that fits them best. The to-do bar adds items and records time on the selected one.
class TodoView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kTodo,
        .captionKey = "menu.Todo1",
        .menuItem = "Todo1",
        .shortcutDigit = 5,
        .backKey = "views.ToDoList",
        .bars = Bar::Todo,
        .content = ViewContent::TreesAndLower,
        .duePanel = false,
        .userFilter = UserFilter::Choice,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit TodoView(ViewHost& host);
    ~TodoView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;

    /// The grid while the view is built, else none.
    PlanCtrl* planCtrl() const { return m_plan; }

private:
    ViewHost& m_host;
    ListPanel* m_panel = nullptr;
    PlanCtrl* m_plan = nullptr;
};

} // namespace horvik::app
