// The to-do grid on the sample trees: sorting by its header, editing each column in place, its menus and keys,
// the best match with the trees' selection, and the properties window.
#include "TreeFixture.h"

#include "app/lists/AppTexts.h"
#include "app/lists/PlanCtrl.h"
#include "app/lists/PlanCtrlDateForm.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TPlanPropF.h"
#include "app/lists/TRenameForm.h"
#include "core/lang/Languages.h"
#include "core/time/DateTime.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <algorithm>

#include <memory>

using namespace horvik;
using namespace horvik::test;

namespace {

/// The sample trees with three items, and a grid on them in its panel.
struct GridWorld : TreeWorld {
    // The grid's texts are built from the fixture's English pack, so captions compared with
    // englishText come from the same keys.
    app::AppTexts texts{english()};
    // Passed to the grid; tests replace its runDialog to choose a category without showing the
    // window.
    app::TCatSysDialog categoryDialog;
    core::Plan* writeItem;
    core::Plan* callItem;
    core::Plan* planItem;
    app::PlanCtrl* grid;
    std::unique_ptr<app::ListPanel> panel;
    std::vector<std::int32_t> actedOn;
    int addRequests = 0;
    QStringList menuSeen; // the entries of the last menu, by name
    QString menuPick;     // the entry the next menu chooses

    GridWorld() {
        // Questions the document asks, such as confirming completion or deletion, go to the
        // fixture's prompter, which answers from its queued answers and records what it was asked.
        doc.setPrompter(&prompter);
        // Each item gets one category per tree: the first from the projects tree and the second
        // from the calls tree, read back as categoryOf(0) and categoryOf(1).
        writeItem = item("Write", 3, 0, design, customerX);
        callItem = item("Call", 1, 45005, work, call);
        planItem = item("Plan", 5, 45001, beta, customerX);
        grid = new app::PlanCtrl(context, texts, categoryDialog, true);
        panel = std::make_unique<app::ListPanel>(grid, true, nullptr);
        panel->resize(600, 200);
        panel->show();
        // Delivers the pending show and resize events so row tops, column edges and the header
        // exist before any test measures them.
        QCoreApplication::processEvents();
        grid->actOnItem = [this](std::int32_t gid) { actedOn.push_back(gid); };
        grid->addItem = [this] { ++addRequests; };
        // No popup is shown: the menu and its submenus are walked, every entry's object name goes
        // into menuSeen, and the entry named menuPick is returned as if clicked, or null when no
        // entry has that name.
        grid->runMenu = [this](QMenu& menu, QPoint) -> QAction* {
            menuSeen.clear();
            QAction* chosen = nullptr;
            // A generic lambda cannot name itself, so it receives itself as self to recurse; a
            // submenu's entries are listed right after the entry that opens it.
            const auto walk = [&](const QMenu& m, const auto& self) -> void {
                for (QAction* a : m.actions()) {
                    menuSeen << a->objectName();
                    if (a->objectName() == menuPick) {
                        chosen = a;
                    }
                    if (a->menu() != nullptr) {
                        self(*a->menu(), self);
                    }
                }
            };
            walk(menu, walk);
            return chosen;
        };
    }

    core::Plan* item(const std::string& text, int priority, double due, core::Category* a, core::Category* b) {
        core::Plan* p = doc.newItem({a, b});
        p->text = text;
        p->priority = priority;
        p->dueDate = due;
        doc.addItem(p);
        // Moves the fixture clock on between items so each is added at a later time than the one
        // before.
        clock.advance(0.01);
        return p;
    }

    QStringList texts_() const {
        QStringList out;
        for (const core::Plan* p : grid->rows()) {
            out << QString::fromStdString(p->text);
        }
        return out;
    }

    void selectRow(const core::Plan* p) { QVERIFY(grid->selectItem(p->gid())); }
    // Return edits the current cell by its column: 0 completion state, 1 priority, 2 text, 3 due
    // date, 4 and 5 the category in each tree.
    void pressOn(int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        grid->setCurrentColumn(column);
        QTest::keyClick(grid, Qt::Key_Return, mods);
    }
    // A point 6 pixels inside the column's left edge and halfway down the row, e.g. rowTop 40 and
    // rowHeight 20 give y = 50, so it hits that cell and not a neighbour.
    QPoint cellPoint(int row, int column) const {
        return {grid->columnLeft(column) + 6, grid->rowTop(row) + grid->rowHeight() / 2};
    }
};

} // namespace

