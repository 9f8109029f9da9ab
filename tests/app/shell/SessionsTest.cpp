// Finding and fixing sessions through the window: the session list view, the session list window with its CSV
// export, the filter editor and the filter bar.
#include "AppFixture.h"
#include "TreeFixture.h"

#include "app/lists/SessionCells.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TEditFilter.h"
#include "app/lists/TListForm.h"
#include "app/lists/TSessionForm.h"
#include "app/shell/FixedBars.h"
#include "app/views/SessionListView.h"
#include "app/views/TSessionLst.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/SessionList.h"
#include "core/shell/TimeRecording.h"
#include "core/time/DateTime.h"
#include "platform/PosixFileAccess.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

namespace {

// Encodes a time in March 2024 with zero seconds and milliseconds; for example, at(11, 10, 30) is
// 11 March 2024 10:30:00, as the CSV export below prints it.
double at(int day, int hour, int minute = 0) {
    return core::encodeDateTime({2024, 3, day, hour, minute, 0, 0});
}

/// A view that shows only the filter bar, as the statistics view will.
struct FilterBarView : app::View {
    // Asks only for Bar::Filter, so switching to this view must show FilterPanel and hide
    // AdminPanel; the test reaches it by the tag kStatistics.
    static constexpr app::ViewTraits kTraits{.tag = viewtag::kStatistics,
                                             .captionKey = "menu.Stats1",
                                             .menuItem = "Stats1",
                                             .shortcutDigit = 9,
                                             .backKey = "views.Statistics",
                                             .bars = app::Bar::Filter,
                                             .content = app::ViewContent::Trees,
                                             .duePanel = false,
                                             .userFilter = app::UserFilter::None,
                                             .treeOptions = false,
                                             .ownSplitHeights = false};
    const app::ViewTraits& traits() const override { return kTraits; }
    // The view has no content of its own; only the bars its traits ask for are checked.
    void build(app::ViewFrame&) override {}
    void teardown(app::ViewFrame&) override {}
};

/// The same bar without its time-span buttons, as the activity view will ask for it.
struct CategoriesOnlyView : FilterBarView {
    // Adds Bar::NoTimeSpans and takes its own tag, kActivity, so both views can be registered with
    // the same window.
    static constexpr app::ViewTraits kOwnTraits{.tag = viewtag::kActivity,
                                                .captionKey = "menu.Activity1",
                                                .menuItem = "Activity1",
                                                .shortcutDigit = 8,
                                                .backKey = {},
                                                .bars = app::Bar::Filter | app::Bar::NoTimeSpans,
                                                .content = app::ViewContent::Trees,
                                                .duePanel = false,
                                                .userFilter = app::UserFilter::None,
                                                .treeOptions = false,
                                                .ownSplitHeights = false};
    const app::ViewTraits& traits() const override { return kOwnTraits; }
};

// Creates the screenshot folder if needed; a failed save fails the test and names the file.
void screenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(widget.grab().save(file), qPrintable(file));
}

/// The example database in the session list view.
app::TSessionLst* openSessionList(AppFixture& f) {
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    // This helper returns a pointer, so QVERIFY cannot be used here; qFail records the failure and
    // nullptr tells the caller to stop.
    if (!QTest::qWaitFor([&w] { return w.currentView() == viewtag::kMain; })) {
        QTest::qFail("the example did not open", __FILE__, __LINE__);
        return nullptr;
    }
    // The main view offers it, and Ctrl+6 is its menu entry's key.
    auto* button = child<QPushButton>(&w, "sessions");
    if (button == nullptr || !button->isVisible()) {
        QTest::qFail("no visible session list button", __FILE__, __LINE__);
        return nullptr;
    }
    // The list is reached through the menu action, which must carry Ctrl+6.
    auto* entry = child<QAction>(&w, "Session1");
    if (entry == nullptr || entry->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_6)) {
        QTest::qFail("no Ctrl+6 menu entry", __FILE__, __LINE__);
        return nullptr;
    }
    // No wait follows the trigger: the view must already have switched once pending events are
    // processed.
    entry->trigger();
    QCoreApplication::processEvents();
    if (w.currentView() != viewtag::kSessionList) {
        QTest::qFail("not in the session list", __FILE__, __LINE__);
        return nullptr;
    }
    // Returns nullptr if no child has that name; callers check the result before using it.
    return w.findChild<app::TSessionLst*>(QStringLiteral("TSessionLst"));
}

