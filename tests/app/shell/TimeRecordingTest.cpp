// Time recording through the real window: the selection check, start and stop from the bars, the menu and the
// keys, a session that keeps running across "Close Horvik", manual entry, the add-session dialog, and the
// category trees the views share (current user, expanded categories, splitters).
#include "AppFixture.h"

#include "app/lists/ListPanel.h"
#include "app/lists/QXSplitter.h"
#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TSessionForm.h"
#include "app/shell/FixedBars.h"
#include "app/views/TMain.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/shell/PanelLayout.h"
#include "core/database/Persistence.h"
#include "platform/PosixFileAccess.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimeEdit>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;
using Icon = core::Prompter::Icon;
using Answer = core::Prompter::Answer;

namespace {

// Drives the real main window through AppFixture, which starts a window and can start it again on
// the same fixture to stand for the next launch. It also supplies a fake clock, a prompter that
// records every question in asked and replies with the answers set beforehand, and handlers for
// the next dialogs. The helpers in the unnamed namespace open the example database, switch views
// and wait for the switch, activate the window, find category trees by their numbered object
// names, build expected prompt texts and send raw mouse events. Each slot builds its own fixture,
// so no state passes from one test to the next.
app::TATL& startWithExample(AppFixture& f) {
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    return w;
}

// goToView may finish later, so qWaitFor polls until currentView matches; on timeout it returns
// false and the caller's QVERIFY fails.
bool goTo(app::TATL& w, int tag) {
    w.goToView(tag);
    return QTest::qWaitFor([&] { return w.currentView() == tag; });
}

// Tests that check focus or send keys to a tree call this first and wait until the window reports
// itself active.
bool activate(app::TATL& w) {
    w.activateWindow();
    return QTest::qWaitFor([&] { return w.isActiveWindow(); });
}

// Trees are named TCatTree plus a number, and callers pass the index of the matching system in
// doc.systems(): tree(w, 1) is checked against systems()[1]. Returns null when the current view
// has no such tree.
app::TCatTree* tree(app::TATL& w, int index) {
    return w.findChild<app::TCatTree*>(QStringLiteral("TCatTree%1").arg(index));
}

// The template receives the system name twice; this is the text Start shows when that system has
// no selection.
std::string categorizeText(const AppFixture& f, const std::string& systemName) {
    return core::formatText(f.text("catsystems.session.categorize"), {systemName, systemName});
}

// Builds an event with both local and global positions and delivers it at once with sendEvent, so
// a press, moves with the left button held in buttons, and a release can be sent one at a time.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The key a button's underlined letter stands for (with Alt).
Qt::Key mnemonicKey(const QAbstractButton* button) {
    // The letter after the ampersand in the caption; a caption with none gives an empty sequence
    // and Key_unknown, which presses nothing.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    return mnemonic.isEmpty() ? Qt::Key_unknown : mnemonic[0].key();
}

// Decodes the layout stored for a panel slot. A slot past the end of panelStates leaves state as
// default-constructed, so its default size is returned.
int storedSize(const app::TATL& w, std::size_t slot) {
    core::PanelState state;
    if (slot < w.state().panelStates.size()) {
        core::decodePanelState(w.state().panelStates[slot], state);
    }
    return state.size;
}

} // namespace

// Each private slot is one test case, run in declaration order by the Qt test runner that
// HORVIK_TEST_MAIN is handed an instance for.
class TimeRecordingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startingNamesTheFirstTreeWithoutASelection();
    void aSessionKeepsRunningAcrossCloseHorvik();
    void aRunningSessionSurvivesACrash();
    void theTitleNamesTheRunningSessionAndAnotherDatabaseClearsTheTime();
    void barAcceleratorsPressTheButtonOnScreen();
    void manualEntryRefusesStopBeforeStartAndWarnsOfOverlaps();
    void addSessionDialogAddsFinishedSessions();
    void treesShareTheCurrentUserExpansionAndLayout();
    void everyTreeStaysReachableInASmallWindow();
    void aMergingSaveKeepsTheRunningSessionAndTheSelection();
    void aSecondCopyOnTheSameSettingsFolderCannotKeepASessionRunning();
};

