/*
 * Builds the session list view: one TSessionLst filling the upper area, with callbacks for editing
 * a session, stopping recording and choosing a category. teardown and the destructor delete the
 * list. refresh keeps the running session's row current.
 */
#include "app/views/SessionListView.h"

#include "app/lists/CatTreeContext.h"
#include "app/lists/TCatSysDialog.h"
#include "app/shell/ViewFrame.h"
#include "app/views/TSessionLst.h"
#include "app/views/ViewHost.h"
#include "core/shell/TimeRecording.h"

#include <QVBoxLayout>

namespace horvik::app {

SessionListView::~SessionListView() {
    delete m_list;
}

void SessionListView::build(ViewFrame& frame) {
    QWidget* upper = frame.upperArea();
    frame.upperLayout();
    CatTreeContext& context = m_host.treeContext();
    m_list = new TSessionLst(m_host.document(), context.images(), context.prompter(), upper);
    upper->layout()->addWidget(m_list);
    m_list->editSession = [this](core::Period& session) { m_host.editSession(session); };
    // Unlike editing, stopping goes straight to core with the document rather than through the
    // host.
    m_list->stopCurrent = [this] { core::stopRecording(m_host.document()); };
    m_list->choose = [this, &context](core::Category* start, const QString& info, const QString& caption) {
        // The window's one category chooser, which knows how the program runs its dialogs.
        auto* dialog = m_list->window()->findChild<TCatSysDialog*>(QString(), Qt::FindDirectChildrenOnly);
        // Only the window's direct children are searched. When no chooser exists, one parented to
        // the list lives on the stack for this call and is destroyed on return.
        if (dialog == nullptr) {
            TCatSysDialog own(m_list);
            return chooseCategory(own, context, start, info, caption);
        }
        return chooseCategory(*dialog, context, start, info, caption);
    };
    m_list->setFocus();
}

void SessionListView::teardown(ViewFrame&) {
    delete m_list;
    m_list = nullptr;
}

void SessionListView::refresh() {
    // The running session's stop is "now": its row shows a new end and length.
    if (m_list != nullptr) {
        m_list->followClock();
    }
}

} // namespace horvik::app
