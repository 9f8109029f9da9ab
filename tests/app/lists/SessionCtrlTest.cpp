// The administration view's item list: its rows follow the selection and the document, and its commands on
// session and summary rows go through the document.
#include "TreeFixture.h"

#include "app/lists/SessionCtrl.h"
#include "app/lists/TCatSysDialog.h"
#include "core/lang/Format.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace horvik;
using namespace horvik::test;

namespace {

/// Work and Call selected; one session exactly on them, one below Work in Project A.
struct ListWorld : TreeWorld {
    // The category system chooser is wired into the context below, so "move to" commands open this
    // dialog; the move test scripts its runDialog.
    app::TCatSysDialog chooser;
    core::Period* onSelection;
    core::Period* below;
    std::vector<core::Category*> browsed;
    std::vector<core::Period*> edited;
    int manual = 0;
    bool recording = false;
    std::unique_ptr<app::NavSession> nav;
    app::SessionCtrl* list;
    std::unique_ptr<app::ListPanel> panel;

    ListWorld() {
        context.chooser = &chooser;
        // The 8:00 to 9:00 session lies exactly on the Work/Call selection and appears as its own
        // row.
        onSelection = session(8, work, call);
        // The 10:00 to 11:00 session lies below Work, in Project A, so the list shows it as a
        // summary row for Project A.
        below = session(10, projectA, call);
        projects->setSelected(work);
        calls->setSelected(call);
        // The host callbacks only record what the list asks for. recording reads the field on each
        // call, so a test can flip it between two popups.
        app::SessionCtrlHost host;
        host.browseInto = [this](core::Category* c) { browsed.push_back(c); };
        host.editSession = [this](core::Period& s) { edited.push_back(&s); };
        host.addManualSession = [this] { ++manual; };
        host.startRecording = [] {};
        host.recording = [this] { return recording; };
        nav = std::make_unique<app::NavSession>(context, context.history());
        // list stays a raw pointer once it is handed to the panel, so tests reach the control
        // through it.
        list = new app::SessionCtrl(context, std::move(host), nav.get());
        panel = std::make_unique<app::ListPanel>(list, true, nullptr);
        panel->resize(400, 200);
        panel->show();
        // Lets the shown panel finish its pending events before the tests select rows, press keys
        // or open menus.
        QCoreApplication::processEvents();
    }
    core::Period* session(int hour, core::Category* project, core::Category* onCall) {
        // Times are day numbers with the hour as a fraction of a day, e.g. hour 8 gives start
        // 45000 + 8/24 and stop 45000 + 9/24: one hour. The stop is set before addSession.
        core::Period* s = doc.newSession(45000 + hour / 24.0, {project, onCall});
        s->setStopRaw(45000 + (hour + 1) / 24.0);
        doc.addSession(s);
        return s;
    }
    // Lists the objectName of each top-level menu action. A submenu's action has no name, so it
    // shows up as "".
    QStringList menuEntries() const {
        QStringList out;
        for (QAction* a : list->menu()->actions()) {
            out << a->objectName();
        }
        return out;
    }
};

} // namespace

class SessionCtrlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsFollowTheSelectionAndTheDocument();
    void keysOpenBrowseAndAddSessions();
    void menusDependOnTheRowAndOnRecording();
    void summaryRowsAreRenamedAndDeleted();
    void sessionRowsAreMovedAndDeleted();
};

void SessionCtrlTest::rowsFollowTheSelectionAndTheDocument() {
    ListWorld w;
    // Two rows: the session on the selection and the summary of Project A.
    QCOMPARE(w.list->count(), 2);
    QCOMPARE(w.list->entries()[0].session, w.onSelection);
    QCOMPARE(w.list->entries()[1].category, w.projectA);
    QCOMPARE(w.list->columns().size(), std::size_t{4});
    QCOMPARE(w.list->sectionCount(), 2); // cost and stop have no section
    // A new session on the selection joins at once, newest first.
    core::Period* newer = w.session(12, w.work, w.call);
    QCOMPARE(w.list->count(), 3);
    QCOMPARE(w.list->entries()[0].session, newer);
    // The navigation bar shows the selection.
    QCOMPARE(w.nav->label()->text(), QStringLiteral("Work, Call"));
    // No navigation has happened yet, so there is nothing to go back to.
    QVERIFY(!w.nav->backButton()->isEnabled());
}

void SessionCtrlTest::keysOpenBrowseAndAddSessions() {
    ListWorld w;
    w.list->setFocus();
    w.list->select(0);
    // Return on a session row edits it; Enter on a summary row browses into its category; Insert
    // asks for a manual session whatever the selected row.
    QTest::keyClick(w.list, Qt::Key_Return);
    QCOMPARE(w.edited, std::vector<core::Period*>{w.onSelection});
    w.list->select(1);
    QTest::keyClick(w.list, Qt::Key_Enter);
    QCOMPARE(w.browsed, std::vector<core::Category*>{w.projectA});
    QTest::keyClick(w.list, Qt::Key_Insert);
    QCOMPARE(w.manual, 1);
}

