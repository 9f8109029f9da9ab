// The session dialogs: adding finished sessions on the selected categories, editing a finished session, and
// editing and stopping a running one.
#include "TreeFixture.h"

#include "app/lists/TSessionForm.h"
#include "core/time/DateTime.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace horvik;
using namespace horvik::test;

namespace {

// Builds a document date-time on a day of March 2024, with seconds and milliseconds zero.
double at(int day, int hour, int minute = 0) {
    return core::encodeDateTime({2024, 3, day, hour, minute, 0, 0});
}

// Shorthand for the English text of a key.
std::string text(const char* key) {
    return englishText(key);
}

} // namespace

class SessionFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addingNeedsACategoryInEveryTreeAndAStopAfterTheStart();
    void editingAFinishedSessionChangesBothTimes();
    void editingARunningSessionChangesItsStartOrStopsIt();
};

void SessionFormsTest::addingNeedsACategoryInEveryTreeAndAStopAfterTheStart() {
    TreeWorld w;
    // Clock at 13 March 10:30. The form proposes 9:00 to 17:00 of that day.
    w.clock.set(at(13, 10, 30));
    w.projects->setSelected(w.design);
    app::TAddSessionForm form(w.doc, &w.prompter);
    QCOMPARE(form.windowTitle().toStdString(), text("session.Add"));
    QCOMPARE(form.start(), at(13, 9));
    QCOMPARE(form.stop(), at(13, 17));

    // The second tree has no selection: nothing is added, the tree is named.
    QVERIFY(!form.add());
    QCOMPARE(w.prompter.asked.size(), std::size_t(1));
    QVERIFY(w.prompter.asked[0].text.find("\"Calls\"") != std::string::npos);
    QCOMPARE(w.prompter.asked[0].caption, text("NotAdded"));

    w.calls->setSelected(w.customerX);
    // Start 12 March 18:00, stop 12 March 17:00: the stop lies before the start, so an error is
    // shown and nothing is added.
    form.setStart(at(12, 18));
    form.setStop(at(12, 17));
    QVERIFY(!form.add());
    QCOMPARE(w.prompter.asked.back().text, text("session.StopBeforeStart"));
    QCOMPARE(w.prompter.asked.back().icon, core::Prompter::Icon::Error);
    QVERIFY(w.doc.sessions().empty());

    // Across midnight: the stop keeps its own date.
    form.setStop(at(13, 1));
    QVERIFY(form.add());
    QCOMPARE(w.doc.sessions().size(), std::size_t(1));
    const core::Period* s = w.doc.sessions().front();
    QCOMPARE(s->start(), at(12, 18));
    QCOMPARE(s->stop(), at(13, 1));
    QCOMPARE(s->categoryOf(0), w.design);
    QCOMPARE(s->categoryOf(1), w.customerX);
    // A successful add leaves the dialog unaccepted.
    QVERIFY(form.result() != QDialog::Accepted);
}

void SessionFormsTest::editingAFinishedSessionChangesBothTimes() {
    TreeWorld w;
    w.clock.set(at(13, 10, 30));
    // A finished session on 11 March 9:00 to 12:00. Its gid is kept so it can be looked up after
    // deletion.
    core::Period* session = w.doc.newSession(at(11, 9), {w.alpha, w.call});
    session->setStopRaw(at(11, 12));
    w.doc.addSession(session);
    const std::int32_t gid = session->gid();

    app::TEditSessionForm form(*session, w.doc, &w.prompter);
    QCOMPARE(form.windowTitle().toStdString(), text("session.Edit"));
    // For a finished session the stop button and Label1 are hidden and the stop time is editable.
    QVERIFY(form.StopB->isHidden());
    QVERIFY(form.Label1->isHidden());
    QVERIFY(!form.ToTime->isHidden());
    QVERIFY(form.InfoL->text().contains(QStringLiteral("Alpha")));
    QCOMPARE(form.start(), at(11, 9));
    QCOMPARE(form.stop(), at(11, 12));

    // Moving the start date takes the stop date along while both are on the same day.
    form.FromDate->setDate(QDate(2024, 3, 10));
    QCOMPARE(form.ToDate->date(), QDate(2024, 3, 10));
    form.ToDate->setDate(QDate(2024, 3, 12));
    form.FromDate->setDate(QDate(2024, 3, 9));
    QCOMPARE(form.ToDate->date(), QDate(2024, 3, 12));

    // A stop on the 8th lies before a start on the 9th: the edit is cancelled with a message, the
    // session keeps its stop and the form is not accepted.
    form.ToDate->setDate(QDate(2024, 3, 8));
    form.EditB->click();
    QCOMPARE(w.prompter.asked.back().text, text("session.StopBeforeStart"));
    QCOMPARE(w.prompter.asked.back().caption, text("session.EditCancelled"));
    QCOMPARE(session->stop(), at(11, 12));
    QVERIFY(form.result() != QDialog::Accepted);

    // 9 March 9:00 to 10:15 is valid. Both times are applied, the form is accepted and the change
    // can be undone.
    form.ToDate->setDate(QDate(2024, 3, 9));
    form.ToTime->setTime(QTime(10, 15));
    form.EditB->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(session->start(), at(9, 9));
    QCOMPARE(session->stop(), at(9, 10, 15));
    QVERIFY(w.doc.canUndo());

    // A session that went away meanwhile (another copy deleted it) is left alone.
    app::TEditSessionForm late(*session, w.doc, &w.prompter);
    w.doc.deleteSession(session);
    late.ToTime->setTime(QTime(11, 0));
    QVERIFY(late.apply());
    QCOMPARE(session->stop(), at(9, 10, 15));
    QVERIFY(w.doc.findObject(gid)->deleted());
}

void SessionFormsTest::editingARunningSessionChangesItsStartOrStopsIt() {
    TreeWorld w;
    w.clock.set(at(13, 10, 30));
    // A running session without a stop, started at 8:00 and made current.
    core::Period* session = w.doc.newSession(at(13, 8), {w.beta, w.call});
    w.doc.setCurrentSession(session);
    w.doc.addSession(session);

    app::TEditSessionForm form(*session, w.doc, &w.prompter);
    QCOMPARE(form.windowTitle().toStdString(), text("session.running.Edit"));
    QVERIFY(!form.StopB->isHidden());
    QVERIFY(!form.Label1->isHidden());
    // While the session runs only its start can be edited: the stop fields are hidden and StopB is
    // shown.
    QVERIFY(form.ToDate->isHidden() && form.ToTime->isHidden());

    // A start after the present moment is refused; an earlier one is taken, and the session keeps running.
    form.FromTime->setTime(QTime(11, 0));
    QVERIFY(!form.apply());
    form.FromTime->setTime(QTime(7, 30));
    QVERIFY(form.apply());
    QCOMPARE(session->start(), at(13, 7, 30));
    QVERIFY(!session->stopped());

    // With the clock at 11:00, StopB stops the session at that time and clears the current
    // session. The form then switches to the finished-session layout.
    w.clock.set(at(13, 11));
    form.StopB->click();
    QVERIFY(session->stopped());
    QCOMPARE(session->stop(), at(13, 11));
    QVERIFY(w.doc.currentSession() == nullptr);
    QCOMPARE(form.windowTitle().toStdString(), text("session.Edit"));
    QVERIFY(form.StopB->isHidden());
    QVERIFY(!form.ToTime->isHidden());
    QCOMPARE(form.stop(), at(13, 11));
}

HORVIK_TEST_MAIN(new SessionFormsTest)
#include "SessionFormsTest.moc"
