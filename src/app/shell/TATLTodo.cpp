// The main window's side of the to-do items: the to-do bars' commands, time recording on an item, the item to
// select after the next view is built, and the due panel below the views.
#include "app/shell/TATL.h"

#include "app/lists/AppPrompter.h"
#include "app/lists/CatTreeContext.h"
#include "app/lists/PlanCtrl.h"
#include "app/lists/TDueCtrl.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/FixedBars.h"
#include "app/views/CatTreesView.h"
#include "app/views/TMain.h"
#include "app/views/TodoView.h"
#include "core/lists/PlanRows.h"
#include "core/lists/PlanTexts.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/Clock.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace horvik::app {

using core::Prompter;
namespace viewtag = core::viewtag;

namespace {

// Returns the object with this gid only if it is a Plan that is not deleted; a missing gid,
// another kind of object or a deleted item gives nullptr, so callers can keep a gid across
// rebuilds and check it later.
core::Plan* livePlan(core::AdvTimerFile& doc, std::int32_t gid) {
    auto* item = dynamic_cast<core::Plan*>(doc.findObject(gid));
    return item != nullptr && !item->deleted() ? item : nullptr;
}

} // namespace

void TATL::connectTodoCommands() {
    connect(m_bars->TaskAddB, &QPushButton::clicked, this, [this] { goToViewWithHistory(viewtag::kNewTodo); });
    // Records on the item selected in the built to-do list; with no to-do view built or nothing
    // selected the click does nothing.
    connect(m_bars->TimeRecOnTask, &QPushButton::clicked, this, [this] {
        if (const PlanCtrl* plan = builtPlanCtrl(); plan != nullptr && plan->selectedItem() != nullptr) {
            recordOnItem(plan->selectedItem()->gid());
        }
    });
    connect(m_bars->OnlyMe2, &QCheckBox::clicked, this, [this](bool on) { setOnlyMe(on); });
    // The check box and the action hold opposite values, each setting the other's inverse; the
    // box's clicked comes only from the user and toggled only on a change, so the pair does not
    // loop.
    connect(m_bars->ShCompleted, &QCheckBox::clicked, this, [this](bool show) { m_hideCompleted->setChecked(!show); });
    connect(m_hideCompleted, &QAction::toggled, m_bars->ShCompleted,
            [this](bool hide) { m_bars->ShCompleted->setChecked(!hide); });
    connect(m_bars->AddTodo, &QPushButton::clicked, this, &TATL::addNewTodo);
    // buildView calls this factory each time a view with a due panel is built; it notes the day
    // the panel was made so refreshDuePanelAfterMidnight can tell when the date has moved on.
    setDuePanelFactory([this](QWidget* parent) -> QWidget* {
        auto* due = new TDueCtrl(
            *m_doc, m_treeContext->images(), [this] { return std::floor(m_ctx.clock->now()); }, parent);
        connect(due, &TDueCtrl::runningSessionClicked, this, [this] { goToView(viewtag::kTimeRecording); });
        connect(due, &TDueCtrl::itemClicked, this, &TATL::selectTodo);
        m_dueDay = std::floor(m_ctx.clock->now());
        return due;
    });
    // Connects each TMain among the views registered at this point.
    for (const auto& [tag, view] : m_views) {
        if (auto* main = dynamic_cast<TMain*>(view)) {
            connect(main, &TMain::selectTodoRequested, this, [this](core::Plan* item) { selectTodo(item->gid()); });
        }
    }
}

PlanCtrl* TATL::builtPlanCtrl() const {
    auto* todo = dynamic_cast<TodoView*>(m_built);
    return todo != nullptr ? todo->planCtrl() : nullptr;
}

TDueCtrl* TATL::duePanel() const {
    // m_duePanel holds whatever the factory made; qobject_cast gives nullptr when no panel is
    // built or it is not a TDueCtrl.
    return qobject_cast<TDueCtrl*>(m_duePanel);
}

void TATL::refreshDuePanel() {
    if (TDueCtrl* due = duePanel()) {
        m_dueDay = std::floor(m_ctx.clock->now());
        due->refresh();
    }
}

// Compares whole days: with m_dueDay 45000, a clock at 45000.9 changes nothing; at 45001.0 the
// floor differs, the panel refreshes and the new day is stored.
void TATL::refreshDuePanelAfterMidnight() {
    if (duePanel() != nullptr && std::floor(m_ctx.clock->now()) != m_dueDay) {
        refreshDuePanel();
    }
}