// Drives the to-do grid through keys, mouse events and its dialog and menu hooks, checking the
// document after each step.
class PlanCtrlTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheFilteredItemsWithColumnsPerTree();
    void headerClicksSortAndASecondClickReverses();
    void enterEditsTheCurrentCellByItsColumn();
    void cancelledDialogsAndTheSameValueChangeNothing();
    void mouseTogglesOpensMenusAndAddsBelowTheRows();
    void contextMenuOffersTheCommandsOfTheRow();
    void keysDeleteAddAndActOnTheItem();
    void bestMatchFollowsTheTreesSelection();
    void propertiesShowTheItem();
    void cutTextsShowTheirWholeTextAsAHint();
};

void PlanCtrlTest::showsTheFilteredItemsWithColumnsPerTree() {
    GridWorld w;
    // Six columns: state, priority, text, due date and one category column per tree; the cursor
    // starts on the text column.
    QCOMPARE(w.grid->sectionCount(), 6);
    QCOMPARE(w.panel->header()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Projects"));
    QCOMPARE(w.grid->currentColumn(), 2);
    QCOMPARE(w.texts_(), (QStringList{"Call", "Write", "Plan"}));
    // Filtering the projects tree to Work keeps Write, whose Design lies under Work, and Call, and
    // drops Plan.
    w.doc.setFilterCategory(w.projects, w.work);
    QCOMPARE(w.texts_(), (QStringList{"Call", "Write"}));
    // Completing keeps the completed item's row selected where it went.
    w.doc.setFilterCategory(w.projects, w.projects->root());
    w.selectRow(w.callItem);
    // Completing moves Call from the top to the bottom, after the open items.
    w.doc.setCompleted(w.callItem, 1);
    QCOMPARE(w.texts_(), (QStringList{"Write", "Plan", "Call"}));
    QCOMPARE(w.grid->selectedItem(), w.callItem);
    w.doc.setHideCompleted(true);
    QCOMPARE(w.texts_(), (QStringList{"Write", "Plan"}));
}

void PlanCtrlTest::headerClicksSortAndASecondClickReverses() {
    GridWorld w;
    QHeaderView* header = w.panel->header();
    // Clicks 4 pixels into the section so the press lands on that section and not on the border
    // before it.
    const auto clickHeader = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
    };
    clickHeader(2);
    // A first click on a column sorts ascending, so reverse is false.
    QCOMPARE(w.doc.todoSort(), (core::PlanSort{core::PlanSort::kText, false}));
    QCOMPARE(w.texts_(), (QStringList{"Call", "Plan", "Write"}));
    clickHeader(2);
    QCOMPARE(w.texts_(), (QStringList{"Write", "Plan", "Call"}));
    clickHeader(3);
    QCOMPARE(w.doc.todoSort(), (core::PlanSort{core::PlanSort::kDueDate, false}));
    // Due dates ascending: Plan's smaller value before Call's, and Write, with a due date of 0,
    // after both.
    QCOMPARE(w.texts_(), (QStringList{"Plan", "Call", "Write"}));
    clickHeader(1);
    // The first click on priority sorts ascending and the second reverses it, giving 5, 3, 1 for
    // Plan, Write and Call.
    clickHeader(1);
    QCOMPARE(w.doc.todoSort(), (core::PlanSort{core::PlanSort::kPriority, true}));
    QCOMPARE(w.texts_(), (QStringList{"Plan", "Write", "Call"}));
}