// Selects whole rows through column 0, which the list hides, then moves the current index to the
// first given row and to the given column without changing the selection. The tests use that
// column to choose what Enter does; rows must not be empty, since its first element is read.
void selectRows(app::TSessionLst* list, std::initializer_list<int> rows, int column) {
    list->clearSelection();
    for (int row : rows) {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    list->selectionModel()->setCurrentIndex(list->model()->index(*rows.begin(), column), QItemSelectionModel::NoUpdate);
}

// Called from inside the dialog hook while the list window is open modally. Its caption must be
// the one sessionListCaption builds for this category and day, and must contain the category's
// name.
void checkListWindow(AppFixture& f, app::TListForm& form, core::AdvTimerFile& doc, core::Category* category, int day,
                     const std::vector<core::Period*>& expected) {
    QCOMPARE(form.windowTitle().toStdString(), core::sessionListCaption(doc, {category, day}));
    QVERIFY(form.windowTitle().contains(QString::fromStdString(category->name())));
    QCOMPARE(form.sessions(), expected);
    QCOMPARE(form.Grid->model()->rowCount(), int(expected.size()));
    QCOMPARE(form.ExportB->text().toStdString(), f.text("file.Export"));
    form.show();
    QCoreApplication::processEvents();
    // The columns fill the grid.
    int sum = 0;
    for (int c = 0; c < form.Grid->model()->columnCount(); ++c) {
        sum += form.Grid->columnWidth(c);
    }
    // The column widths together may not be wider than the viewport, and may fall short of it by
    // less than 20 px.
    QVERIFY(sum <= form.Grid->viewport()->width() && sum > form.Grid->viewport()->width() - 20);
    screenshot(form, QStringLiteral("session-list-window.png"));
    // Enter on the time opens the session editor.
    form.Grid->setCurrentIndex(form.Grid->model()->index(0, 1));
    bool edited = false;
    f.onNextDialog([&edited](QDialog& editor) {
        edited = dynamic_cast<app::TEditSessionForm*>(&editor) != nullptr;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(form.Grid, Qt::Key_Return);
    QVERIFY(edited);
    form.hide();
}

} // namespace

class SessionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theListShowsTheFilteredSessionsNewestFirstAndEditsOne();
    void movingSelectedSessionsJournalsOnlyThoseThatDiffer();
    void deletingTheRunningSessionStopsItFirstAndUndoBringsItBack();
    void theListWindowShowsACategorysSessionsOfADay();
    void f5InATreeListsTheSessionsOfItsCategory();
    void theListWindowExportsItsSessionsAsCsv();
    void theListWindowReportsASessionMovedOutOfIt();
    void theFilterEditorValidatesTheCustomRange();
    void removingTheFilterClearsTheCategoryFiltersOnlyOnOk();
    void theFilterEditorAndTheFilterBarSetTheTimeSpan();
};

void SessionsTest::theListShowsTheFilteredSessionsNewestFirstAndEditsOne() {
    AppFixture f;
    app::TSessionLst* list = openSessionList(f);
    QVERIFY(list != nullptr && list->isVisible());
    core::AdvTimerFile& doc = f.window().document();
    const auto& filtered = doc.filteredSessions();
    // More than 10 rows, so the scroll checks below find more than 5 visible rows at both
    // positions.
    QVERIFY(filtered.size() > 10);
    QCOMPARE(list->model()->rowCount(), int(filtered.size()));
    app::SessionRowsModel* rows = list->rows();
    // Row 0 holds the last of the document's filtered sessions: the list shows them in reverse
    // order, newest first.
    QCOMPARE(rows->sessionAt(0), filtered.back());
    QVERIFY(list->isColumnHidden(0));
    QCOMPARE(list->model()->headerData(rows->lengthColumn(), Qt::Horizontal).toString().toStdString(),
             f.text("session.Length"));
    // The narrow day-bar column is headed by its hours alone, with the whole heading as its tooltip.
    const QFontMetrics metrics(list->header()->font());
    const QString barHeading = list->model()->headerData(rows->dayBarColumn(), Qt::Horizontal).toString();
    QCOMPARE(barHeading.toStdString(), f.text("sessionlist.h24"));
    // The short heading must fit inside the narrow column; the full text is given only as its
    // tooltip.
    QVERIFY(metrics.horizontalAdvance(barHeading) < list->columnWidth(rows->dayBarColumn()));
    QVERIFY(list->model()->headerData(rows->dayBarColumn(), Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .startsWith(QString::fromStdString(f.text("TimeSpan"))));
    // The visible columns fill the width.
    int sum = 0;
    for (int c = 1; c < list->model()->columnCount(); ++c) {
        sum += list->columnWidth(c);
    }
    // Column 0 is hidden and left out of the sum. The widths must match the viewport exactly, and
    // still match after the list is made 37 px wider, so they are recomputed on each resize.
    QCOMPARE(sum, list->viewport()->width());
    list->resize(list->width() + 37, list->height());
    QCoreApplication::processEvents();
    sum = 0;
    for (int c = 1; c < list->model()->columnCount(); ++c) {
        sum += list->columnWidth(c);
    }
    QCOMPARE(sum, list->viewport()->width());
    screenshot(f.window(), QStringLiteral("view-session-list.png"));
    // The rows the clock repaints are where the list draws them, scrolled or not.
    for (int scrolled : {0, 3}) {
        list->verticalScrollBar()->setValue(scrolled);
        QCoreApplication::processEvents();
        int compared = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QRect drawn = list->visualRect(list->model()->index(row, rows->lengthColumn()));
            if (drawn.isValid() && drawn.intersects(list->viewport()->rect())) {
                QCOMPARE(list->rowRect(row).top(), drawn.top());
                QCOMPARE(list->rowRect(row).height(), drawn.height());
                ++compared;
            }
        }
        QVERIFY(compared > 5);
    }
    list->verticalScrollBar()->setValue(0);

    // Enter on the time of one session opens the editor; what it applies goes through the document.
    core::Period* session = rows->sessionAt(2);
    const double start = session->start();
    selectRows(list, {2}, rows->descriptionColumn());
    f.onNextDialog([&](QDialog& dialog) {
        auto& form = dynamic_cast<app::TEditSessionForm&>(dialog);
        // Times are counted in days, so 1.0 / 24 moves the start one hour earlier.
        form.setStart(start - 1.0 / 24);
        form.EditB->click();
        return form.result();
    });
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.dialogsLeft(), 0);
    // Compared to the second, because subtracting one hour from a double need not give the exact
    // same value.
    QVERIFY(core::sameSecond(session->start(), start - 1.0 / 24));
    // The current row must still hold the edited session, even if the new start changed its place
    // in the list.
    QCOMPARE(rows->sessionAt(list->currentIndex().row()), session);
    // With two rows selected the times are not edited.
    selectRows(list, {2, 3}, rows->descriptionColumn());
    // No dialog is scripted here; the time editor must not open when two rows are selected.
    QTest::keyClick(list, Qt::Key_Return);
}