void TATL::selectTodo(std::int32_t gid) {
    if (!viewAvailable(viewtag::kTodo)) {
        return;
    }
    m_pendingSelect = gid;
    goToView(viewtag::kTodo);
}

// Items that are gone or belong to another user are refused; otherwise the gid waits in
// m_pendingRecord until prepareTodoView selects the item's categories just before the time
// recording view is built.
void TATL::recordOnItem(std::int32_t gid) {
    const core::Plan* item = livePlan(*m_doc, gid);
    if (item == nullptr) {
        return;
    }
    if (!core::belongsToCurrentUser(*m_doc, *item)) {
        m_ctx.prompter->message(m_texts.translate("task.NotCurrentUser"), m_texts.translate("task.TimeRecFor"),
                                Prompter::Icon::Error);
        return;
    }
    m_pendingRecord = gid;
    goToViewWithHistory(viewtag::kTimeRecording);
}

void TATL::addNewTodo() {
    // Acts only while the new-to-do view is current.
    if (m_nav.current() != viewtag::kNewTodo) {
        return;
    }
    // Every category system needs a selection: the first one without is named in the message and
    // its tree gets the focus.
    const int missing = core::firstSystemWithoutSelection(*m_doc);
    if (missing >= 0) {
        m_ctx.prompter->message(core::missingSelectionText(*m_doc, missing), m_texts.translate("task.AddNew"),
                                Prompter::Icon::Information);
        if (CatTreesView* view = builtTreesView()) {
            view->trees()->focusTree(static_cast<std::size_t>(missing));
        }
        return;
    }
    // The item is made from the selected categories but added to the document only after the user
    // confirms; on Cancel it is destroyed, so nothing is left behind.
    core::Plan* item = m_doc->newItem(core::selectedCategories(*m_doc));
    item->text = fromQt(m_bars->NewTodoDescrEdit->text());
    item->dueDate = m_bars->newTodoDueDate();
    item->priority = m_bars->newTodoPriority();
    if (m_ctx.prompter->askOkCancel(core::newItemQuestion(*m_doc, *item), m_texts.translate("task.AddNew"),
                                    Prompter::Icon::Question) != Prompter::Answer::Ok) {
        m_doc->destroy(item);
        return;
    }
    m_doc->addItem(item);
    m_pendingSelect = item->gid();
    // Returns to the view that led here, or to the to-do list when there is no history; either way
    // the new item is selected once a list is built.
    if (m_nav.canGoBack()) {
        goBack();
    } else {
        goToView(viewtag::kTodo);
    }
}

// Turning Only me on filters to the selected user; turning it off widens the users filter to the
// users tree's root.
void TATL::setOnlyMe(bool on) {
    m_onlyMe = on;
    core::CatSys* users = m_doc->usersTree();
    if (on) {
        applyOnlyMe();
    } else if (users != nullptr && users->root() != nullptr) {
        m_doc->setFilterCategory(users, users->root());
    }
}

// buildView calls this before the view is built; the pending record is cleared even when its item
// has gone, so it applies at most once.
void TATL::prepareTodoView(int tag) {
    if (tag == viewtag::kTimeRecording && m_pendingRecord != -1) {
        if (const core::Plan* item = livePlan(*m_doc, m_pendingRecord)) {
            core::selectItemCategories(*m_doc, *item);
        }
        m_pendingRecord = -1;
    }
    if (tag == viewtag::kNewTodo) {
        m_bars->resetNewTodo(std::floor(m_ctx.clock->now()));
    }
    // The bars' check boxes are set from the window and document on every build.
    m_bars->OnlyMe2->setChecked(m_onlyMe);
    m_bars->ShCompleted->setChecked(!m_doc->hideCompleted());
}

void TATL::todoViewBuilt(int tag) {
    if (tag == viewtag::kNewTodo) {
        m_bars->NewTodoDescrEdit->setFocus();
    }
    PlanCtrl* plan = builtPlanCtrl();
    if (plan == nullptr) {
        return;
    }
    // Kept until a list shows it: other views may be built on the way (a rebuild already queued).
    const std::int32_t pending = m_pendingSelect;
    m_pendingSelect = -1;
    plan->setFocus();
    // A pending item that still exists but that the list cannot select brings a message; one
    // deleted meanwhile is dropped without a word.
    if (pending != -1 && livePlan(*m_doc, pending) != nullptr && !plan->selectItem(pending)) {
        m_ctx.prompter->message(m_texts.translate("task.NotVisible"), m_texts.translate("views.ToDoList"),
                                Prompter::Icon::Information);
    }
}

} // namespace horvik::app