void TimeRecordingTest::startingNamesTheFirstTreeWithoutASelection() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    // Counted up front so the end can prove that a refused Start adds no session.
    const std::size_t sessions = doc.sessions().size();

    // No tree has been on screen yet, so no system has a selection: the menu's Start names the first tree.
    child<QAction>(&w, "Startclock1")->trigger();
    // One prompt, naming the first system: with nothing selected, Start only explains and creates
    // nothing.
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, categorizeText(f, doc.systems()[0]->name()));
    QCOMPARE(f.prompter.asked[0].caption, f.text("session.NotStarted"));
    QCOMPARE(f.prompter.asked[0].icon, Icon::Information);

    // In time recording every tree starts at its root; the second one loses its category (as when another
    // copy deleted it): Start names that tree and puts the focus on it.
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QVERIFY(activate(w));
    QVERIFY(doc.systems()[1]->selected() != nullptr);
    // Clearing the selection in the model, not in the tree, is what the Start button must notice
    // on its own.
    doc.systems()[1]->setSelected(nullptr);
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    QCOMPARE(f.prompter.asked[1].text, categorizeText(f, doc.systems()[1]->name()));
    QTRY_VERIFY(tree(w, 1)->hasFocus());
    // All three checks show nothing started: no current session, no new session, and the window
    // not running.
    QVERIFY(doc.currentSession() == nullptr);
    QCOMPARE(doc.sessions().size(), sessions);
    QVERIFY(!w.running());
}

