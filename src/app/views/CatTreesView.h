#pragma once

#include "app/views/View.h"
#include "core/lists/CatTreeRows.h"

namespace horvik::app {

class CatTreeArea;
class ViewHost;

/// A view whose content is the category trees side by side (administration, time recording, manual time
/// entry). Its fixed bars belong to the main window, which shows the ones the view names.
class CatTreesView : public View {
public:
    CatTreesView(ViewHost& host, core::TreeMode mode);
    ~CatTreesView() override;

    void build(ViewFrame& frame) override;
    void teardown(ViewFrame& frame) override;
    std::vector<ZolPanel*> layoutPanels() override;
    void refresh() override;

    /// The trees while the view is built, else none.
    CatTreeArea* trees() const { return m_area; }

private:
    ViewHost& m_host;
    core::TreeMode m_mode;
    CatTreeArea* m_area = nullptr;
};

} // namespace horvik::app