void SessionsTest::movingSelectedSessionsJournalsOnlyThoseThatDiffer() {
    AppFixture f;
    app::TSessionLst* list = openSessionList(f);
    QVERIFY(list != nullptr);
    core::AdvTimerFile& doc = f.window().document();
    app::SessionRowsModel* rows = list->rows();
    // Three sessions, two of them already on the first one's category in the first tree.
    core::Category* target = rows->sessionAt(0)->categoryOf(0);
    int other = 2;
    while (rows->sessionAt(other)->categoryOf(0) == target) {
        ++other;
    }
    // Row 1 is put on target as well, so two of the three selected sessions already match.
    doc.moveSession(rows->sessionAt(1), target->system(), target);
    // Measures how many journal records one move that changes something adds, then moves that
    // session back so it differs again.
    const std::size_t beforeOne = doc.journal().size();
    core::Period* mover = rows->sessionAt(other);
    core::Category* from = mover->categoryOf(0);
    doc.moveSession(mover, target->system(), target);
    const std::size_t oneRecord = doc.journal().size() - beforeOne;
    doc.moveSession(mover, from->system(), from);

    const std::size_t before = doc.journal().size();
    // With a category column current, Enter opens the category chooser for all selected rows.
    selectRows(list, {0, 1, other}, rows->firstCategoryColumn());
    QString caption;
    f.onNextDialog([&caption](QDialog& dialog) {
        // The chooser starts on the first selected session's category of that tree: Ok takes it.
        caption = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.dialogsLeft(), 0);
    QCOMPARE(caption.toStdString(), f.text("session.move.caption"));
    QCOMPARE(mover->categoryOf(0), target);
    // The journal grows only by one move's records: the two sessions already on target add none.
    QCOMPARE(doc.journal().size() - before, oneRecord);
    // The moved sessions stay selected.
    QCOMPARE(list->selectedSessions().size(), std::size_t(3));
}

void SessionsTest::deletingTheRunningSessionStopsItFirstAndUndoBringsItBack() {
    AppFixture f;
    app::TSessionLst* list = openSessionList(f);
    QVERIFY(list != nullptr);
    core::AdvTimerFile& doc = f.window().document();
    std::vector<core::Category*> categories;
    for (core::CatSys* s : doc.systems()) {
        categories.push_back(s->root()->children().front());
    }
    // Started one hour before the clock's now, on the first child of each tree's root, so it is
    // the newest session and appears as row 0.
    core::Period* running = core::startSession(doc, f.clock.now() - 1.0 / 24, categories);
    QVERIFY(f.window().running());
    const int count = list->model()->rowCount();
    app::SessionRowsModel* rows = list->rows();
    QCOMPARE(rows->sessionAt(0), running);
    // The running session is marked; the line below a row tells a change of day.
    QVERIFY(!rows->index(0, rows->descriptionColumn()).data(Qt::DecorationRole).isNull());
    QVERIFY(rows->index(1, rows->descriptionColumn()).data(Qt::DecorationRole).isNull());
    // Starting after the running session, the separator flag below each row in column 2 must be
    // set exactly when the next row starts on another day.
    for (int row = 1; row + 1 < rows->rowCount(); ++row) {
        const bool dayChanges =
            core::dayNumber(rows->sessionAt(row)->start()) != core::dayNumber(rows->sessionAt(row + 1)->start());
        QCOMPARE(rows->index(row, 2).data(app::sessioncell::SeparatorBelow).toBool(), dayChanges);
    }
    core::Period* below = rows->sessionAt(1);

    // No: nothing happens.
    selectRows(list, {0}, rows->descriptionColumn());
    // The scripted No must leave the running session neither deleted nor stopped.
    f.prompter.answers = {core::Prompter::Answer::No};
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(!running->deleted());
    QVERIFY(!running->stopped());

    f.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.prompter.asked.back().text, f.text("session.ConfirmDelete"));
    QCOMPARE(f.prompter.asked.back().caption, f.text("Delete"));
    // After Yes, the session is stopped as well as deleted, the document has no current session
    // and the window no longer shows one running.
    QVERIFY(running->deleted());
    QVERIFY(running->stopped());
    QVERIFY(doc.currentSession() == nullptr);
    QVERIFY(!f.window().running());
    QCOMPARE(list->model()->rowCount(), count - 1);
    // The row after the deleted one has the focus.
    QCOMPARE(rows->sessionAt(list->currentIndex().row()), below);
    QCOMPARE(list->selectedSessions(), std::vector<core::Period*>{below});

    // Undo brings the session back, stopped.
    f.prompter.answers = {core::Prompter::Answer::Yes};
    f.window().fileCommands().undo();
    QVERIFY(!running->deleted());
    QCOMPARE(list->model()->rowCount(), count);
    QCOMPARE(rows->sessionAt(0), running);
}