void PlanCtrlTest::enterEditsTheCurrentCellByItsColumn() {
    GridWorld w;
    w.selectRow(w.writeItem);
    // State: the question names the item; Yes completes it now.
    w.prompter.answers = {core::Prompter::Answer::Yes};
    w.pressOn(0);
    QVERIFY(w.writeItem->isCompleted());
    // The finish date is the fixture clock's current time.
    QCOMPARE(w.writeItem->finishDate, w.clock.now());
    QVERIFY(w.prompter.asked.back().text.find("\"Write\"") != std::string::npos);
    QCOMPARE(w.prompter.asked.back().caption, englishText("task.Task"));

    // Priority: the menu of nine.
    w.menuPick = QStringLiteral("Prior7");
    w.pressOn(1);
    // From the priority column only the nine priority entries appear, not the whole row menu.
    QCOMPARE(w.menuSeen.size(), 9);
    QCOMPARE(w.writeItem->priority, 7);

    // Text: the one-line text dialog, showing line breaks as spaces.
    w.doc.setText(w.writeItem, "two\nlines");
    w.grid->runDialog = [](QDialog& d) {
        auto* form = qobject_cast<app::TRenameForm*>(&d);
        // Rejected unless this is the rename form showing the two lines joined by a space.
        if (form == nullptr || form->text() != QStringLiteral("two lines")) {
            return int(QDialog::Rejected);
        }
        form->nameEdit()->setText(QStringLiteral("Write the report"));
        return int(QDialog::Accepted);
    };
    w.pressOn(2);
    QCOMPARE(w.writeItem->text, std::string("Write the report"));

    // Due date: a day from the calendar, then "no due date".
    w.grid->runDialog = [](QDialog& d) {
        auto* form = qobject_cast<app::PlanDateForm*>(&d);
        // Write has no due date yet, so the form must open with no due date checked.
        if (form == nullptr || !form->noDueDate()->isChecked()) {
            return int(QDialog::Rejected);
        }
        // The calendar ends at 9999; before 1900 there is nothing to choose.
        if (form->calendar()->minimumDate() != QDate(1900, 1, 1) ||
            form->calendar()->maximumDate() != QDate(9999, 12, 31)) {
            return int(QDialog::Rejected);
        }
        form->noDueDate()->setChecked(false);
        form->calendar()->setSelectedDate(QDate(2024, 5, 17));
        return int(QDialog::Accepted);
    };
    w.pressOn(3);
    QCOMPARE(w.writeItem->dueDate, core::encodeDate(2024, 5, 17));
    w.grid->runDialog = [](QDialog& d) {
        // Checking no due date and accepting sets the due date back to 0.
        static_cast<app::PlanDateForm&>(d).noDueDate()->setChecked(true);
        return int(QDialog::Accepted);
    };
    w.pressOn(3);
    QCOMPARE(w.writeItem->dueDate, 0.0);

    // A category column: the category dialog of that tree, opened on the item's category.
    w.categoryDialog.runDialog = [&w](QDialog& d) {
        // The dialog must open on the item's current category in that tree; choosing Call and
        // accepting moves the item in the second tree.
        auto* tree = d.findChild<app::TCatTree*>();
        if (tree == nullptr || tree->selectedCategory() != w.customerX) {
            return int(QDialog::Rejected);
        }
        tree->select(tree->rows().rowOf(w.call->gid()));
        return int(QDialog::Accepted);
    };
    w.pressOn(5);
    QCOMPARE(w.writeItem->categoryOf(1), w.call);
    QCOMPARE(w.categoryDialog.windowTitle().toStdString(), englishText("task.move.caption"));
}

void PlanCtrlTest::cancelledDialogsAndTheSameValueChangeNothing() {
    GridWorld w;
    w.selectRow(w.planItem);
    // Every change adds a journal entry, so an unchanged size shows that none of the steps below
    // changed anything.
    const std::size_t journal = w.doc.journal().size();
    w.prompter.answers = {core::Prompter::Answer::No};
    w.pressOn(0);
    w.grid->runDialog = [](QDialog&) { return int(QDialog::Rejected); };
    w.pressOn(2);
    w.pressOn(3);
    // Accepting an untouched form leaves text and date as they were, which must not count as a
    // change.
    w.grid->runDialog = [](QDialog&) { return int(QDialog::Accepted); }; // unchanged text and date
    w.pressOn(2);
    w.pressOn(3);
    w.menuPick = QStringLiteral("Prior5"); // the priority it has
    w.pressOn(1);
    w.categoryDialog.runDialog = [](QDialog&) { return int(QDialog::Accepted); }; // its own category
    // Accepting the dialog with its preselected category, the item's own, is no change either.
    w.pressOn(4);
    QCOMPARE(w.doc.journal().size(), journal);
    QVERIFY(!w.planItem->isCompleted());
}

