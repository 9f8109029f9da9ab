#pragma once

#include "app/views/CatTreesView.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

/// A new to-do item (view 8): its text, priority and due date in the new to-do bar, its categories chosen in
/// the trees below.
class NewTodoView : public CatTreesView {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kNewTodo,
        .captionKey = "task.AddNew",
        .menuItem = "",
        .shortcutDigit = -1,
        .backKey = "views.AddToDo",
        .bars = Bar::NewTodo,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit NewTodoView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree) {}
    const ViewTraits& traits() const override { return kTraits; }
};

} // namespace horvik::app
