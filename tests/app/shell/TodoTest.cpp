// To-do items through the real window: adding one in the new to-do view, the to-do list view, time recording on
// an item, the due panel with "Show due to-do items", and the main view's due notices.
#include "AppFixture.h"

#include "app/lists/PlanCtrl.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TDueCtrl.h"
#include "app/lists/TPlanPropF.h"
#include "app/shell/ViewFrame.h"
#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

namespace {

/// The window on the first example database, in the main view.
app::TATL& startOnExample(AppFixture& f) {
    // Resizing to 900 by 640 before opening the example gives every view and screenshot in these
    // tests the same size. Clicking OpenExample loads the first example database, and
    // processEvents lets the resulting view switch settle before callers read w.document().
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QCoreApplication::processEvents();
    return w;
}

// The view switch may finish after goToView returns, so QTRY_COMPARE polls currentView until it
// reports the tag. The extra processEvents flushes layout work queued by the new view before the
// caller inspects its widgets.
void goTo(app::TATL& w, int tag) {
    w.goToView(tag);
    QTRY_COMPARE(w.currentView(), tag);
    QCoreApplication::processEvents();
}

/// Adds an item with the current selection of every tree.
core::Plan* addItem(core::AdvTimerFile& doc, const std::string& text, double due) {
    // Each system contributes one category: its selected one, or the first child of its root when
    // nothing is selected. Every root must therefore have at least one child, since front() on an
    // empty list is undefined. The item gets the text and due date before addItem puts it into the
    // document.
    std::vector<core::Category*> cats;
    for (core::CatSys* s : doc.systems()) {
        cats.push_back(s->selected() != nullptr ? s->selected() : s->root()->children().front());
    }
    core::Plan* p = doc.newItem(cats);
    p->text = text;
    p->dueDate = due;
    doc.addItem(p);
    return p;
}

// Sets the selection on the model directly, without the on-screen trees, unlike
// pickFirstChildInTrees below.
void selectFirstChildInEveryTree(core::AdvTimerFile& doc) {
    for (core::CatSys* s : doc.systems()) {
        s->setSelected(s->root()->children().front());
    }
}

/// Picks the first child of every root in the trees on screen.
void pickFirstChildInTrees(app::TATL& w) {
    // Trees are found by the object names TCatTree0, TCatTree1 and so on, one per system index.
    // The row is looked up by the category's gid, so the widget's own select path runs. A failing
    // QVERIFY here returns only from this helper, not from the test.
    core::AdvTimerFile& doc = w.document();
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        auto* tree = w.findChild<app::TCatTree*>(QStringLiteral("TCatTree%1").arg(i));
        QVERIFY(tree != nullptr);
        tree->select(tree->rows().rowOf(doc.systems()[i]->root()->children().front()->gid()));
    }
}

void save(QWidget& window, const QString& name) {
    // The directory is created first because grab().save fails into a folder that does not exist.
    // Both the save result and a nonzero file size are checked.
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(window.grab().save(file), qPrintable(file));
    QVERIFY(QFileInfo(file).size() > 0);
}

void turnShowDue(AppFixture& f, app::TATL& w, bool on) {
    // The handler is registered before EditSettings is triggered because the settings dialog is
    // modal and the fixture runs the handler when it opens. It sets ShowDue, clicks OkBut and
    // returns the dialog's own result, so the fixture sees what OK produced.
    f.onNextDialog([on](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("ShowDue"))->setChecked(on);
        d.findChild<QPushButton*>(QStringLiteral("OkBut"))->click();
        return d.result();
    });
    child<QAction>(&w, "EditSettings")->trigger();
    QCoreApplication::processEvents();
}

} // namespace

// Each slot builds its own AppFixture and window, so no document or settings state carries from
// one test to the next.
class TodoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anItemAddedInTheNewItemViewIsSortedCompletedAndRecordedOn();
    void cancellingTheQuestionAddsNothing();
    void recordingRefusesAnotherUsersItem();
    void theDuePanelShowsTheRunningSessionAndOverdueItemsOnlyWhenAsked();
    void aDueNoticeOfTheMainViewSelectsTheItem();
    void theDuePanelTakesInANewDay();
    void theToDoBarChoosesWhoseAndWhichItemsShow();
};