void SessionsTest::theListWindowShowsACategorysSessionsOfADay() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    core::AdvTimerFile& doc = w.document();
    // A category and a day the example has sessions on.
    const core::Period* sample = doc.filteredSessions().back();
    core::Category* category = sample->categoryOf(0);
    const int day = core::dayNumber(sample->start());
    const auto expected = core::listedSessions(doc, {category, day});
    QVERIFY(!expected.empty());
    bool shown = false;
    // listSessions shows the window as a dialog, so the checks run in the hook while it is open.
    f.onNextDialog([&](QDialog& dialog) {
        shown = true;
        checkListWindow(f, dynamic_cast<app::TListForm&>(dialog), doc, category, day, expected);
        return int(QDialog::Rejected);
    });
    w.listSessions(category, day);
    QVERIFY(shown);
}

void SessionsTest::f5InATreeListsTheSessionsOfItsCategory() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.goToView(core::viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    auto* tree = child<app::TCatTree>(&w, "TCatTree0");
    tree->select(1);
    core::Category* category = tree->selectedCategory();
    QVERIFY(category != nullptr);
    // std::nullopt as the day lists the category's sessions of every day.
    const auto expected = core::listedSessions(w.document(), {category, std::nullopt});
    bool shown = false;
    f.onNextDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<app::TListForm*>(&dialog);
        // qobject_cast gives nullptr for any other dialog, which leaves shown false.
        shown = form != nullptr && form->sessions() == expected;
        return int(QDialog::Rejected);
    });
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F5);
    QVERIFY(shown);
}