void SessionCtrlTest::menusDependOnTheRowAndOnRecording() {
    ListWorld w;
    w.list->select(0);
    w.list->popupMenu(QPoint(10, 10));
    // A session row gets edit, an unnamed move submenu and delete, with edit as the default
    // action.
    QCOMPARE(w.menuEntries(), (QStringList{"EditSession", "", "Delete"})); // the move submenu has no name
    QCOMPARE(w.list->menu()->defaultAction()->objectName(), QStringLiteral("EditSession"));
    QMenu* move = w.list->menu()->findChild<QMenu*>(QStringLiteral("MoveTo"));
    // One move entry per tree; the second is the Calls tree, which the move test triggers.
    QCOMPARE(move->actions().size(), 2);
    QCOMPARE(move->actions()[1]->text(), QStringLiteral("Calls"));
    w.list->menu()->hide();
    w.list->select(1);
    w.list->popupMenu(QPoint(10, 10));
    QCOMPARE(w.menuEntries(), (QStringList{"BrowseInto", "Rename", "Delete"}));
    w.list->menu()->hide();
    w.list->popupEmptyMenu(QPoint(10, 10));
    // The empty-area menu offers Record only while host.recording returns false.
    QCOMPARE(w.menuEntries(), (QStringList{"AddManual", "Record"}));
    w.list->menu()->hide();
    w.recording = true;
    w.list->popupEmptyMenu(QPoint(10, 10));
    QCOMPARE(w.menuEntries(), (QStringList{"AddManual"}));
    w.list->menu()->hide();
}

void SessionCtrlTest::summaryRowsAreRenamedAndDeleted() {
    ListWorld w;
    w.list->setFocus();
    w.list->select(1);
    // The scripted dialog types the new name and accepts, so F2 renames without a modal loop.
    w.context.runDialog = [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Project Alpha"));
        return int(QDialog::Accepted);
    };
    QTest::keyClick(w.list, Qt::Key_F2);
    QCOMPARE(w.projectA->name(), std::string("Project Alpha"));
    // The confirmation names the category being deleted and Work, where its session goes.
    w.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(w.list, Qt::Key_Delete);
    QCOMPARE(w.prompter.asked.back().text,
             core::formatText(englishText("category.ConfirmDelete.msg"), {"Project Alpha", "Work"}));
    QVERIFY(w.projectA->deleted());
    // Its session went to Work, so it now lies exactly on the selection.
    QCOMPARE(w.list->count(), 2);
    QVERIFY(w.list->entries()[1].isSession());
}

void SessionCtrlTest::sessionRowsAreMovedAndDeleted() {
    ListWorld w;
    // Every dialog run reveals Customer X in the chooser's tree. Only the chooser itself is
    // accepted; any other dialog is rejected.
    w.chooser.runDialog = [&w](QDialog& d) {
        auto* picker = w.chooser.Panel1->findChild<app::TCatTree*>();
        picker->reveal(w.customerX);
        return &d == &w.chooser ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.list->select(0);
    w.list->popupMenu(QPoint(10, 10));
    // Action 1 is the Calls tree entry, which opens the scripted chooser.
    w.list->menu()->findChild<QMenu*>(QStringLiteral("MoveTo"))->actions()[1]->trigger();
    w.list->menu()->hide();
    // Index 1 is the Calls tree; the session now belongs to Customer X there.
    QCOMPARE(w.onSelection->categoryOf(1), w.customerX);
    // Now deeper in the second tree: a summary of Customer X.
    QCOMPARE(w.list->count(), 2);
    QCOMPARE(w.list->entries()[1].category, w.customerX);

    // Adds a session exactly on Work/Call, so row 0 is a session row again.
    w.session(14, w.work, w.call);
    const std::size_t sessions = w.doc.sessions().size();
    w.list->setFocus();
    w.list->select(0);
    QVERIFY(w.list->entries()[0].isSession());
    // Answering No leaves the document as it was; the later Yes removes one session. The two
    // summary rows remain, so the count stays 2.
    w.prompter.answers = {core::Prompter::Answer::No};
    QTest::keyClick(w.list, Qt::Key_Delete);
    QCOMPARE(w.prompter.asked.back().text, englishText("session.ConfirmDelete"));
    QCOMPARE(w.doc.sessions().size(), sessions);
    w.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(w.list, Qt::Key_Delete);
    QCOMPARE(w.doc.sessions().size(), sessions - 1);
    QCOMPARE(w.list->count(), 2);
}

HORVIK_TEST_MAIN(new SessionCtrlTest)
#include "SessionCtrlTest.moc"