void TodoTest::anItemAddedInTheNewItemViewIsSortedCompletedAndRecordedOn() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    core::AdvTimerFile& doc = w.document();
    goTo(w, viewtag::kTodo);
    QVERIFY(w.builtPlanCtrl() != nullptr);
    // The count of listed example items is kept as an upper bound, because after adding the list
    // may narrow to one user's items.
    const int before = w.builtPlanCtrl()->count();
    QVERIFY(before > 0); // the example's items

    QTest::mouseClick(child<QPushButton>(&w, "TaskAddB"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kNewTodo);
    QCOMPARE(w.frame().caption().toStdString(), f.text("task.AddNew"));
    QVERIFY(!child<QCheckBox>(&w, "NewTodoDueCheck")->isChecked());
    // The form opens at combo index 4. Index 1 is chosen below and read back as priority 2, so the
    // stored priority is the index plus one.
    QCOMPARE(child<QComboBox>(&w, "PriorCB")->currentIndex(), 4);
    pickFirstChildInTrees(w);
    child<QLineEdit>(&w, "NewTodoDescrEdit")->setText(QStringLiteral("Write the report"));
    child<QComboBox>(&w, "PriorCB")->setCurrentIndex(1);
    child<QCheckBox>(&w, "NewTodoDueCheck")->setChecked(true);
    child<QDateEdit>(&w, "NewTodoDueDate")->setDate(QDate(2024, 3, 20));
    save(w, QStringLiteral("view-new-todo.png"));
    // The queued Ok answers the question that quotes the new item's description.
    f.prompter.answers = {core::Prompter::Answer::Ok};
    QTest::mouseClick(child<QPushButton>(&w, "AddTodo"), Qt::LeftButton);
    QVERIFY(f.prompter.wasAsked("'Write the report'"));

    // Back in the list, with the new item selected.
    QTRY_COMPARE(w.currentView(), viewtag::kTodo);
    app::PlanCtrl* grid = w.builtPlanCtrl();
    // Only the new item's user's items show now: choosing the user in the trees made them the current user.
    QVERIFY(grid->count() <= before + 1);
    core::Plan* item = grid->selectedItem();
    QVERIFY(item != nullptr);
    QCOMPARE(item->text, std::string("Write the report"));
    QCOMPARE(item->priority, 2);
    QCOMPARE(item->dueDate, core::encodeDate(2024, 3, 20));
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        QCOMPARE(item->categoryOf(i), doc.systems()[i]->root()->children().front());
    }
    save(w, QStringLiteral("view-todo-list.png"));

    // Sorted by due date, then the other way round.
    QHeaderView* header = grid->parentWidget()->findChild<QHeaderView*>();
    QVERIFY(header != nullptr);
    // The click lands 4 pixels into section 3, the due date column, at half the header's height.
    // The first click sorts ascending (false), and a second click on the same column reverses it.
    const QPoint dueHeader(header->sectionViewportPosition(3) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dueHeader);
    QCOMPARE(doc.todoSort(), (core::PlanSort{core::PlanSort::kDueDate, false}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dueHeader);
    QCOMPARE(doc.todoSort(), (core::PlanSort{core::PlanSort::kDueDate, true}));
    // The control is fetched again since sorting may rebuild it. The loop accepts undated rows (0)
    // ahead of any dated ones, then dated rows in falling order. For example, due dates 0, 0,
    // 45371, 45300 pass, while 45300 followed by 0 fails.
    grid = w.builtPlanCtrl();
    for (int r = 1; r < grid->count(); ++r) {
        const double a = grid->rows()[static_cast<std::size_t>(r - 1)]->dueDate;
        const double b = grid->rows()[static_cast<std::size_t>(r)]->dueDate;
        QVERIFY(a == 0 || (b != 0 && a >= b));
    }
    QCOMPARE(grid->selectedItem(), item);

    // The properties window.
    f.onNextDialog([](QDialog& d) {
        auto* form = qobject_cast<app::TPlanPropF*>(&d);
        if (form == nullptr) {
            return int(QDialog::Rejected);
        }
        d.show();
        QCoreApplication::processEvents();
        save(d, QStringLiteral("task-properties.png"));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(grid, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(f.dialogsLeft(), 0);

    // Completed after the question, finished now.
    grid->setCurrentColumn(0);
    f.prompter.answers = {core::Prompter::Answer::Yes};
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(item->isCompleted());
    QCOMPARE(item->finishDate, f.clock.now());
    QCOMPARE(f.prompter.asked.back().caption, f.text("task.Task"));

    // Recording on it: time recording with its categories selected, and Start records on them.
    QTest::mouseClick(child<QPushButton>(&w, "TimeRecOnTask"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kTimeRecording);
    QVERIFY(w.navigation().canGoBack());
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    core::Period* running = doc.currentSession();
    QVERIFY(running != nullptr);
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        QCOMPARE(running->categories()[i], item->categoryOf(i));
    }
}

void TodoTest::cancellingTheQuestionAddsNothing() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    const std::size_t items = w.document().items().size();
    // F7 opens the new to-do view directly. No description is typed, so the question asked is the
    // empty-description one. Cancel must leave the view, the item count and the undo history
    // unchanged.
    QTest::keyClick(&w, Qt::Key_F7);
    QTRY_COMPARE(w.currentView(), viewtag::kNewTodo);
    selectFirstChildInEveryTree(w.document());
    f.prompter.answers = {core::Prompter::Answer::Cancel};
    QTest::mouseClick(child<QPushButton>(&w, "AddTodo"), Qt::LeftButton);
    QVERIFY(f.prompter.wasAsked(f.text("task.emptyDescr")));
    QCoreApplication::processEvents();
    QCOMPARE(w.currentView(), viewtag::kNewTodo);
    QCOMPARE(w.document().items().size(), items);
    QVERIFY(!w.document().canUndo());
}

void TodoTest::recordingRefusesAnotherUsersItem() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    core::AdvTimerFile& doc = w.document();
    core::CatSys* users = doc.usersTree();
    // The example needs at least two users. The item is filed under the first one, then the last
    // becomes current. setOnlyMe(false) keeps the item listed so it can be selected. The click
    // must then stay in the to-do view with the not-current-user message.
    QVERIFY(users != nullptr && users->root()->children().size() >= 2);
    selectFirstChildInEveryTree(doc);
    core::Plan* theirs = addItem(doc, "Theirs", 0);
    goTo(w, viewtag::kTodo);
    w.setOnlyMe(false);
    users->setSelected(users->root()->children().back()); // another user is the current one
    QVERIFY(w.builtPlanCtrl()->selectItem(theirs->gid()));
    QTest::mouseClick(child<QPushButton>(&w, "TimeRecOnTask"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(w.currentView(), viewtag::kTodo);
    QCOMPARE(f.prompter.asked.back().text, f.text("task.NotCurrentUser"));
    QCOMPARE(f.prompter.asked.back().caption, f.text("task.TimeRecFor"));
}

void TodoTest::theDuePanelShowsTheRunningSessionAndOverdueItemsOnlyWhenAsked() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    core::AdvTimerFile& doc = w.document();
    selectFirstChildInEveryTree(doc);
    // The due date is two whole days before the day part of the clock's time, so the panel should
    // read it as two days late.
    core::Plan* late = addItem(doc, "Late thing", std::floor(f.clock.now()) - 2);
    goTo(w, viewtag::kTimeRecording);
    QVERIFY(w.duePanel() == nullptr);

    turnShowDue(f, w, true);
    QVERIFY(w.duePanel() != nullptr);
    // The expected ending is built from the language texts, for example " (2 days late).". Both
    // sides are lowercased so case in the translations does not matter.
    const QString lateText = QString::fromStdString(" (2 " + f.text("Days") + " " + f.text("late") + ").").toLower();
    bool found = false;
    for (const QString& m : w.duePanel()->messages()) {
        found = found || (m.startsWith(QStringLiteral("Late thing")) && m.toLower().endsWith(lateText));
    }
    QVERIFY2(found, qPrintable(w.duePanel()->messages().join(QLatin1Char('\n'))));
    // Neither in the to-do list nor in the main view.
    goTo(w, viewtag::kTodo);
    QVERIFY(w.duePanel() == nullptr);
    goTo(w, viewtag::kManualEntry);
    QVERIFY(w.duePanel() != nullptr);

    // The running session comes first once one runs; a completed item leaves.
    goTo(w, viewtag::kTimeRecording);
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    // The view is built again with the running-session bar.
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    QTRY_VERIFY(w.duePanel() != nullptr &&
                w.duePanel()->messages().value(0).startsWith(QString::fromStdString(f.text("main.sessionrun"))));
    QCoreApplication::processEvents();
    save(w, QStringLiteral("due-panel.png"));
    const int shown = static_cast<int>(w.duePanel()->messages().size());
    // Completing the item (1) removes exactly one message, and 0 restores it for the click test
    // below.
    doc.setCompleted(late, 1);
    QCOMPARE(static_cast<int>(w.duePanel()->messages().size()), shown - 1);
    doc.setCompleted(late, 0);

    // A click on an item's message shows it in the to-do list.
    QLabel* message = nullptr;
    // If several DueText labels start with the item's text, the last one found is kept.
    for (QLabel* label : w.duePanel()->findChildren<QLabel*>(QStringLiteral("DueText"))) {
        message = label->text().startsWith(QStringLiteral("Late thing")) ? label : message;
    }
    QVERIFY(message != nullptr);
    // Sent to the label itself: in the panel's 80 pixels it may lie below what is scrolled into view.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), message->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(message, &press);
    // The click must switch to the to-do list and select the item without the not-visible
    // question.
    QTRY_COMPARE(w.currentView(), viewtag::kTodo);
    QVERIFY(!f.prompter.wasAsked(f.text("task.NotVisible")));
    QTRY_COMPARE(w.builtPlanCtrl()->selectedItem(), late);

    // With ShowDue cleared, the next build of the time recording view has no panel.
    turnShowDue(f, w, false);
    goTo(w, viewtag::kTimeRecording);
    QVERIFY(w.duePanel() == nullptr);
}

void TodoTest::aDueNoticeOfTheMainViewSelectsTheItem() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    selectFirstChildInEveryTree(w.document());
    // An item due on the clock's current day produces a Notice label in the main view. Clicking it
    // must open the to-do list with that item selected.
    core::Plan* due = addItem(w.document(), "Due today", std::floor(f.clock.now()));
    goTo(w, viewtag::kMain);
    QLabel* notice = nullptr;
    for (QLabel* label : w.findChildren<QLabel*>(QStringLiteral("Notice"))) {
        notice = label->text().contains(QStringLiteral("Due today")) ? label : notice;
    }
    QVERIFY(notice != nullptr);
    QTest::mouseClick(notice, Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kTodo);
    QCOMPARE(w.builtPlanCtrl()->selectedItem(), due);
}

void TodoTest::theDuePanelTakesInANewDay() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    selectFirstChildInEveryTree(w.document());
    // The item is due one step after today's day number, so the panel leaves it out at first.
    addItem(w.document(), "Due tomorrow", std::floor(f.clock.now()) + 1);
    turnShowDue(f, w, true);
    goTo(w, viewtag::kTimeRecording);
    const auto listed = [&w] {
        const QStringList messages = w.duePanel()->messages();
        return std::any_of(messages.begin(), messages.end(),
                           [](const QString& m) { return m.startsWith(QStringLiteral("Due tomorrow")); });
    };
    QVERIFY(!listed());
    // Past midnight the clock's periodic refresh finds the item due.
    f.clock.advance(1);
    child<QTimer>(&w, "Timer")->setInterval(1);
    QTRY_VERIFY(listed());
}