void SessionsTest::theListWindowExportsItsSessionsAsCsv() {
    // Built without the app window: a seeded document with sample trees, its clock set to 14 March
    // at noon, and two finished sessions on Design and Customer X.
    SeededDocument world;
    SampleTrees trees(world.doc);
    core::AdvTimerFile& doc = world.doc;
    world.clock.set(at(14, 12));
    // 11 March 9:00–10:30 and 12 March 8:00–9:00, so the CSV shows lengths of 1:30 and 1:00,
    // newest first.
    for (const auto& [start, stop] : {std::pair{at(11, 9), at(11, 10, 30)}, {at(12, 8), at(12, 9)}}) {
        core::Period* s = doc.newSession(start, {trees.design, trees.customerX});
        s->setStopRaw(stop);
        doc.addSession(s);
    }
    ScriptedAppPrompter prompter;
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sessions.csv";
    platform::PosixFileAccess files;
    std::vector<std::string> opened;
    app::TreeImages images;
    app::TListForm::Services services;
    services.prompter = &prompter;
    services.images = &images;
    services.files = &files;
    services.openExternally = [&opened](const std::string& p) {
        opened.push_back(p);
        return true;
    };
    app::TListForm form(doc, trees.projectA, std::nullopt, services);
    QVERIFY(form.sessions().empty()); // filed below Project A, not on it
    // A null category lists every session.
    app::TListForm all(doc, nullptr, std::nullopt, services);
    QCOMPARE(all.sessions().size(), std::size_t(2));

    // The prompter supplies the file name and answers Yes; the file then exported is passed to
    // openExternally, which the test records.
    prompter.fileNames = {path};
    prompter.answers = {core::Prompter::Answer::Yes};
    QVERIFY(all.exportCsv());
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(),
             std::string("\"Time span\",\"Length\",\"Projects\",\"Calls\"\r\n"
                         "\"2024-03-12 08:00:00 - 09:00:00\",\"1:00\",\"Work \\ Project A \\ Design\","
                         "\"Call \\ Customer X\"\r\n"
                         "\"2024-03-11 09:00:00 - 10:30:00\",\"1:30\",\"Work \\ Project A \\ Design\","
                         "\"Call \\ Customer X\"\r\n"));
    QCOMPARE(prompter.asked.back().text, englishText("file.csvExport.message"));
    QCOMPARE(opened, std::vector<std::string>{path});

    // The open database is never the target.
    doc.setPath(path);
    // Once the document's own path is the target, the export fails and the error names that path.
    prompter.fileNames = {path};
    QVERIFY(!all.exportCsv());
    QVERIFY(prompter.asked.back().text.find(path) != std::string::npos);
    QCOMPARE(prompter.asked.back().caption, englishText("file.write.error.caption"));
}