void TimeRecordingTest::aSessionKeepsRunningAcrossCloseHorvik() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QVERIFY(activate(w));
    // Row 1 is asserted next to hold a category that is not the root, so the session gets a real
    // project.
    tree(w, 0)->select(1);
    core::Category* project = doc.systems()[0]->selected();
    QVERIFY(project != nullptr && !project->isRoot());
    QVERIFY(child<QWidget>(&w, "TimeRecPanel")->isVisible());
    QVERIFY(child<QLabel>(&w, "SelectionL")->text().startsWith(QString::fromStdString(f.text("Selection"))));

    // Start2 is the time recording bar's start button; the session takes system 0's selected
    // category and the fake clock's time as start.
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    core::Period* session = doc.currentSession();
    QVERIFY(session != nullptr);
    // The gid is kept to recognise the same session once this window is gone.
    const std::int32_t gid = session->gid();
    QCOMPARE(session->categoryOf(0), project);
    QCOMPARE(session->start(), f.clock.now());
    QVERIFY(w.running());
    // The view is built again with the running-session bar in place of its own.
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    QVERIFY(!child<QWidget>(&w, "TimeRecPanel")->isVisible());
    QCOMPARE(child<QLabel>(&w, "SelectionL")->text().toStdString(), f.text("session.Active") + ":");
    QVERIFY(child<QLabel>(&w, "SessionDescr")->text().contains(QString::fromStdString(project->name())));
    // While running, the icon text is the busy prefix plus the session's item text; after Stop it
    // returns to the plain name.
    QCOMPARE(w.windowIconText().toStdString(), "Horvik (" + f.text("Busy") + ") " + session->itemText());
    QVERIFY(!child<QAction>(&w, "Startclock1")->isEnabled());
    QVERIFY(child<QAction>(&w, "Stop1")->isEnabled());
    QVERIFY(child<QPushButton>(&w, "CloseHvk")->isVisible());

    // Every second the running time, hours not limited to a day.
    f.clock.advance(25.0 / 24 + 2.0 / 86400);
    // The clock moves in days: 25/24 is 25 hours and 2/86400 two seconds, so the label must read
    // 25:00:02 rather than wrapping to 1:00:02.
    QTRY_COMPARE(child<QLabel>(&w, "TimeLabelRunning")->text(), QStringLiteral("25:00:02"));

    // Close Horvik hides the window, leaving the session running and asking nothing.
    QTest::mouseClick(child<QPushButton>(&w, "CloseHvk"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY2(f.prompter.asked.empty(), "Close Horvik neither asks nor stops");

    // The next start shows it running again, in time recording.
    app::TATL& again = f.start();
    // A new window on the same fixture finds the same session by gid, still unstopped, and opens
    // in time recording by itself.
    core::Period* resumed = again.document().currentSession();
    QVERIFY(resumed != nullptr);
    QCOMPARE(resumed->gid(), gid);
    QVERIFY(!resumed->stopped());
    QCOMPARE(again.currentView(), viewtag::kTimeRecording);
    QVERIFY(again.running());
    QTRY_VERIFY(child<QWidget>(&again, "RunningPanel")->isVisible());
    QVERIFY(f.prompter.asked.empty());

    // One hour later; the stop time must be the clock's time at the click.
    f.clock.advance(1.0 / 24);
    QTest::mouseClick(child<QPushButton>(&again, "StopBtn"), Qt::LeftButton);
    QVERIFY(resumed->stopped());
    QCOMPARE(resumed->stop(), f.clock.now());
    QVERIFY(again.document().currentSession() == nullptr);
    QVERIFY(!again.running());
    // The switch back to the normal bar is waited for, as the view is built again.
    QTRY_VERIFY(child<QWidget>(&again, "TimeRecPanel")->isVisible());
    QVERIFY(!child<QWidget>(&again, "RunningPanel")->isVisible());
    QCOMPARE(again.windowIconText(), QStringLiteral("Horvik"));
    QVERIFY(child<QAction>(&again, "Startclock1")->isEnabled());
    QVERIFY(!child<QAction>(&again, "Stop1")->isEnabled());
}

void TimeRecordingTest::aRunningSessionSurvivesACrash() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QVERIFY(w.document().currentSession() != nullptr);
    const std::int32_t gid = w.document().currentSession()->gid();

    // The window goes away without closing, as when the process is killed before any save.
    const std::string file = w.currentFile();
    f.prompter.answers = {Answer::Yes}; // recover the unsaved changes
    // Starting on the file of a window that was never closed makes the start ask once whether to
    // recover the backup; with Yes the running session returns under the same gid.
    app::TATL& again = f.start({file});
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("merge.BackupQ"));
    core::Period* resumed = again.document().currentSession();
    QVERIFY(resumed != nullptr);
    QCOMPARE(resumed->gid(), gid);
    QVERIFY(again.running());
    QCOMPARE(again.currentView(), viewtag::kTimeRecording);
}

void TimeRecordingTest::theTitleNamesTheRunningSessionAndAnotherDatabaseClearsTheTime() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    const std::string file = w.currentFile();
    // With no running session the title is the name, a dash and the file path.
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + file);
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QVERIFY(activate(w));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    const core::Period* session = doc.currentSession();
    QVERIFY(session != nullptr);
    // The running prefix is shared by title and icon text; only the title adds the file.
    const std::string running = "Horvik (" + f.text("Busy") + ") " + session->itemText();
    QCOMPARE(w.windowTitle().toStdString(), running + " - " + file);
    QCOMPARE(w.windowIconText().toStdString(), running);

    // The three labels sit in different bars and must all show the same time, so one comparison
    // checks every one of them.
    const auto timeTexts = [&w] {
        QStringList texts;
        for (const char* name : {"TimeL", "TimeLabel", "TimeLabelRunning"}) {
            texts << child<QLabel>(&w, name)->text();
        }
        return texts;
    };
    // 20/1440 of a day is 20 minutes, so each label reads 0:20:00.
    f.clock.advance(20.0 / 1440);
    QTRY_COMPARE(timeTexts(), QStringList(3, QStringLiteral("0:20:00")));

    // Stopped, the labels keep the length of the session, the title its plain form.
    QTest::mouseClick(child<QPushButton>(&w, "StopBtn"), Qt::LeftButton);
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + file);
    QCOMPARE(timeTexts(), QStringList(3, QStringLiteral("0:20:00")));

    // That length belongs to the database it was recorded in, not to the next one opened.
    child<QAction>(&w, "OpenExample1")->trigger();
    // OpenExample1 opens a different file, and every time label is emptied.
    QVERIFY(w.currentFile() != file);
    QCOMPARE(timeTexts(), QStringList(3, QString()));

    // Nor does a running session's time stay when File > New replaces the database (it keeps running in the
    // store for its own database).
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QVERIFY(w.document().currentSession() != nullptr);
    // 5/1440 of a day is five minutes, shown as 0:05:00.
    f.clock.advance(5.0 / 1440);
    QTRY_COMPARE(timeTexts(), QStringList(3, QStringLiteral("0:05:00")));
    f.prompter.answers = {Answer::No}; // do not stop it
    // The handler clicks OK in the dialog that File > New opens; dialogsLeft() of 0 proves that
    // dialog was shown and answered.
    f.onNextDialog([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("OkB"))->click();
        return dialog.result();
    });
    child<QAction>(&w, "New")->trigger();
    QCOMPARE(f.dialogsLeft(), 0);
    // The new database has no file yet, so the title falls back to the default project name.
    QVERIFY(w.currentFile().empty());
    QVERIFY(!w.running());
    QCOMPARE(timeTexts(), QStringList(3, QString()));
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + f.text("project.DefaultName"));
    QCOMPARE(w.windowIconText(), QStringLiteral("Horvik"));
}

