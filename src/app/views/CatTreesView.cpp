/*
 * Holds the category tree area shared by the tree-based views. build creates a CatTreeArea in the
 * frame's upper area with the view's tree mode and forwards its signals to the host. teardown and
 * the destructor delete it, and subclasses add their lower parts around these calls.
 */
#include "app/views/CatTreesView.h"

#include "app/lists/TCatTree.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"

#include <QVBoxLayout>

namespace horvik::app {

CatTreesView::CatTreesView(ViewHost& host, core::TreeMode mode) : m_host(host), m_mode(mode) {}

CatTreesView::~CatTreesView() {
    delete m_area;
}

void CatTreesView::build(ViewFrame& frame) {
    QWidget* upper = frame.upperArea();
    frame.upperLayout();
    m_area = new CatTreeArea(m_mode, m_host.treeContext(), m_host.treeDisplayMode(), frame.width(), upper);
    upper->layout()->addWidget(m_area);
    // The area is the context object, so both connections end when it is deleted.
    QObject::connect(m_area, &CatTreeArea::selectionChanged, m_area, [this] { m_host.treeSelectionChanged(); });
    QObject::connect(m_area, &CatTreeArea::layoutChanged, m_area, [this] { m_host.panelsMoved(); });
}

void CatTreesView::teardown(ViewFrame&) {
    delete m_area;
    m_area = nullptr;
}

std::vector<ZolPanel*> CatTreesView::layoutPanels() {
    // While not built there are no panels, and refresh below returns at once.
    return m_area != nullptr ? m_area->panels() : std::vector<ZolPanel*>{};
}

void CatTreesView::refresh() {
    // The trees rebuild themselves on every change; this repaints the running totals in their number column.
    if (m_area == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < m_area->count(); ++i) {
        m_area->tree(i)->viewport()->update();
    }
}

} // namespace horvik::app