void SessionsTest::theListWindowReportsASessionMovedOutOfIt() {
    SeededDocument world;
    SampleTrees trees(world.doc);
    core::AdvTimerFile& doc = world.doc;
    world.clock.set(at(14, 12));
    core::Period* first = doc.newSession(at(11, 9), {trees.alpha, trees.call});
    first->setStopRaw(at(11, 10));
    doc.addSession(first);
    core::Period* second = doc.newSession(at(12, 9), {trees.alpha, trees.call});
    second->setStopRaw(at(12, 10));
    doc.addSession(second);
    ScriptedAppPrompter prompter;
    app::TreeImages images;
    app::TListForm::Services services;
    services.prompter = &prompter;
    services.images = &images;
    core::Category* offered = nullptr;
    QString caption;
    // The chooser stub records which category it was offered and its caption, and always picks
    // beta.
    services.choose = [&](core::Category* start, const QString&, const QString& title) {
        offered = start;
        caption = title;
        return trees.beta;
    };
    app::TListForm form(doc, trees.alpha, std::nullopt, services);
    // Both sessions are on alpha; the newer one comes first.
    QCOMPARE(form.sessions(), (std::vector<core::Period*>{second, first}));

    // Moving the newer session to beta takes it out from under alpha, so it leaves the list and an
    // information message says so.
    form.activate(0, 3); // the first tree's column
    QCOMPARE(offered, trees.alpha);
    QCOMPARE(caption.toStdString(), englishText("session.move.caption"));
    QCOMPARE(second->categoryOf(0), trees.beta);
    QCOMPARE(form.sessions(), std::vector<core::Period*>{first});
    QCOMPARE(prompter.asked.back().text, "The session is no longer filed under Alpha, so it has left this list.");
    QCOMPARE(prompter.asked.back().icon, core::Prompter::Icon::Information);

    // Delete asks, deletes and leaves an empty row.
    prompter.answers = {core::Prompter::Answer::Yes};
    // With Yes scripted, Delete on the remaining session deletes it; the grid then keeps one empty
    // row.
    form.Grid->setCurrentIndex(form.Grid->model()->index(0, 1));
    QTest::keyClick(form.Grid, Qt::Key_Delete);
    QVERIFY(first->deleted());
    QVERIFY(form.sessions().empty());
    QCOMPARE(form.Grid->model()->rowCount(), 1);
    // Only the information message and the delete confirmation have been asked so far; Enter on
    // the empty row asks nothing.
    QTest::keyClick(form.Grid, Qt::Key_Return); // on the empty row: nothing
    QCOMPARE(prompter.asked.size(), std::size_t(2));
}