void TimeRecordingTest::barAcceleratorsPressTheButtonOnScreen() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QVERIFY(activate(w));
    // Start and Stop sit in different bars; Alt + the underlined letter presses the one on screen.
    QTest::keyClick(tree(w, 0), mnemonicKey(child<QPushButton>(&w, "Start2")), Qt::AltModifier);
    QVERIFY(doc.currentSession() != nullptr);
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    // After Start the view is rebuilt and the focus may have moved, so the key goes to the focus
    // widget, or to the window when there is none.
    QTest::keyClick(w.focusWidget() != nullptr ? w.focusWidget() : &w, mnemonicKey(child<QPushButton>(&w, "StopBtn")),
                    Qt::AltModifier);
    QVERIFY(doc.currentSession() == nullptr);

    // The administration view's start/stop button changes its caption, and its letter, with the state.
    QVERIFY(goTo(w, viewtag::kAdmin));
    // Its letter is read again before each press, since the caption switches between Start and
    // Stop.
    auto* startStop = child<QPushButton>(&w, "StartStopBut");
    QCOMPARE(startStop->text().toStdString(), f.text("button.Start"));
    QTest::keyClick(tree(w, 0), mnemonicKey(startStop), Qt::AltModifier);
    QVERIFY(doc.currentSession() != nullptr);
    QCOMPARE(startStop->text().toStdString(), f.text("button.Stop"));
    QCOMPARE(startStop->toolTip().toStdString(), f.text("button.Stop.hint"));
    QTest::keyClick(tree(w, 0), mnemonicKey(startStop), Qt::AltModifier);
    QVERIFY(doc.currentSession() == nullptr);

    // Where no bar has a start button the letter presses nothing.
    QVERIFY(goTo(w, viewtag::kMain));
    const std::size_t sessions = doc.sessions().size();
    // Start2 still exists as a widget but is not on screen in the main view, so its letter must
    // neither add a session nor prompt.
    QTest::keyClick(&w, mnemonicKey(child<QPushButton>(&w, "Start2")), Qt::AltModifier);
    QCOMPARE(doc.sessions().size(), sessions);
    QVERIFY(f.prompter.asked.empty());
}