void TodoTest::theToDoBarChoosesWhoseAndWhichItemsShow() {
    AppFixture f;
    app::TATL& w = startOnExample(f);
    core::AdvTimerFile& doc = w.document();
    core::CatSys* users = doc.usersTree();
    selectFirstChildInEveryTree(doc);
    core::Plan* theirs = addItem(doc, "Theirs", 0);
    // The item is moved from the first user to the last one, while the first user is made current
    // below. OnlyMe2 starts checked.
    doc.moveItem(theirs, users, users->root()->children().back()); // filed on another user
    goTo(w, viewtag::kTodo);
    users->setSelected(users->root()->children().front());
    auto* onlyMe = child<QCheckBox>(&w, "OnlyMe2");
    QVERIFY(onlyMe->isChecked());
    const auto shows = [&w](const core::Plan* item) {
        const auto& rows = w.builtPlanCtrl()->rows();
        return std::find(rows.begin(), rows.end(), item) != rows.end();
    };
    // Each click toggles the filter. Unchecked, the users tree filters on its root and the item
    // shows. Checked, it filters on the first user and the item is hidden. The third click leaves
    // it unchecked, so the completed checks see every user's items.
    onlyMe->click();
    QCOMPARE(users->filterCategory(), users->root());
    QVERIFY(shows(theirs));
    onlyMe->click();
    QCOMPARE(users->filterCategory(), users->root()->children().front());
    QVERIFY(!shows(theirs));
    onlyMe->click();

    // "Show completed" is the other side of "Hide completed tasks".
    doc.setCompleted(theirs, 1);
    QVERIFY(shows(theirs));
    child<QCheckBox>(&w, "ShCompleted")->click();
    QVERIFY(doc.hideCompleted());
    QVERIFY(child<QAction>(&w, "Hidecompletedtasks1")->isChecked());
    QVERIFY(!shows(theirs));
    child<QAction>(&w, "Hidecompletedtasks1")->trigger();
    QVERIFY(child<QCheckBox>(&w, "ShCompleted")->isChecked());
    QVERIFY(shows(theirs));
}

HORVIK_TEST_MAIN(new TodoTest)
#include "TodoTest.moc"
