/*
 * Builds the administration view on top of the shared category trees. After the base class puts
 * the trees in the upper area, build fills the lower area with one row: the session item list with
 * its navigation bar on the left, a splitter, and the to-do list on the right. Both lists follow
 * the trees through the trees' selectionChanged signal, and both can push a selection back into
 * the trees through select and browseInto. teardown deletes the lower widget and clears every
 * pointer to what was built inside it before the base class removes the trees, so refresh and the
 * accessors then see nothing built.
 */
#include "app/views/AdminView.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/ListPanel.h"
#include "app/lists/PlanCtrl.h"
#include "app/lists/QXSplitter.h"
#include "app/lists/SessionCtrl.h"
#include "app/lists/TCatTree.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/ViewFrame.h"
#include "app/views/ViewHost.h"
#include "core/model/AdvTimerFile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace horvik::app {

void AdminView::build(ViewFrame& frame) {
    CatTreesView::build(frame);
    QWidget* lower = frame.lowerArea();
    // A layout already on the lower area is reused. One is created only when it is missing, with
    // no margins, so the row fills the area edge to edge.
    if (lower->layout() == nullptr) {
        auto* layout = new QVBoxLayout(lower);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_lower = new QWidget(lower);
    m_lower->setObjectName(QStringLiteral("AdminLower"));
    lower->layout()->addWidget(m_lower);
    auto* row = new QHBoxLayout(m_lower);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    CatTreeContext& context = m_host.treeContext();
    auto* left = new QWidget(m_lower);
    left->setObjectName(QStringLiteral("ItemListPanel"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The navigation bar is built before the item list because SessionCtrl takes it as an
    // argument. Its selector hands gid lists to select, so navigating moves the tree selection.
    m_navigation = new NavSession(context, context.history(), left);
    m_navigation->setSelector([this](const std::vector<std::int32_t>& gids) { select(gids); });
    // These callbacks let the item list reach the host without knowing the view. browseInto stays
    // inside the view, and the rest forward to the host.
    SessionCtrlHost host;
    host.browseInto = [this](core::Category* category) { browseInto(category); };
    host.editSession = [this](core::Period& session) { m_host.editSession(session); };
    host.addManualSession = [this] { m_host.addManualSession(); };
    host.startRecording = [this] { m_host.startRecording(); };
    host.recording = [this] { return m_host.recording(); };
    m_items = new SessionCtrl(context, std::move(host), m_navigation);
    auto* panel = new ListPanel(m_items, true, nullptr, left);
    panel->setFrameShape(QFrame::StyledPanel);
    column->addWidget(m_navigation);
    column->addWidget(panel, 1);
    // The left column is fixed at half the frame's width, but never under 100 pixels: a 900-wide
    // frame gives 450, and a 150-wide frame gives 100 rather than 75.
    left->setFixedWidth(std::max(frame.width() / 2, 100));
    row->addWidget(left);
    row->addWidget(new QXSplitter(m_lower));
    // The to-do list: its first command selects an item's categories in the trees.
    m_todos = new PlanCtrl(context, m_host.texts(), m_host.categoryDialog(), false);
    // Only a live plan is acted on: unknown gids, other kinds of object and deleted plans are
    // ignored. Each plan category becomes one gid in its order, with -1 for a null entry, so
    // position i still lines up with tree i in select.
    m_todos->actOnItem = [this](std::int32_t gid) {
        core::GidObj* object = m_host.document().findObject(gid);
        if (object == nullptr || object->kind() != core::GidObj::Kind::Plan || object->deleted()) {
            return;
        }
        std::vector<std::int32_t> gids;
        for (const core::Category* c : static_cast<core::Plan*>(object)->categories()) {
            gids.push_back(c != nullptr ? c->gid() : -1);
        }
        select(gids);
    };
    m_todos->addItem = [this] { m_host.goToViewWithHistory(core::viewtag::kNewTodo); };
    m_todos->runDialog = [this](QDialog& dialog) { return m_host.runDialog(dialog); };
    auto* todoPanel = new ListPanel(m_todos, true, nullptr, m_lower);
    todoPanel->setObjectName(QStringLiteral("AdminTodoPanel"));
    row->addWidget(todoPanel, 1);
    QObject::connect(trees(), &CatTreeArea::selectionChanged, m_todos, &PlanCtrl::selectBestMatch);

    QObject::connect(trees(), &CatTreeArea::selectionChanged, m_items, [this] { m_items->showSelection(); });
    // Called once here so the item list shows the current selection at once, without waiting for
    // the first selection change.
    m_items->showSelection();
}

void AdminView::teardown(ViewFrame& frame) {
    delete m_lower;
    m_lower = nullptr;
    // These pointers were owned under m_lower or its panels; clearing them makes refresh's null
    // check and the accessors report that nothing is built.
    m_items = nullptr;
    m_navigation = nullptr;
    m_todos = nullptr;
    CatTreesView::teardown(frame);
}

void AdminView::refresh() {
    CatTreesView::refresh();
    // A running session's length grows.
    if (m_items != nullptr) {
        m_items->viewport()->update();
    }
}

// The tree is found by the category's system position in the document. A negative index, or one
// past the number of trees, leaves every tree unchanged.
void AdminView::browseInto(core::Category* category) {
    CatTreeArea* area = trees();
    if (area == nullptr || category == nullptr) {
        return;
    }
    const int index = m_host.document().systemIndex(category->system());
    if (index >= 0 && static_cast<std::size_t>(index) < area->count()) {
        area->tree(static_cast<std::size_t>(index))->reveal(category);
    }
}

// Gids pair with trees by position. With {12, -1, 40} and two trees, 12 is revealed in tree 0,
// tree 1 finds nothing for -1 and stays as it is, and 40 is dropped.
void AdminView::select(const std::vector<std::int32_t>& gids) {
    CatTreeArea* area = trees();
    if (area == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < gids.size() && i < area->count(); ++i) {
        TCatTree* tree = area->tree(i);
        if (core::Category* category = tree->rows().findCategory(gids[i])) {
            tree->reveal(category);
        }
    }
}

} // namespace horvik::app