void PlanCtrlTest::mouseTogglesOpensMenusAndAddsBelowTheRows() {
    GridWorld w;
    QWidget* viewport = w.grid->viewport();
    w.prompter.answers = {core::Prompter::Answer::Yes};
    // A left press on the state cell of the third row, Plan in the default order, both selects the
    // row and toggles its completion.
    mouse(viewport, QEvent::MouseButtonPress, w.cellPoint(2, 0), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(w.grid->selectedItem(), w.planItem);
    QVERIFY(w.planItem->isCompleted());

    w.menuPick = QStringLiteral("Prior2");
    // A right press on a priority cell opens only the priority menu, here for Call in the first
    // row.
    mouse(viewport, QEvent::MouseButtonPress, w.cellPoint(0, 1), Qt::RightButton, Qt::RightButton);
    QCOMPARE(w.menuSeen.size(), 9);
    QCOMPARE(w.callItem->priority, 2);

    w.menuPick = QStringLiteral("Addplan");
    // A right press 30 pixels below where a fourth row would start lands under the last row, where
    // the menu holds only the entry for adding an item.
    mouse(viewport, QEvent::MouseButtonPress, QPoint(50, w.grid->rowTop(3) + 30), Qt::RightButton, Qt::RightButton);
    QCOMPARE(w.menuSeen, QStringList{QStringLiteral("Addplan")});
    QCOMPARE(w.addRequests, 1);

    // A double click on a cell acts on it.
    w.grid->runDialog = [](QDialog& d) {
        static_cast<app::TRenameForm&>(d).nameEdit()->setText(QStringLiteral("Call Ann"));
        return int(QDialog::Accepted);
    };
    // The press selects Call; the double click on its text cell then opens the rename form.
    mouse(viewport, QEvent::MouseButtonPress, w.cellPoint(0, 2), Qt::LeftButton, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonDblClick, w.cellPoint(0, 2), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(w.callItem->text, std::string("Call Ann"));
}

void PlanCtrlTest::contextMenuOffersTheCommandsOfTheRow() {
    GridWorld w;
    w.selectRow(w.writeItem);
    w.menuPick = QStringLiteral("ActOnItem");
    // Shift+F10 opens the row's menu; the walk lists each submenu's entries after its parent: one
    // Move entry per tree and the nine priorities.
    QTest::keyClick(w.grid, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(w.menuSeen, (QStringList{"ActOnItem", "Move", "Move0", "Move1", "SetPrior", "Prior1", "Prior2", "Prior3",
                                      "Prior4", "Prior5", "Prior6", "Prior7", "Prior8", "Prior9", "SetText",
                                      "ToggleCompleted", "Properties"}));
    QCOMPARE(w.actedOn, (std::vector<std::int32_t>{w.writeItem->gid()}));

    w.menuPick = QStringLiteral("Prior9");
    QTest::keyClick(w.grid, Qt::Key_Menu);
    QCOMPARE(w.writeItem->priority, 9);
    w.menuPick = QStringLiteral("ToggleCompleted");
    w.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(w.grid, Qt::Key_Menu);
    QVERIFY(w.writeItem->isCompleted());
    w.categoryDialog.runDialog = [&w](QDialog& d) {
        auto* tree = d.findChild<app::TCatTree*>();
        tree->select(tree->rows().rowOf(w.gamma->gid()));
        return int(QDialog::Accepted);
    };
    // Move0 is the first tree's move, so the projects category becomes Gamma.
    w.menuPick = QStringLiteral("Move0");
    QTest::keyClick(w.grid, Qt::Key_Menu);
    QCOMPARE(w.writeItem->categoryOf(0), w.gamma);
}

void PlanCtrlTest::keysDeleteAddAndActOnTheItem() {
    GridWorld w;
    w.selectRow(w.writeItem);
    // Ctrl+Space acts on the selected item and Insert asks for a new one, both through the grid's
    // callbacks.
    QTest::keyClick(w.grid, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(w.actedOn, (std::vector<std::int32_t>{w.writeItem->gid()}));
    QTest::keyClick(w.grid, Qt::Key_Insert);
    QCOMPARE(w.addRequests, 1);

    w.prompter.answers = {core::Prompter::Answer::No};
    QTest::keyClick(w.grid, Qt::Key_Delete);
    QCOMPARE(w.texts_().size(), 3);
    QCOMPARE(w.prompter.asked.back().caption, englishText("Delete"));
    w.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(w.grid, Qt::Key_Delete);
    QCOMPARE(w.texts_(), (QStringList{"Call", "Plan"}));
    QVERIFY(w.grid->selectedItem() != nullptr);
    // Deleting is undone like every change.
    w.doc.revertLast();
    w.doc.notify();
    // Undoing puts Write back between Call and Plan, its place in the default order.
    QCOMPARE(w.texts_(), (QStringList{"Call", "Write", "Plan"}));
}

void PlanCtrlTest::bestMatchFollowsTheTreesSelection() {
    GridWorld w;
    w.selectRow(w.planItem);
    // Project A and Customer X: Write (Design) does not match, Call (Work, Call) scores 2, Plan not at all.
    w.projects->setSelected(w.projectA);
    w.calls->setSelected(w.customerX);
    w.grid->selectBestMatch();
    QCOMPARE(w.grid->selectedItem(), w.callItem);
    // Call still matches Design: it stays, though Write fits better.
    w.projects->setSelected(w.design);
    w.grid->selectBestMatch();
    QCOMPARE(w.grid->selectedItem(), w.callItem);
    // Plan matches neither selected category, so the best match replaces it: Write, filed under
    // both Design and Customer X.
    w.selectRow(w.planItem);
    w.grid->selectBestMatch();
    QCOMPARE(w.grid->selectedItem(), w.writeItem);
}

void PlanCtrlTest::propertiesShowTheItem() {
    GridWorld w;
    w.selectRow(w.writeItem);
    QStringList captions;
    w.grid->runDialog = [&captions](QDialog& d) {
        auto* form = qobject_cast<app::TPlanPropF*>(&d);
        // Each property is recorded as label=value, so a whole pair is checked with one string.
        for (const auto& pair : form->pairs()) {
            captions << pair.first + QLatin1Char('=') + pair.second;
        }
        return int(QDialog::Accepted);
    };
    QTest::keyClick(w.grid, Qt::Key_Return, Qt::AltModifier);
    // The properties window joins a category path with slashes, while the hint below uses
    // backslashes.
    QVERIFY(captions.contains(QStringLiteral("Projects:=Work / Project A / Design")));
    QVERIFY(captions.contains(QString::fromStdString(englishText("task.ExtraText") + ":=Write")));
    QVERIFY(
        captions.contains(QString::fromStdString(englishText("task.State") + ":=" + englishText("task.notcompleted"))));
}

void PlanCtrlTest::cutTextsShowTheirWholeTextAsAHint() {
    GridWorld w;
    // A line break plus 10,000 characters, far wider than any cell.
    w.doc.setText(w.writeItem, "first line\n" + std::string(10000, 'x'));
    w.panel->resize(300, 200);
    QCoreApplication::processEvents();
    (void)w.grid->grab(); // a very long text paints, cut to its cell
    const auto hintAt = [&w](int row, int column) {
        // Hiding first makes isVisible reflect only the hint this event raises; the help event
        // goes straight to the viewport.
        QToolTip::hideText();
        const QPoint p = w.cellPoint(row, column);
        QHelpEvent help(QEvent::ToolTip, p, w.grid->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(w.grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Write's row is looked up in the grid's order rather than assumed.
    const int row =
        static_cast<int>(std::find(w.grid->rows().begin(), w.grid->rows().end(), w.writeItem) - w.grid->rows().begin());
    const QString text = hintAt(row, 2);
    QVERIFY(text.startsWith(QStringLiteral("first line xxx")));
    QVERIFY2(text.size() < 1000, "a hint shows the start of a very long text");
    // A category path cut to its cell shows the whole path.
    QCOMPARE(hintAt(row, 4), QStringLiteral("Work \\ Project A \\ Design"));
}

HORVIK_TEST_MAIN(new PlanCtrlTest)
#include "PlanCtrlTest.moc"