void TimeRecordingTest::manualEntryRefusesStopBeforeStartAndWarnsOfOverlaps() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kManualEntry));
    QVERIFY(activate(w));
    // FixedBars gives direct access to the bar widgets; the test fills the date and time editors
    // and reads the length label.
    app::FixedBars& bars = w.bars();
    QVERIFY(bars.TimeEntryPanel->isVisible());
    const std::size_t sessions = doc.sessions().size();
    // Every length text begins with the translated caption, a colon and a space.
    const QString length = QString::fromStdString(f.text("session.Length")) + QStringLiteral(": ");

    // Yesterday, Tuesday 12 March, the example has a session of every user from about 9:00 to 17:00.
    bars.StartDateChoice->setDate(QDate(2024, 3, 12));
    // Stop before start on one day: the length reads invalid and Add is refused with an error
    // prompt, adding nothing.
    bars.StartTimeChoice->setTime(QTime(18, 0));
    bars.StopTimeChoice->setTime(QTime(17, 30));
    QCOMPARE(bars.LengthAddL->text(), length + QString::fromStdString(f.text("invalid")));
    QTest::mouseClick(bars.AddButton, Qt::LeftButton);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("session.StopBeforeStart"));
    QCOMPARE(f.prompter.asked[0].caption, f.text("session.AddCancelled"));
    QCOMPARE(f.prompter.asked[0].icon, Icon::Error);
    QCOMPARE(doc.sessions().size(), sessions);

    // After the day's work: a plain question; Cancel adds nothing.
    bars.StartTimeChoice->setTime(QTime(18, 30));
    bars.StopTimeChoice->setTime(QTime(19, 45));
    // 18:30 to 19:45 gives 1:15. The confirmation starts with the add-session text and carries no
    // overlap warning; Cancel adds nothing.
    QCOMPARE(bars.LengthAddL->text(), length + QStringLiteral("1:15"));
    f.prompter.answers = {Answer::Cancel};
    QTest::mouseClick(bars.AddButton, Qt::LeftButton);
    QCOMPARE(f.prompter.asked.size(), std::size_t(2));
    QCOMPARE(f.prompter.asked[1].caption, f.text("session.AddingSession"));
    QCOMPARE(f.prompter.asked[1].icon, Icon::Question);
    QVERIFY(f.prompter.asked[1].text.rfind(f.text("session.AddSession") + " ", 0) == 0);
    QVERIFY(f.prompter.asked[1].text.find(f.text("session.warningOverlap")) == std::string::npos);
    QCOMPARE(doc.sessions().size(), sessions);

    // Over lunch it overlaps a stored session: a warning naming it; Ok (here by Alt+A) adds it all the same.
    bars.StartTimeChoice->setTime(QTime(12, 0));
    bars.StopTimeChoice->setTime(QTime(13, 0));
    f.prompter.answers = {Answer::Ok};
    QTest::keyClick(bars.StartTimeChoice, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(f.prompter.asked.size(), std::size_t(3));
    QCOMPARE(f.prompter.asked[2].icon, Icon::Warning);
    // The overlap warning follows a blank line in the question text.
    QVERIFY(f.prompter.asked[2].text.find("\r\n\r\n" + f.text("session.warningOverlap") + " ") != std::string::npos);
    QCOMPARE(doc.sessions().size(), sessions + 1);
    const core::Period* added = doc.sessions().back();
    QVERIFY(added->stopped());
    // The new session keeps the chosen day and hours with zero seconds and fractions, and the add
    // can be undone.
    QCOMPARE(core::decodeDateTime(added->start()), (core::CivilDateTime{2024, 3, 12, 12, 0, 0, 0}));
    QCOMPARE(core::decodeDateTime(added->stop()), (core::CivilDateTime{2024, 3, 12, 13, 0, 0, 0}));
    QVERIFY(doc.canUndo());
}

