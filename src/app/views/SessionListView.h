#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

namespace horvik::app {

class TSessionLst;
class ViewHost;

/// The session list (view 11): every session that passes the filter, newest first, to find, edit, move and
/// delete sessions.
class SessionListView : public View {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kSessionList,
        .captionKey = "menu.Session1",
        .menuItem = "Session1",
        .shortcutDigit = 6,
        .backKey = {},
        .bars = Bar::None,
        .content = ViewContent::Trees, // the list takes the whole content area
        .duePanel = true,
        .userFilter = UserFilter::OnlyMe,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit SessionListView(ViewHost& host) : m_host(host) {}
    ~SessionListView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    void refresh() override;

    /// The list while the view is built, else none.
    TSessionLst* list() const { return m_list; }

private:
    ViewHost& m_host;
    TSessionLst* m_list = nullptr;
};

} // namespace horvik::app
