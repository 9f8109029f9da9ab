// The main window's side of time recording and of the category trees: the running state it shows, the current
// user, the trees' display mode, and the accelerators the bars share.
#include "app/shell/TATL.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TCatSysDialog.h"
#include "app/shell/CatTreeArea.h"
#include "app/shell/FixedBars.h"
#include "app/views/CatTreesView.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/TimeRecording.h"
#include "core/time/Clock.h"
#include "core/time/LengthText.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace horvik::app {

namespace viewtag = core::viewtag;

void TATL::reconcile() {
    const bool documentRuns = runningSession() != nullptr;
    if (documentRuns == m_running) {
        return;
    }
    m_running = documentRuns;
    showRunningState();
    // The time recording view shows the running-session bar in place of its own: build it again, after the
    // handler that changed the document has finished.
    if (m_built != nullptr && m_nav.current() == viewtag::kTimeRecording) {
        goToView(viewtag::kTimeRecording);
    }
}

void TATL::showRunningState() {
    m_bars->setRunning(m_running);
    m_startAction->setEnabled(!m_running);
    m_stopAction->setEnabled(m_running);
    const core::Period* running = m_running ? runningSession() : nullptr;
    if (running != nullptr) {
        m_bars->setTimeText(toQt(core::elapsedText(running->length(m_ctx.clock->now()))));
    } else {
        // The time shown belongs to a session that ended or to the database being replaced (whose session may
        // run on in the store); Stop puts the ended session's length back afterwards.
        m_bars->setTimeText(QString());
    }
    refreshTitle();
}

void TATL::treeSelectionChanged() {
    rememberCurrentUser();
    m_bars->refreshSelection();
}

void TATL::rememberCurrentUser() {
    // Every view build brings the stored user back, so the store follows the users tree's selection.
    if (const core::Category* user = m_doc->currentUser(); user != nullptr && !user->deleted()) {
        m_state.currentUser = user->gid();
    }
}

void TATL::refreshFilterText() {
    const std::string filter = m_doc->filterText();
    m_bars->setFilterText(toQt(filter.empty() ? m_texts.translate("filter.none") : filter));
    m_bars->setSpanKind(m_doc->timeSpan().kind);
}

void TATL::setDisplayMode(int mode) {
    m_displayMode = mode;
    if (CatTreesView* view = builtTreesView()) {
        view->trees()->setDisplayMode(mode);
    }
}

CatTreesView* TATL::builtTreesView() const {
    auto* view = dynamic_cast<CatTreesView*>(m_built);
    return view != nullptr && view->trees() != nullptr ? view : nullptr;
}

void TATL::selectUser() {
    core::CatSys* users = m_doc->usersTree();
    if (users == nullptr || users->root() == nullptr) {
        return;
    }
    const int index = m_doc->systemIndex(users);
    core::Category* start = core::selectedCategory(*m_doc, static_cast<std::size_t>(index));
    core::Category* chosen = chooseCategory(*m_catSysDialog, *m_treeContext, start != nullptr ? start : users->root(),
                                            m_texts.keyText("main.pleaseSelect"), m_texts.keyText("main.select"));
    if (chosen != nullptr) {
        m_state.currentUser = chosen->gid();
        m_doc->selectUser(chosen);
    }
}

bool TATL::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (widget->window() != this) {
            return false;
        }
    } else if (watched != windowHandle()) {
        return false;
    }
    QPushButton* target = m_bars->acceleratorTarget(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
    if (target == nullptr || !target->isEnabled()) {
        return false;
    }
    // Claimed before the menu bar sees it as a menu's accelerator; the key press that follows clicks.
    event->accept();
    if (type == QEvent::KeyPress) {
        target->click();
    }
    return true;
}

} // namespace horvik::app