void TimeRecordingTest::addSessionDialogAddsFinishedSessions() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kAdmin));
    QVERIFY(activate(w));
    // Selects the third row of the second tree; every added session must carry that category for
    // system 1.
    tree(w, 1)->select(2);
    core::Category* activity = doc.systems()[1]->selected();
    const std::size_t sessions = doc.sessions().size();

    // Set inside the handler, so the test can tell the form appeared with the right title and an
    // end date that followed the start date.
    bool sawDialog = false;
    f.onNextDialog([&](QDialog& d) {
        auto* form = qobject_cast<app::TAddSessionForm*>(&d);
        if (form == nullptr) {
            // Any other dialog is rejected, which makes the checks after F8 fail.
            return int(QDialog::Rejected);
        }
        sawDialog = form->windowTitle().toStdString() == f.text("session.Add");
        // The end date goes along with the start date while both are on the same day.
        form->FromDate->setDate(QDate(2024, 3, 9));
        sawDialog = sawDialog && form->ToDate->date() == QDate(2024, 3, 9);
        form->FromTime->setTime(QTime(7, 0));
        // An end before the start is refused with the same prompt manual entry gives, and the form
        // stays open.
        form->ToTime->setTime(QTime(6, 0));
        form->AddNextB->click(); // refused, the dialog stays
        form->ToTime->setTime(QTime(8, 0));
        form->AddNextB->click(); // added, the dialog stays for the next one
        form->FromTime->setTime(QTime(18, 0));
        form->ToTime->setTime(QTime(18, 0));
        form->AddCloseB->click(); // a session of no length is a session too
        return form->result();
    });
    // F8 opens the add-session form from the administration view; the handler fills and closes it.
    QTest::keyClick(&w, Qt::Key_F8);
    QVERIFY(sawDialog);
    QCOMPARE(f.dialogsLeft(), 0);
    // Only the refused pair prompted; both valid adds went in without a question.
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("session.StopBeforeStart"));
    QCOMPARE(f.prompter.asked[0].caption, f.text("session.AddCancelled"));
    // New sessions are appended, so they sit at indices sessions and sessions + 1.
    QCOMPARE(doc.sessions().size(), sessions + 2);
    const core::Period* first = doc.sessions()[sessions];
    const core::Period* second = doc.sessions()[sessions + 1];
    QCOMPARE(core::decodeDateTime(first->start()), (core::CivilDateTime{2024, 3, 9, 7, 0, 0, 0}));
    QCOMPARE(core::decodeDateTime(first->stop()), (core::CivilDateTime{2024, 3, 9, 8, 0, 0, 0}));
    // The second one, 18:00 to 18:00, has equal start and stop.
    QCOMPARE(second->start(), second->stop());
    QVERIFY(first->stopped() && second->stopped());
    QCOMPARE(first->categoryOf(1), activity);
    QVERIFY(doc.currentSession() == nullptr);
}

