// The category tree control: rows and title, shared expansion, selection into the model, dragging with the
// move confirmation, keys, narrow mode, rebuilds, display modes, double clicks and related files.
#include "TreeFixture.h"

#include "core/lang/Format.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>

using namespace horvik;
using namespace horvik::test;
using core::TreeMode;

namespace {

struct CountingView : core::view {
    int changes = 0;
    void subjectChanged(core::doc*) override { ++changes; }
};

} // namespace

// Qt Test runs each private slot as a separate case in declaration order, and every case below
// builds its own TreeWorld, so no expansion, selection or answer list carries over from one case
// to the next.
class CatTreeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setupShowsTheRootWithItsChildrenInNameOrder();
    void expandingInOneTreeShowsInEveryTreeOfTheSystem();
    void pickerExpansionIsNotRememberedButItsCollapseIs();
    void selectionIsWrittenIntoTheSystemExceptByAPicker();
    void draggingOntoOwnChildItselfOrParentDoesNothing();
    void draggingOntoAnotherCategoryAsksThenMovesAndJournals();
    void declinedOrOutsideDropMovesNothing();
    void smallMovesAreNoDrag();
    void keysCollapseExpandAndClimb();
    void narrowTreeShowsOnlyTheSelectedName();
    void rebuildKeepsTheSelectedCategoryAndFollowsDeletes();
    void displayModeSetsTheNumberColumn();
    void theNumberColumnFitsItsWidestTotalAndItsCaption();
    void doubleClickNotifiesAndOpensTheRelatedFile();
    void nameThatDoesNotFitGetsAHint();
    void rightClicksAskForTheCommandMenusExceptInAPicker();
    void treeOutlivesItsDocument();
};

// The expected order is case-insensitive: a case-sensitive sort would put "Work" before "beta",
// because uppercase letters sort before lowercase ones.
void CatTreeTest::setupShowsTheRootWithItsChildrenInNameOrder() {
    TreeWorld w;
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    QCOMPARE(h.names(), QStringList({"Projects", "Alpha", "beta", "gamma", "Work"}));
    // The panel's title label shows the name of the system's root.
    QCOMPARE(qobject_cast<QLabel*>(h.panel.title())->text(), QStringLiteral("Projects"));
    QHeaderView* header = h.panel.header();
    // Both captions come from the English text table rather than literals, so they follow any
    // change to that table.
    QCOMPARE(header->count(), 2);
    QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromStdString(englishText("category.Description")));
    QCOMPARE(header->model()->headerData(1, Qt::Horizontal).toString(),
             QString::fromStdString(englishText("session.Length")));
    // Weights 4 and 1 share the client width.
    const int client = h.tree->viewport()->width();
    // The two sections must add up to the client width exactly. With a 200-pixel client, section 0
    // gets qRound(160) = 160 and section 1 gets the remaining 40.
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1), client);
    QCOMPARE(header->sectionSize(0), qRound(client * 0.8));
    // A new tree starts on row 0, and it writes that root into the system as its selection.
    QCOMPARE(h.tree->selectedIndex(), 0);
    QCOMPARE(w.projects->selected(), w.projects->root());
}