void SessionsTest::theFilterEditorValidatesTheCustomRange() {
    TreeWorld w;
    app::TEditFilter dialog(w.doc, &w.prompter, true);
    // No filter at all: the text says so and there is nothing to remove.
    QCOMPARE(dialog.FilterL->text().toStdString(), englishText("filter.Filter") + ": " + englishText("filter.none"));
    QVERIFY(!dialog.RemoveB->isEnabled());
    QVERIFY(dialog.CustomBox->isHidden());

    // Kind 1 shows the box for a custom range.
    dialog.chooseKind(1);
    QVERIFY(!dialog.CustomBox->isHidden());
    struct Case {
        std::array<const char*, 6> edits;
        std::string message;
    };
    // 31 April is not a date, "abc" is not a number, the start lies after the end, and 1850 is out
    // of range. Each case must fail with an error and leave no time span.
    const Case cases[] = {
        {{"2024", "4", "31", "2024", "5", "1"}, englishText("date.Invalid")},
        {{"2024", "abc", "1", "2024", "5", "1"}, englishText("number.Invalid") + " abc"},
        {{"2024", "5", "2", "2024", "5", "1"}, englishText("filter.Reversed")},
        {{"1850", "5", "2", "2024", "5", "1"}, englishText("date.Range")},
    };
    QLineEdit* edits[] = {dialog.FromYearE, dialog.FromMonthE, dialog.FromDayE,
                          dialog.ToYearE,   dialog.ToMonthE,   dialog.ToDayE};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) {
            edits[i]->setText(QString::fromLatin1(c.edits[static_cast<std::size_t>(i)]));
        }
        QVERIFY(!dialog.apply());
        QCOMPARE(w.prompter.asked.back().text, c.message);
        QCOMPARE(w.prompter.asked.back().icon, core::Prompter::Icon::Error);
        QVERIFY(w.doc.timeSpan().is(core::SpanKind::None));
    }
    // A valid range, 1 to 30 April.
    for (int i = 0; i < 6; ++i) {
        edits[i]->setText(QString::fromLatin1(std::array{"2024", "4", "1", "2024", "4", "30"}[std::size_t(i)]));
    }
    QTest::keyClick(dialog.ToDayE, Qt::Key_0, Qt::NoModifier); // typing re-reads the range: "300" is no date
    QTest::keyClick(dialog.ToDayE, Qt::Key_Backspace);
    QVERIFY(dialog.FilterL->text().contains(QStringLiteral("2024-04-30")));
    QVERIFY(dialog.apply());
    QVERIFY(w.doc.timeSpan().is(core::SpanKind::Range));
    // The end of the range is stored as the day number of 30 April.
    QCOMPARE(w.doc.timeSpan().lastDay, core::dayNumber(core::encodeDate(2024, 4, 30)));
}

void SessionsTest::removingTheFilterClearsTheCategoryFiltersOnlyOnOk() {
    TreeWorld w;
    // Puts a category filter on Project A in the projects tree.
    w.doc.setFilterCategory(w.projects, w.projectA);
    {
        app::TEditFilter dialog(w.doc, &w.prompter, true);
        QVERIFY(dialog.FilterL->text().contains(QStringLiteral("Project A")));
        QVERIFY(dialog.RemoveB->isEnabled());
        // Remove only changes the dialog; Cancel then leaves the document's filter as it was.
        dialog.remove();
        QVERIFY(!dialog.RemoveB->isEnabled());
        dialog.CancelB->click();
        QCOMPARE(w.projects->filterCategory(), w.projectA); // cancelled: kept
    }
    app::TEditFilter dialog(w.doc, &w.prompter, true);
    dialog.remove();
    // Kind 4 is this week, as the label then shows.
    dialog.chooseKind(4);
    QCOMPARE(dialog.FilterL->text().toStdString(), englishText("filter.Filter") + ": " + englishText("this_week"));
    dialog.OkB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK resets the tree's filter to its root and sets the chosen span.
    QCOMPARE(w.projects->filterCategory(), w.projects->root());
    QVERIFY(w.doc.timeSpan().is(core::SpanKind::ThisWeek));
    QCOMPARE(w.doc.filterText(), englishText("this_week"));
}