void TimeRecordingTest::treesShareTheCurrentUserExpansionAndLayout() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    core::CatSys* users = doc.usersTree();
    QVERIFY(users != nullptr);
    // The first child of the users root becomes the user to select.
    core::Category* user = users->root()->children().front();
    const std::int32_t userGid = user->gid();

    // "Select user" in the main view asks in the category chooser.
    f.onNextDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<app::TCatSysDialog*>(&d);
        auto* picker = dialog != nullptr ? dialog->Panel1->findChild<app::TCatTree*>() : nullptr;
        if (picker == nullptr || picker->treeMode() != core::TreeMode::SelectTree) {
            return int(QDialog::Rejected);
        }
        picker->reveal(user);
        dialog->OkBut->click();
        return d.result();
    });
    QTest::mouseClick(child<QPushButton>(&w, "SelUser"), Qt::LeftButton);
    // The choice becomes the document's current user and fills the main view's user label.
    QCOMPARE(doc.currentUser(), user);
    QCOMPARE(child<QLabel>(&w, "UserL")->text().toStdString(), f.text("main.user") + ": " + user->name());

    // Every view's users tree starts at the current user.
    QVERIFY(goTo(w, viewtag::kAdmin));
    // The users system's index in systems() is also its tree number.
    const int usersIndex = doc.systemIndex(users);
    QCOMPARE(tree(w, usersIndex)->selectedCategory(), user);
    QCOMPARE(doc.currentUser(), user);

    // The number column follows the "Extra" menu in every tree.
    child<QAction>(&w, "Shownumberofsessionsofcategory1")->trigger();
    auto* header = w.findChild<app::ListPanel*>(QStringLiteral("TreePanel0"))->header();
    QCOMPARE(header->model()->headerData(1, Qt::Horizontal).toString().toStdString(),
             f.text("category.column.sessions"));

    // A category opened in one view is open in the others, and at the next start.
    app::TCatTree* projects = tree(w, 0);
    // Right arrow on row 1 opens it. Its gid is kept because the other views and the next start
    // look the row up with rowOf.
    projects->select(1);
    projects->setFocus();
    QTest::keyClick(projects, Qt::Key_Right);
    const std::int32_t opened = projects->rows().item(1).gid;
    QVERIFY(projects->rows().item(1).expanded);

    // The splitter between two trees moves them, and the layout is kept at once.
    auto* panel = w.findChild<app::ListPanel*>(QStringLiteral("TreePanel0"));
    auto* splitter = w.findChild<app::QXSplitter*>(QStringLiteral("QXSplitter"));
    QVERIFY(splitter != nullptr);
    const int width = panel->width();
    // Press at x 2, move by 20 twice, release at 42: the panel grows by 40 pixels and slot 0's
    // stored size holds the new width at once.
    mouse(splitter, QEvent::MouseButtonPress, QPoint(2, 20), Qt::LeftButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseMove, QPoint(22, 20), Qt::NoButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseMove, QPoint(42, 20), Qt::NoButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(42, 20), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(panel->width(), width + 40);
    QCOMPARE(storedSize(w, 0), width + 40);

    // Another view shows the same width and the same opened category.
    QVERIFY(goTo(w, viewtag::kManualEntry));
    QCOMPARE(w.findChild<app::ListPanel*>(QStringLiteral("TreePanel0"))->width(), width + 40);
    QVERIFY(tree(w, 0)->rows().item(tree(w, 0)->rows().rowOf(opened)).expanded);

    // close() must succeed; the next start reads back the expanded set and the current user by
    // gid.
    QVERIFY(f.close());
    app::TATL& again = f.start();
    QVERIFY(again.expandedCategories().contains(opened));
    QCOMPARE(again.document().currentUser()->gid(), userGid);
    QVERIFY(goTo(again, viewtag::kTimeRecording));
    app::TCatTree* next = tree(again, 0);
    QVERIFY(next->rows().item(next->rows().rowOf(opened)).expanded);
    QCOMPARE(tree(again, usersIndex)->selectedCategory()->gid(), userGid);
}

void TimeRecordingTest::everyTreeStaysReachableInASmallWindow() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    // Sized before the first view so each loop starts from the same large window.
    w.resize(900, 640);
    for (int tag : {viewtag::kAdmin, viewtag::kTimeRecording, viewtag::kManualEntry}) {
        QVERIFY(goTo(w, tag));
        // The trees take their widths in the large window, then the window is made small.
        w.resize(900, 640);
        // Processing events between the resizes lets the layouts settle at each size.
        QCoreApplication::processEvents();
        w.resize(500, 350);
        QCoreApplication::processEvents();
        const QRect window = w.rect();
        // Each of these views is expected to hold three trees.
        for (int i = 0; i < 3; ++i) {
            app::TCatTree* t = tree(w, i);
            QVERIFY(t != nullptr);
            const QString where = QStringLiteral("view %1, tree %2").arg(tag).arg(i);
            QVERIFY2(t->isVisible() && t->width() > 0 && t->height() > 0, qPrintable(where));
            // Maps a widget's rectangle into window coordinates to compare with the window's own
            // rectangle.
            const auto inWindow = [&w](const QWidget* widget) {
                return QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
            };
            // A tree lying wholly inside the window needs nothing more.
            if (window.contains(inWindow(t))) {
                continue;
            }
            // Not all on screen: then a scroll area around the trees brings it into view.
            QScrollArea* scroll = nullptr;
            // Walks up the parents to the nearest scroll area, if any.
            for (QWidget* p = t->parentWidget(); p != nullptr && scroll == nullptr; p = p->parentWidget()) {
                scroll = qobject_cast<QScrollArea*>(p);
            }
            QVERIFY2(scroll != nullptr, qPrintable(where + QStringLiteral(" lies outside the window")));
            QVERIFY2(window.contains(inWindow(scroll->viewport())), qPrintable(where));
            // Zero margins scroll just far enough to bring the tree into the viewport.
            scroll->ensureWidgetVisible(t, 0, 0);
            const QRect shown = inWindow(t).intersected(inWindow(scroll->viewport()));
            // The visible part must be at least the tree's width, or the viewport's when the tree
            // is wider, so a tree cut off at the side fails.
            QVERIFY2(!shown.isEmpty() && shown.width() >= std::min(t->width(), scroll->viewport()->width()),
                     qPrintable(where));
        }
    }
}

