/*
 * Builds the to-do view on top of the category trees: once CatTreesView has built them, a PlanCtrl
 * grid in a ListPanel fills the frame's lower area. The grid's callbacks pass recording time,
 * adding items and running dialogs to the host, and a change of tree selection makes the grid
 * select its best match. teardown() frees the panel before the trees.
 */
#include "app/views/TodoView.h"

#include "app/lists/ListPanel.h"
#include "app/lists/PlanCtrl.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"

#include <QVBoxLayout>

namespace horvik::app {

TodoView::TodoView(ViewHost& host) : CatTreesView(host, core::TreeMode::RecordTree), m_host(host) {}

TodoView::~TodoView() {
    delete m_panel;
}

void TodoView::build(ViewFrame& frame) {
    CatTreesView::build(frame);
    QWidget* lower = frame.lowerArea();
    // An existing layout is reused, so building again does not put a second layout on the lower
    // area.
    if (lower->layout() == nullptr) {
        auto* layout = new QVBoxLayout(lower);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_plan = new PlanCtrl(m_host.treeContext(), m_host.texts(), m_host.categoryDialog(), true);
    m_panel = new ListPanel(m_plan, true, nullptr, lower);
    lower->layout()->addWidget(m_panel);
    m_plan->actOnItem = [this](std::int32_t gid) { m_host.recordOnItem(gid); };
    // Adding an item goes to the new-item view with history, so "back" returns here.
    m_plan->addItem = [this] { m_host.goToViewWithHistory(core::viewtag::kNewTodo); };
    m_plan->runDialog = [this](QDialog& dialog) { return m_host.runDialog(dialog); };
    QObject::connect(trees(), &CatTreeArea::selectionChanged, m_plan, &PlanCtrl::selectBestMatch);
}

void TodoView::teardown(ViewFrame& frame) {
    delete m_panel;
    m_panel = nullptr;
    // The grid went with the panel; planCtrl() returns null while the view is not built.
    m_plan = nullptr;
    CatTreesView::teardown(frame);
}

} // namespace horvik::app