void SessionsTest::theFilterEditorAndTheFilterBarSetTheTimeSpan() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.goToView(viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), viewtag::kAdmin);
    auto* filterButton = child<QToolButton>(&w, "EditFilterBtn");
    QVERIFY(filterButton->isVisible());
    bool withSpan = false;
    // The editor must offer the time span here. After a picture of it, kind 7 (last month) is
    // chosen and confirmed with OK.
    f.onNextDialog([&withSpan](QDialog& dialog) {
        auto& editor = dynamic_cast<app::TEditFilter&>(dialog);
        withSpan = !editor.GroupBox1->isHidden();
        editor.show();
        QCoreApplication::processEvents();
        screenshot(editor, QStringLiteral("filter-editor.png"));
        editor.chooseKind(7);
        editor.OkB->click();
        editor.hide();
        return editor.result();
    });
    filterButton->click();
    QCOMPARE(f.dialogsLeft(), 0);
    QVERIFY(withSpan);
    QVERIFY(w.document().timeSpan().is(core::SpanKind::LastMonth));
    // The bar's description label follows the new span.
    QCOMPARE(child<QLabel>(&w, "FilterDescr")->text().toStdString(), f.text("last_month"));

    // The menu entry opens the same editor.
    bool editor = false;
    f.onNextDialog([&editor](QDialog& dialog) {
        editor = dynamic_cast<app::TEditFilter*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    child<QAction>(&w, "EditFilter1")->trigger();
    QVERIFY(editor);

    // A view that asks for the filter bar gets it, its buttons showing the current span.
    FilterBarView view;
    w.registerView(&view);
    w.goToView(viewtag::kStatistics);
    QTRY_COMPARE(w.currentView(), viewtag::kStatistics);
    app::FixedBars& bars = w.bars();
    QVERIFY(bars.FilterPanel->isVisible());
    QVERIFY(!bars.AdminPanel->isVisible());
    QCOMPARE(bars.FilterDescr3->text().toStdString(), f.text("last_month"));
    // No bar button stands for last month, so none of them is checked.
    QVERIFY(!bars.TimeDay->isChecked() && !bars.TimeWeek->isChecked() && !bars.TimeAll->isChecked());
    bars.TimeWeek->click();
    QVERIFY(w.document().timeSpan().is(core::SpanKind::ThisWeek));
    QVERIFY(bars.TimeWeek->isChecked() && !bars.TimeAll->isChecked());
    bars.TimeAll->click();
    // TimeAll clears the span.
    QVERIFY(w.document().timeSpan().is(core::SpanKind::None));
    QVERIFY(bars.TimeAll->isChecked() && !bars.TimeWeek->isChecked());
    QCOMPARE(bars.FilterDescr3->text().toStdString(), f.text("filter.none"));

    // Where the view filters by categories only, neither the bar nor the editor offers a time span.
    CategoriesOnlyView categoriesOnly;
    w.registerView(&categoriesOnly);
    w.goToView(viewtag::kActivity);
    QTRY_COMPARE(w.currentView(), viewtag::kActivity);
    QVERIFY(bars.FilterPanel->isVisible());
    QVERIFY(bars.EditFilter3->isVisible());
    // Neither the bar's span buttons nor the editor's span group is shown here.
    QVERIFY(!bars.TimeDay->isVisible() && !bars.TimeWeek->isVisible() && !bars.TimeAll->isVisible());
    // Starts as true, so the check fails unless the hook ran and found the group hidden.
    bool spanShown = true;
    f.onNextDialog([&spanShown](QDialog& dialog) {
        spanShown = !dynamic_cast<app::TEditFilter&>(dialog).GroupBox1->isHidden();
        return int(QDialog::Rejected);
    });
    bars.EditFilter3->click();
    QVERIFY(!spanShown);
    // The two views are declared after the fixture and are destroyed before it, so the window
    // leaves them first.
    w.goToView(viewtag::kMain);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
}

HORVIK_TEST_MAIN(new SessionsTest)
#include "SessionsTest.moc"