void TimeRecordingTest::aMergingSaveKeepsTheRunningSessionAndTheSelection() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QVERIFY(activate(w));
    tree(w, 1)->select(2);
    // The activity's gid, not its pointer, is kept, since the merge rebuilds the objects.
    const std::int32_t activity = w.document().systems()[1]->selected()->gid();
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    const core::Period* before = w.document().currentSession();
    QVERIFY(before != nullptr);
    const std::int32_t gid = before->gid();
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());

    // Another copy adds a category to the same file; the periodic save takes it in and rebuilds what this
    // copy made since its last save, the running session included.
    {
        // A second document on its own fixed clock, loaded and saved through real file access,
        // stands for the other copy; it goes out of scope before the window synchronises.
        core::FixedClock clock(f.clock.now());
        core::AdvTimerFile other(clock);
        platform::PosixFileAccess files;
        core::Persistence persistence(other, files);
        persistence.load(w.currentFile());
        other.addChild(other.systems()[0]->root(), "From the other copy");
        persistence.save(w.currentFile());
    }
    // synchronise takes in the other copy's change and saves, leaving nothing to save.
    w.synchronise();
    QVERIFY(!w.workspace().needsSave());
    core::AdvTimerFile& doc = w.document();
    QVERIFY(doc.currentSession() != nullptr);
    QCOMPARE(doc.currentSession()->gid(), gid);
    QVERIFY(w.running());
    QCOMPARE(doc.systems()[1]->selected()->gid(), activity);
    QCOMPARE(tree(w, 1)->selectedCategory()->gid(), activity);
    bool shown = false;
    // The category added by the other copy must appear among the first tree's rows.
    for (int row = 0; row < tree(w, 0)->count(); ++row) {
        shown = shown || tree(w, 0)->rows().category(row)->name() == "From the other copy";
    }
    QVERIFY(shown);
    QVERIFY(child<QLabel>(&w, "SessionDescr")
                ->text()
                .contains(QString::fromStdString(doc.systems()[1]->selected()->name())));

    // Stop reaches the rebuilt session.
    QTest::mouseClick(child<QPushButton>(&w, "StopBtn"), Qt::LeftButton);
    // The session is found again by gid, since pointers from before the merge are not used.
    auto* stopped = dynamic_cast<core::Period*>(doc.findObject(gid));
    QVERIFY(stopped != nullptr && stopped->stopped());
    QVERIFY(doc.currentSession() == nullptr);
    QTRY_VERIFY(child<QWidget>(&w, "TimeRecPanel")->isVisible());
}

void TimeRecordingTest::aSecondCopyOnTheSameSettingsFolderCannotKeepASessionRunning() {
    AppFixture first;
    startWithExample(first);
    // The first window holds the store of running sessions for its settings folder.
    QVERIFY(first.window().storeAvailable());

    AppFixture second;
    // The second fixture uses the same folder, so its window finds the store unavailable.
    second.context.settingsFolder = first.settingsFolder();
    app::TATL& w = second.start();
    QVERIFY(!w.storeAvailable());
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    QVERIFY2(child<QPushButton>(&w, "CloseHvk")->isHidden(), "only the copy that keeps the running sessions");
    // Minimize is still offered while Close Horvik stays hidden.
    QVERIFY(child<QPushButton>(&w, "Minimize")->isVisible());
}

// The moc include supplies the Q_OBJECT code for a class declared in this .cpp file.
HORVIK_TEST_MAIN(new TimeRecordingTest)
#include "TimeRecordingTest.moc"