// Two trees share the projects system and its expanded set, and a third tree on the calls system
// shows that this sharing stays within one system.
void CatTreeTest::expandingInOneTreeShowsInEveryTreeOfTheSystem() {
    TreeWorld w;
    TreeHost record(w, TreeMode::RecordTree, w.projects);
    TreeHost admin(w, TreeMode::AdminTree, w.projects);
    TreeHost otherSystem(w, TreeMode::RecordTree, w.calls);
    // A click in Work's expand box.
    const int workRow = record.tree->rows().rowOf(w.work->gid());
    // The second argument of at is the horizontal position inside the row. At 24 pixels the press
    // falls on Work's expand box.
    mouse(record.tree->viewport(), QEvent::MouseButtonPress, record.at(workRow, 24), Qt::LeftButton, Qt::LeftButton);
    mouse(record.tree->viewport(), QEvent::MouseButtonRelease, record.at(workRow, 24), Qt::LeftButton, Qt::NoButton);
    // Work's two children come right after it, which takes the count from 5 to 7.
    QCOMPARE(record.names(), QStringList({"Projects", "Alpha", "beta", "gamma", "Work", "Project A", "Project B"}));
    // Expansion is stored in the world's shared set, keyed by gid, and every tree of the system
    // reads that set.
    QVERIFY(w.expanded.contains(w.work->gid()));
    // The other tree shows it at its next rebuild, as does a tree made later.
    QCOMPARE(admin.tree->count(), 5);
    // A document notification rebuilds every tree, and each tree then picks up the shared set.
    w.doc.notify();
    QCOMPARE(admin.names(), record.names());
    // A tree built after the expansion reads the shared set when it is constructed.
    TreeHost later(w, TreeMode::StatisticsTree, w.projects);
    QCOMPARE(later.names(), record.names());
    // The calls system keeps its own rows: its root and one child.
    QCOMPARE(otherSystem.names(), QStringList({"Calls", "Call"}));
    // The same click again collapses it, in every tree after the next rebuild.
    mouse(record.tree->viewport(), QEvent::MouseButtonPress, record.at(workRow, 24), Qt::LeftButton, Qt::LeftButton);
    // Only a press is sent this time, so the toggle happens on the press. The clicking tree drops
    // back to 5 rows at once.
    QCOMPARE(record.tree->count(), 5);
    w.doc.notify();
    // After the rebuild the admin tree has collapsed to 5 rows again.
    QCOMPARE(admin.tree->count(), 5);
}

void CatTreeTest::pickerExpansionIsNotRememberedButItsCollapseIs() {
    TreeWorld w;
    // Work is expanded before any tree exists, so both trees start by showing Project A and
    // Project B.
    w.expanded.insert(w.work->gid());
    TreeHost main(w, TreeMode::RecordTree, w.projects);
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    QCOMPARE(picker.names(), main.names());
    // Expanding Project A in the picker leaves the main tree as it was.
    picker.tree->setFocus();
    picker.tree->select(picker.tree->rows().rowOf(w.projectA->gid()));
    // Right on a collapsed category expands it, which brings Project A's child Design into view in
    // the picker only.
    QTest::keyClick(picker.tree, Qt::Key_Right);
    QVERIFY(picker.names().contains(QStringLiteral("Design")));
    // The picker's expansion is never written into the shared set.
    QVERIFY(!w.expanded.contains(w.projectA->gid()));
    w.doc.notify();
    // The main tree is rebuilt from the shared set, so Design stays hidden there.
    QVERIFY(!main.names().contains(QStringLiteral("Design")));
    // Collapsing Work in the picker collapses it everywhere.
    picker.tree->select(picker.tree->rows().rowOf(w.work->gid()));
    // Left on the expanded Work collapses it. The picker does write this removal into the shared
    // set.
    QTest::keyClick(picker.tree, Qt::Key_Left);
    QVERIFY(!w.expanded.contains(w.work->gid()));
    w.doc.notify();
    // Once rebuilt, the main tree is back to the five rows it had at setup.
    QCOMPARE(main.names(), QStringList({"Projects", "Alpha", "beta", "gamma", "Work"}));
}

