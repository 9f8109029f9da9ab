#pragma once

#include "app/views/View.h"
#include "core/shell/ViewTable.h"

class QWidget;

namespace horvik::app {

class FilesCtrl;
class ViewHost;

/// Related files and web pages (view 10): every category that carries a link, with buttons to add a link and
/// to edit the selected one.
class RelatedView : public View {
public:
    static constexpr ViewTraits kTraits{
        .tag = core::viewtag::kRelated,
        .captionKey = "menu.Related1",
        .menuItem = "Related1",
        .shortcutDigit = -1,
        .backKey = "",
        .bars = Bar::None,
        .content = ViewContent::Trees,
        .duePanel = true,
        .userFilter = UserFilter::None,
        .treeOptions = false,
        .ownSplitHeights = false,
    };

    explicit RelatedView(ViewHost& host) : m_host(host) {}
    ~RelatedView() override;
    const ViewTraits& traits() const override { return kTraits; }

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;

    FilesCtrl* list() const { return m_list; }

private:
    ViewHost& m_host;
    QWidget* m_panel = nullptr;
    FilesCtrl* m_list = nullptr;
};

} // namespace horvik::app