void CatTreeTest::selectionIsWrittenIntoTheSystemExceptByAPicker() {
    TreeWorld w;
    TreeHost record(w, TreeMode::RecordTree, w.projects);
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    // Registered with the tree's selection notifier, selections counts one change per selection
    // the tree reports.
    CountingView selections;
    record.tree->selectionNotifier().registerView(&selections);
    // Row 2 is beta in the name order checked at setup.
    mouse(record.tree->viewport(), QEvent::MouseButtonPress, record.at(2), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(record.tree->selectedCategory(), w.beta);
    QCOMPARE(w.projects->selected(), w.beta);
    // The record tree passes the selection both into the system and to its notifier.
    QCOMPARE(selections.changes, 1);
    // Down moves to row 3, gamma. It passes through the same path and raises the count to 2.
    QTest::keyClick(record.tree, Qt::Key_Down);
    QCOMPARE(w.projects->selected(), w.gamma);
    QCOMPARE(selections.changes, 2);
    // The picker's selection stays inside the picker, so the system still holds gamma.
    picker.tree->select(1);
    QCOMPARE(picker.tree->selectedCategory(), w.alpha);
    QCOMPARE(w.projects->selected(), w.gamma);
    // selections is a local that ends with this function, so it is unregistered here while it is
    // still alive.
    record.tree->selectionNotifier().unregisterView(&selections);
    // The focused tree marks its system active.
    record.panel.activateWindow();
    // Focus only really moves inside an active window, so the check waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&record.panel));
    record.tree->setFocus();
    // Focus changes are delivered through the event loop. QTRY_VERIFY keeps processing events
    // until the condition holds or it times out.
    QTRY_VERIFY(w.projects->active());
    record.tree->clearFocus();
    QTRY_VERIFY(!w.projects->active());
}

void CatTreeTest::draggingOntoOwnChildItselfOrParentDoesNothing() {
    TreeWorld w;
    // Work is expanded so that its children have rows to drag onto.
    w.expanded.insert(w.work->gid());
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    const auto& rows = h.tree->rows();
    QWidget* vp = h.tree->viewport();
    // Onto its own child: the drag runs, the drop is refused without a word.
    const QPoint child = h.at(rows.rowOf(w.projectA->gid()));
    mouse(vp, QEvent::MouseButtonPress, h.at(rows.rowOf(w.work->gid())), Qt::LeftButton, Qt::LeftButton);
    // Moving from Work's row onto its child is far enough to start a drag. The selection follows
    // the pointer to the row under it.
    mouse(vp, QEvent::MouseMove, child, Qt::NoButton, Qt::LeftButton);
    QVERIFY(h.tree->dragging());
    QCOMPARE(h.tree->selectedCategory(), w.projectA);
    // Releasing onto the category's own child is refused. The checks at the end confirm that no
    // question was asked and nothing moved.
    mouse(vp, QEvent::MouseButtonRelease, child, Qt::LeftButton, Qt::NoButton);
    // Onto itself, onto its parent, and the root onto anything.
    drag(vp, h.at(rows.rowOf(w.work->gid())), h.at(rows.rowOf(w.work->gid())) + QPoint(0, 12));
    // Project B is dropped onto Work, which is already its parent.
    drag(vp, h.at(rows.rowOf(w.projectB->gid())), h.at(rows.rowOf(w.work->gid())));
    // Row 0 is the root, and it is dragged onto Alpha.
    drag(vp, h.at(0), h.at(rows.rowOf(w.alpha->gid())));
    // Across the three refused drops, nobody is asked, no move is journalled, and both parents are
    // unchanged.
    QVERIFY(w.prompter.asked.empty());
    QCOMPARE(w.moveRecords(), 0);
    QCOMPARE(w.work->parent(), w.projects->root());
    QCOMPARE(w.projectB->parent(), w.work);
    // Each release ends the drag, whether or not the drop was taken.
    QVERIFY(!h.tree->dragging());
}

void CatTreeTest::draggingOntoAnotherCategoryAsksThenMovesAndJournals() {
    TreeWorld w;
    w.expanded.insert(w.work->gid());
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    // A second tree checks that the move shows up in every tree of the system.
    TreeHost other(w, TreeMode::AdminTree, w.projects);
    // The prompter answers from this scripted list, one answer per question. Here it holds a
    // single Yes.
    w.prompter.answers = {core::Prompter::Answer::Yes};
    const auto& rows = h.tree->rows();
    QWidget* vp = h.tree->viewport();
    const QPoint from = h.at(rows.rowOf(w.projectB->gid()));
    const QPoint to = h.at(rows.rowOf(w.alpha->gid()));
    mouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The move to the midpoint already starts the drag, before the pointer reaches the target.
    mouse(vp, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    QVERIFY(h.tree->dragging());
    mouse(vp, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // While dragging, the selection follows the row under the pointer.
    QCOMPARE(h.tree->selectedCategory(), w.alpha);
    mouse(vp, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!h.tree->dragging());

    // The drop asks exactly one question.
    QCOMPARE(w.prompter.asked.size(), size_t(1));
    QCOMPARE(w.prompter.asked[0].text,
             core::formatText(englishText("category.MoveConfirm.msg"), {"Project B", "Alpha"}));
    QCOMPARE(w.prompter.asked[0].caption, englishText("category.MoveConfirm.caption"));
    QCOMPARE(w.prompter.asked[0].icon, core::Prompter::Icon::Question);
    // After the Yes, the move is done, one move record is journalled and the document can undo it.
    QCOMPARE(w.projectB->parent(), w.alpha);
    QCOMPARE(w.moveRecords(), 1);
    QVERIFY(w.doc.canUndo());
    // The target opens to show its new child, in both trees, and stays selected.
    QVERIFY(w.expanded.contains(w.alpha->gid()));
    // Project B now sorts under Alpha, and Work keeps only Project A. The other tree matches
    // without an explicit notify, so the move itself rebuilds both trees.
    QCOMPARE(h.names(), QStringList({"Projects", "Alpha", "Project B", "beta", "gamma", "Work", "Project A"}));
    QCOMPARE(other.names(), h.names());
    QCOMPARE(h.tree->selectedCategory(), w.alpha);
    QCOMPARE(w.projects->selected(), w.alpha);
}

void CatTreeTest::declinedOrOutsideDropMovesNothing() {
    TreeWorld w;
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    // A single No answers the only question this case expects.
    w.prompter.answers = {core::Prompter::Answer::No};
    const auto& rows = h.tree->rows();
    QWidget* vp = h.tree->viewport();
    // Dragging gamma onto beta asks once, and the No leaves gamma under the root.
    drag(vp, h.at(rows.rowOf(w.gamma->gid())), h.at(rows.rowOf(w.beta->gid())));
    QCOMPARE(w.prompter.asked.size(), size_t(1));
    QCOMPARE(w.gamma->parent(), w.projects->root());
    // Released beyond the right edge: no question, no move.
    drag(vp, h.at(rows.rowOf(w.gamma->gid())), QPoint(h.tree->width() + 5, h.at(rows.rowOf(w.beta->gid())).y()));
    QCOMPARE(w.prompter.asked.size(), size_t(1));
    QCOMPARE(w.moveRecords(), 0);
    // A picker never drags.
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    drag(picker.tree->viewport(), picker.at(3), picker.at(1));
    QVERIFY(!picker.tree->dragging());
    // The count of questions is still the one from the declined drop.
    QCOMPARE(w.prompter.asked.size(), size_t(1));
}

void CatTreeTest::smallMovesAreNoDrag() {
    TreeWorld w;
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    QWidget* vp = h.tree->viewport();
    const QPoint p = h.at(2);
    mouse(vp, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    // The distance is 5² + 5² = 50 square pixels, which is not enough to start a drag.
    mouse(vp, QEvent::MouseMove, p + QPoint(5, 5), Qt::NoButton, Qt::LeftButton); // 50 square pixels
    QVERIFY(!h.tree->dragging());
    // The distance is 6² + 6² = 72 square pixels, which starts the drag. So the threshold lies
    // between 50 and 72.
    mouse(vp, QEvent::MouseMove, p + QPoint(6, 6), Qt::NoButton, Qt::LeftButton); // 72
    QVERIFY(h.tree->dragging());
    // Losing the focus ends the drag without a move.
    h.tree->setFocus();
    h.panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.panel));
    // Focus is set again once the window is active, so that clearFocus delivers a real focus-out
    // to the tree.
    h.tree->setFocus();
    h.tree->clearFocus();
    QVERIFY(!h.tree->dragging());
    // A release after the drag has ended moves nothing and asks nothing.
    mouse(vp, QEvent::MouseButtonRelease, h.at(1), Qt::LeftButton, Qt::NoButton);
    QVERIFY(w.prompter.asked.empty());
}

void CatTreeTest::keysCollapseExpandAndClimb() {
    TreeWorld w;
    TreeHost h(w, TreeMode::RecordTree, w.projects);

    h.tree->select(h.tree->rows().rowOf(w.work->gid()));
    QTest::keyClick(h.tree, Qt::Key_Right); // expands
    // The count goes from 5 rows to 7, adding Project A and Project B.
    QCOMPARE(h.tree->count(), 7);
    QCOMPARE(h.tree->selectedCategory(), w.work);
    QTest::keyClick(h.tree, Qt::Key_Right); // to the first child
    QCOMPARE(h.tree->selectedCategory(), w.projectA);
    QTest::keyClick(h.tree, Qt::Key_Return); // toggles Project A open
    // Opening Project A adds its child Design, making 8 rows.
    QCOMPARE(h.tree->count(), 8);
    QTest::keyClick(h.tree, Qt::Key_Enter); // and closed
    QCOMPARE(h.tree->count(), 7);
    QTest::keyClick(h.tree, Qt::Key_Left); // collapsed: climbs to Work
    QCOMPARE(h.tree->selectedCategory(), w.work);
    QTest::keyClick(h.tree, Qt::Key_Left); // expanded: collapses
    QCOMPARE(h.tree->count(), 5);
    QCOMPARE(h.tree->selectedCategory(), w.work);
    QTest::keyClick(h.tree, Qt::Key_Left);
    // Left on a collapsed category whose parent is the root climbs to row 0.
    QCOMPARE(h.tree->selectedIndex(), 0);
    QTest::keyClick(h.tree, Qt::Key_Left); // the root collapses too
    QCOMPARE(h.tree->count(), 1);
    QTest::keyClick(h.tree, Qt::Key_Return);
    // Reopening the root brings back its four children. Work stays collapsed because the earlier
    // Left removed it from the shared set.
    QCOMPARE(h.tree->count(), 5);
    QTest::keyClick(h.tree, Qt::Key_End);
    // End selects the last row, Work.
    QCOMPARE(h.tree->selectedCategory(), w.work);
}

void CatTreeTest::narrowTreeShowsOnlyTheSelectedName() {
    TreeWorld w;
    // A width of 40 pixels puts the tree into narrow mode.
    TreeHost h(w, TreeMode::RecordTree, w.projects, QSize(40, 300));
    QVERIFY(h.tree->narrow());
    QVERIFY(!h.tree->isEnabled());
    QVERIFY(!h.tree->scrollBarShown());
    // Row 4 is Work, and only this name is drawn in narrow mode.
    h.tree->select(4);
    // The rotated name starts 10 pixels above the text's length from the top; no row is painted.
    const QImage image = h.tree->viewport()->grab().toImage();
    const QColor base = h.tree->palette().color(QPalette::Active, QPalette::Base);
    bool ink = false;
    // The scan stops at the first pixel that differs from the base colour, which proves that
    // something was drawn.
    for (int y = 0; y < image.height() && !ink; ++y) {
        for (int x = 0; x < image.width() && !ink; ++x) {
            ink = QColor(image.pixel(x, y)) != base;
        }
    }
    QVERIFY(ink);
    // This point lies far below where the short rotated name ends. A painted row there would not
    // be in the base colour.
    QCOMPARE(QColor(image.pixel(20, 200)), base);
    // The tree is disabled, so the press leaves the selection on row 4.
    mouse(h.tree->viewport(), QEvent::MouseButtonPress, h.at(1, 20), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(h.tree->selectedIndex(), 4);
    // At 41 pixels the tree is no longer narrow, so the boundary lies between 40 and 41.
    h.panel.resize(41, 300);
    QCoreApplication::processEvents();
    QVERIFY(!h.tree->narrow());
    QVERIFY(h.tree->isEnabled());
    QVERIFY(h.tree->scrollBarShown());
    // Even in wide mode, the tree stays disabled when setEnabledWhenWide is given false.
    h.tree->setEnabledWhenWide(false);
    QVERIFY(!h.tree->isEnabled());
}

void CatTreeTest::rebuildKeepsTheSelectedCategoryAndFollowsDeletes() {
    TreeWorld w;
    TreeHost h(w, TreeMode::AdminTree, w.projects);
    h.tree->select(h.tree->rows().rowOf(w.gamma->gid()));
    // A new category sorts in before the selection; the selection stays on gamma.
    w.doc.addChild(w.projects->root(), "Delta");
    QCOMPARE(h.names(), QStringList({"Projects", "Alpha", "beta", "Delta", "gamma", "Work"}));
    QCOMPARE(h.tree->selectedCategory(), w.gamma);
    // A selected category that goes inside a collapsed parent is revealed there.
    w.doc.move(w.gamma, w.projectA);
    QCOMPARE(h.tree->selectedCategory(), w.gamma);
    QVERIFY(h.names().contains(QStringLiteral("Design")));
    // Deleting the selection's parent: the rows go and the selection lands on the row that took its place.
    h.tree->select(h.tree->rows().rowOf(w.design->gid()));
    w.doc.deleteCategory(w.projectA);
    QVERIFY(!h.names().contains(QStringLiteral("Project A")));
    QVERIFY(h.tree->selectionValid());
    QVERIFY(h.tree->selectedCategory() != nullptr);
    // The selection moves to a category that still exists, never to the deleted one.
    QVERIFY(!h.tree->selectedCategory()->deleted());
}

void CatTreeTest::displayModeSetsTheNumberColumn() {
    TreeWorld w;
    TreeHost h(w, TreeMode::StatisticsTree, w.projects);
    // Each display mode maps to the caption key of the number column. The list ends with mode 0,
    // which leaves the tree back in its default mode.
    const std::vector<std::pair<int, const char*>> modes = {{1, "category.column.running"},
                                                            {2, "category.column.sessions"},
                                                            {3, "category.column.tasks"},
                                                            {0, "session.Length"}};
    for (const auto& [mode, key] : modes) {
        h.tree->setDisplayMode(mode);
        QCOMPARE(h.tree->displayMode(), mode);
        QCOMPARE(h.panel.header()->model()->headerData(1, Qt::Horizontal).toString(),
                 QString::fromStdString(englishText(key)));
    }
}

void CatTreeTest::theNumberColumnFitsItsWidestTotalAndItsCaption() {
    TreeWorld w;
    // 3082 hours on Work: at the width of a default layout's tree the 4:1 split cut this to "3082…".
    core::Period* session = w.doc.newSession(w.clock.now() - 3082.0 / 24, {w.work, w.call});
    session->setStopRaw(w.clock.now());
    w.doc.addSession(session);
    // fullCalc recomputes the totals, and lengthText then shows Work's total as hours:minutes.
    w.doc.fullCalc();
    const QString total = QString::fromStdString(w.doc.lengthText(w.work));
    QCOMPARE(total, QStringLiteral("3082:00"));
    TreeHost h(w, TreeMode::RecordTree, w.projects, QSize(200, 300));
    QHeaderView* header = h.panel.header();
    const int client = h.tree->viewport()->width();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The columns fit when the two sections fill the client exactly, when the number column is
    // wider than the total's text, and when it has room for its caption plus the style margin on
    // both sides.
    const auto fits = [&] {
        const int number = header->sectionSize(1);
        const QString caption = header->model()->headerData(1, Qt::Horizontal).toString();
        return header->sectionSize(0) + number == client &&
               number > h.tree->viewport()->fontMetrics().horizontalAdvance(total) &&
               number >= header->fontMetrics().horizontalAdvance(caption) + 2 * margin;
    };
    // A plain 4:1 split would give the number column only a fifth of the client, about 40 pixels
    // at this width. The fitted section has to be wider than that.
    QVERIFY(header->sectionSize(1) > qRound(client * 0.2));
    QVERIFY(fits());
    // Another mode's caption is fitted in the same way; the names keep at least half of a narrow tree.
    h.tree->setDisplayMode(1);
    QVERIFY(fits());
    // At 110 pixels the number column can no longer fit fully, so the names column is held to at
    // least half of the client.
    h.panel.resize(110, 300);
    QCoreApplication::processEvents();
    QVERIFY(header->sectionSize(0) >= h.tree->viewport()->width() / 2);
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1), h.tree->viewport()->width());
}

void CatTreeTest::doubleClickNotifiesAndOpensTheRelatedFile() {
    TreeWorld w;
    // beta is given a related file, which a double click or a press on its marker opens.
    w.doc.setRelatedFile(w.beta, "/tmp/plan.txt");
    TreeHost h(w, TreeMode::RecordTree, w.projects);
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    CountingView clicks;
    h.tree->doubleClickNotifier().registerView(&clicks);
    QWidget* vp = h.tree->viewport();
    const int betaRow = h.tree->rows().rowOf(w.beta->gid());
    mouse(vp, QEvent::MouseButtonPress, h.at(betaRow), Qt::LeftButton, Qt::LeftButton);
    // One press and one double click give a single notification. The related file is opened once.
    mouse(vp, QEvent::MouseButtonDblClick, h.at(betaRow), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(clicks.changes, 1);
    QCOMPARE(w.opened, std::vector<std::string>{"/tmp/plan.txt"});
    // The marker in the left margin opens it too; a failure is reported.
    w.openSucceeds = false;
    // A single press 5 pixels into the row, on the marker, opens the file without a double click.
    mouse(vp, QEvent::MouseButtonPress, h.at(betaRow, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(w.opened.size(), size_t(2));
    QCOMPARE(w.prompter.asked.size(), size_t(1));
    // The failure is reported through the prompter as an error, with the path filled into the
    // message.
    QCOMPARE(w.prompter.asked[0].text, core::formatText(englishText("file.openRelated.Failed"), {"/tmp/plan.txt"}));
    QCOMPARE(w.prompter.asked[0].icon, core::Prompter::Icon::Error);
    h.tree->doubleClickNotifier().unregisterView(&clicks);
    // A picker reports the double click but opens nothing.
    CountingView pickerClicks;
    picker.tree->doubleClickNotifier().registerView(&pickerClicks);
    // The picker shows the same rows as the main tree, so beta's row number is the same in both.
    mouse(picker.tree->viewport(), QEvent::MouseButtonPress, picker.at(betaRow), Qt::LeftButton, Qt::LeftButton);
    mouse(picker.tree->viewport(), QEvent::MouseButtonDblClick, picker.at(betaRow), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(pickerClicks.changes, 1);
    // The list of opened files has not grown, so the picker opened nothing.
    QCOMPARE(w.opened.size(), size_t(2));
    picker.tree->doubleClickNotifier().unregisterView(&pickerClicks);
}

void CatTreeTest::nameThatDoesNotFitGetsAHint() {
    TreeWorld w;
    // The new name sorts as row 1, before Alpha, because the space after "A" sorts before the "l"
    // of "Alpha".
    w.doc.addChild(w.projects->root(), "A rather long category name that cannot fit");
    TreeHost h(w, TreeMode::RecordTree, w.projects, QSize(160, 300));
    // repaint paints the rows at once, and the fits flags checked next are read after that paint.
    h.tree->viewport()->repaint();
    const int longRow = 1;
    QVERIFY(!h.tree->rows().item(longRow).fits);
    // Row 2, Alpha, is short enough to fit in 160 pixels.
    QVERIFY(h.tree->rows().item(2).fits);
    QWidget* vp = h.tree->viewport();
    const QPoint p = h.at(longRow, 60);
    QHelpEvent help(QEvent::ToolTip, p, vp->mapToGlobal(p));
    QCoreApplication::sendEvent(vp, &help);
    // The tooltip shows the full name of the row that does not fit.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("A rather long category name that cannot fit"));
    // The tooltip is hidden so that its text does not carry over into later cases.
    QToolTip::hideText();
}

void CatTreeTest::rightClicksAskForTheCommandMenusExceptInAPicker() {
    TreeWorld w;
    w.doc.setRelatedFile(w.beta, "/tmp/plan.txt");
    TreeHost admin(w, TreeMode::AdminTree, w.projects);
    TreeHost picker(w, TreeMode::SelectTree, w.projects);
    // Both trees get the same presses and pointer moves. The expected counts depend only on
    // whether the tree is a picker.
    for (TreeHost* h : {&admin, &picker}) {
        QSignalSpy menu(h->tree, &app::TCatTree::contextMenuRequested);
        QSignalSpy addTo(h->tree, &app::TCatTree::addToMenuRequested);
        QSignalSpy task(h->tree, &app::TCatTree::taskIconClicked);
        QWidget* vp = h->tree->viewport();
        // A right press also selects the row under it, in the picker too.
        mouse(vp, QEvent::MouseButtonPress, h->at(2), Qt::RightButton, Qt::RightButton);
        QCOMPARE(h->tree->selectedIndex(), 2);
        // rowTop(count) is the top of the row after the last one, so this press falls in the empty
        // space below the rows.
        mouse(vp, QEvent::MouseButtonPress, QPoint(50, h->tree->rowTop(h->tree->count()) + 5), Qt::RightButton,
              Qt::RightButton);
        // Across these three presses, a tree with commands raises each of the three signals
        // exactly once, and a picker raises none of them.
        mouse(vp, QEvent::MouseButtonPress, h->at(3, 40), Qt::LeftButton, Qt::LeftButton);
        const bool commands = h->tree->treeMode() != TreeMode::SelectTree;
        QCOMPARE(menu.count(), commands ? 1 : 0);
        QCOMPARE(addTo.count(), commands ? 1 : 0);
        QCOMPARE(task.count(), commands ? 1 : 0);
        // The related-file marker lights up under the pointer, in a tree with commands only.
        const int betaRow = h->tree->rows().rowOf(w.beta->gid());
        // Five pixels into beta's row is the related-file marker. Only a tree with commands tracks
        // the hover there.
        mouse(vp, QEvent::MouseMove, h->at(betaRow, 5), Qt::NoButton, Qt::NoButton);
        QCOMPARE(h->tree->hoverRow(), commands ? betaRow : -1);
        // At 60 pixels the pointer has left the marker, so the hover row is cleared.
        mouse(vp, QEvent::MouseMove, h->at(betaRow, 60), Qt::NoButton, Qt::NoButton);
        QCOMPARE(h->tree->hoverRow(), -1);
    }
}

void CatTreeTest::treeOutlivesItsDocument() {
    // Both objects are on the heap so that the world can be destroyed before the host.
    auto w = std::make_unique<TreeWorld>();
    auto h = std::make_unique<TreeHost>(*w, TreeMode::RecordTree, w->projects);
    QCOMPARE(h->tree->count(), 5);
    // Destroying the document first must leave the tree with nothing to unregister from.
    w.reset();
    h.reset();
}

HORVIK_LISTS_TEST_MAIN(new CatTreeTest)
#include "CatTreeTest.moc"
