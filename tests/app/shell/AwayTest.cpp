// Away time through the real window: an idle source the test sets, the question on top of the window, its
// answers as session changes, and the gap found at the next start.
#include "AppFixture.h"

#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "app/shell/AwayWatch.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/model/Period.h"
#include "core/shell/AwayDetector.h"
#include "core/shell/TimeRecording.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace horvik;
using namespace horvik::test;

namespace {

// One minute in the day units the clock and encodeDateTime use: a day is 1.0, so 20 * kMinute
// moves the clock twenty minutes and 3.0 / 24 moves it three hours.
constexpr double kMinute = 1.0 / 1440;

// An away source whose answer is whatever the referenced double holds at the moment of each call,
// so a test steers idle time between ticks without reaching into the window.
class FakeIdle : public core::AwaySource {
public:
    explicit FakeIdle(const double& seconds) : m_seconds(seconds) {}
    std::optional<double> idleSeconds() override { return m_seconds; }

private:
    // Held by reference, not copied: the fixture's idle field changes between ticks and each
    // idleSeconds call sees the new value, so that field must outlive this source.
    const double& m_seconds;
};

struct AwayFixture : AppFixture {
    AwayFixture() {
        // Set in the constructor, before any start(), so every away source the window makes reads
        // this fixture's idle field.
        context.makeAwaySource = [this] { return std::make_unique<FakeIdle>(idle); };
    }
    // The example database with a session running since 10:30 on the first category of every tree.
    app::TATL& startRunning() {
        app::TATL& w = start();
        QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
        core::AdvTimerFile& doc = w.document();
        // One category per tree: front() takes the first child of each root, so every tree of the
        // example needs at least one.
        std::vector<core::Category*> categories;
        for (core::CatSys* system : doc.systems()) {
            categories.push_back(system->root()->children().front());
        }
        // The session starts at the fixture clock's current reading, which the tests treat as
        // 10:30.
        core::startSession(doc, clock.now(), categories);
        return w;
    }
    // Twelve minutes without input from 10:38; the user is back at 10:50.
    void twelveMinutesAway(app::TATL& w) {
        // Three ticks in order: present at the current time; twenty minutes on, 720 idle seconds
        // put the last input at 10:50 − 0:12 = 10:38; idle back to 0 marks the return. A second
        // call starts from 10:50 and gives 10:58–11:10.
        w.away().tick();
        clock.advance(20 * kMinute);
        idle = 12 * 60;
        w.away().tick();
        idle = 0;
        w.away().tick();
    }
    // The expected one-stretch question: the session.away.Text pattern filled with start, end and
    // length, in that order.
    std::string awayText(const std::string& from, const std::string& to, const std::string& length) const {
        return core::formatText(text("session.away.Text"), {from, to, length});
    }
    // A time on the test day, in the clock's day units, for comparing against session start and
    // stop times.
    double at(int h, int m) const { return core::encodeDateTime({2024, 3, 13, h, m, 0, 0}); }

    // Idle seconds that every FakeIdle reports; 0 means input just now.
    double idle = 0;
};

void screenshot(QWidget& widget, const QString& name) {
    // The folder is created first so the save has somewhere to go; a failed grab or save is
    // reported with the file path.
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(widget.grab().save(file), qPrintable(file));
}

bool sameMinute(double a, double b) {
    // 0.5 / 86400 is half a second in day units: two times within that of each other count as
    // equal.
    return std::abs(a - b) < 0.5 / 86400;
}

} // namespace

// Each private slot is one test case, and each case builds its own fixture.
class AwayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twelveIdleMinutesAskAndDiscardSplitsTheSession();
    void filingTheAwayTimeMakesItsOwnSession();
    void stretchesFoundBeforeTheAnswerShareOneQuestion();
    void theNextStartOffersTheTimeSinceTheLastSignOfLife();
};

void AwayTest::twelveIdleMinutesAskAndDiscardSplitsTheSession() {
    AwayFixture f;
    app::TATL& w = f.startRunning();
    core::AdvTimerFile& doc = w.document();
    core::Period* session = doc.currentSession();
    QVERIFY(session != nullptr);
    const std::size_t before = doc.sessions().size();

    // Looked up before the stretch so the same widget's visibility can be checked after each step.
    auto* prompt = child<QWidget>(&w, "AwayPrompt");
    f.twelveMinutesAway(w);
    QVERIFY(prompt->isVisible());
    // The length 0:12 is 10:50 minus 10:38.
    QCOMPARE(child<QLabel>(&w, "AwayText")->text().toStdString(), f.awayText("10:38", "10:50", "0:12"));
    QCOMPARE(doc.sessions().size(), before); // nothing changes before the answer
    screenshot(w, QStringLiteral("away-prompt.png"));

    // Discarding cuts the stretch out: the running session stops at 10:38 and one new session,
    // with as many categories, runs from 10:50.
    QTest::mouseClick(child<QPushButton>(&w, "AwayDiscard"), Qt::LeftButton);
    QVERIFY(!prompt->isVisible());
    QCOMPARE(doc.sessions().size(), before + 1);
    QVERIFY(session->stopped());
    QVERIFY(sameMinute(session->start(), f.at(10, 30)));
    QVERIFY(sameMinute(session->stop(), f.at(10, 38)));
    core::Period* resumed = doc.currentSession();
    QVERIFY(resumed != nullptr && resumed != session);
    QVERIFY(!resumed->stopped());
    QVERIFY(sameMinute(resumed->start(), f.at(10, 50)));
    QCOMPARE(resumed->categories().size(), session->categories().size());
    QVERIFY(w.running());

    // Undone in one step like any other change: the session runs from 10:30 again.
    f.prompter.answers = {core::Prompter::Answer::Yes};
    // The queued Yes answers any question undoLast puts through the prompter; a single undo takes
    // back both the stop and the new session.
    QVERIFY(doc.undoLast());
    QVERIFY(!session->stopped());
    QCOMPARE(doc.currentSession(), session);
    QCOMPARE(doc.sessions().size(), before);
}

void AwayTest::filingTheAwayTimeMakesItsOwnSession() {
    AwayFixture f;
    app::TATL& w = f.startRunning();
    core::AdvTimerFile& doc = w.document();
    core::Period* session = doc.currentSession();
    const std::size_t before = doc.sessions().size();
    core::CatSys* second = doc.systems()[1];
    QVERIFY(second->root()->children().size() >= 2);
    // The second child of the second tree's root, which the second chooser switches to; the check
    // above makes sure it exists.
    core::Category* meeting = second->root()->children()[1];

    f.twelveMinutesAway(w);
    // One chooser per category tree, each starting at the session's category; the second tree gets another.
    int asked = 0;
    // One handler is queued per tree and used by the choosers in order; i is captured by value so
    // each handler knows which tree it answers.
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        f.onNextDialog([&, i](QDialog& d) {
            ++asked;
            auto* dialog = qobject_cast<app::TCatSysDialog*>(&d);
            auto* picker = dialog != nullptr ? dialog->Panel1->findChild<app::TCatTree*>() : nullptr;
            // Anything other than a chooser holding a category tree is rejected, which leaves the
            // session count unchanged and fails the checks below.
            if (picker == nullptr) {
                return int(QDialog::Rejected);
            }
            if (i == 1) {
                picker->reveal(meeting);
            }
            // Clicking OK closes the dialog, so its result is what the chooser returns.
            dialog->OkBut->click();
            return d.result();
        });
    }
    QTest::mouseClick(child<QPushButton>(&w, "AwayFile"), Qt::LeftButton);
    QCOMPARE(asked, int(doc.systemCount()));
    // Two more sessions: the filed stretch 10:38–10:50 and the session resumed at 10:50; the
    // original keeps its place and stops at 10:38.
    QCOMPARE(doc.sessions().size(), before + 2);
    QVERIFY(sameMinute(session->stop(), f.at(10, 38)));
    // The filed stretch is expected at the end of the list, after the resumed session.
    const core::Period* away = doc.sessions().back();
    QVERIFY(sameMinute(away->start(), f.at(10, 38)));
    QVERIFY(sameMinute(away->stop(), f.at(10, 50)));
    QCOMPARE(away->categoryOf(1), meeting);
    // The first tree's chooser was accepted as opened, so the stretch keeps the session's category
    // there.
    QCOMPARE(away->categoryOf(0), session->categoryOf(0));
    QVERIFY(doc.currentSession() != nullptr && sameMinute(doc.currentSession()->start(), f.at(10, 50)));

    // Cancelling the chooser leaves everything as it was and the question open.
    f.twelveMinutesAway(w);
    // A single handler that rejects the first chooser.
    f.onNextDialog([](QDialog&) { return int(QDialog::Rejected); });
    const std::size_t now = doc.sessions().size();
    QTest::mouseClick(child<QPushButton>(&w, "AwayFile"), Qt::LeftButton);
    QCOMPARE(doc.sessions().size(), now);
    QVERIFY(child<QWidget>(&w, "AwayPrompt")->isVisible());
    // Keep answers the question without touching any session.
    QTest::mouseClick(child<QPushButton>(&w, "AwayKeep"), Qt::LeftButton);
    QCOMPARE(doc.sessions().size(), now);
    QVERIFY(!child<QWidget>(&w, "AwayPrompt")->isVisible());
}

void AwayTest::stretchesFoundBeforeTheAnswerShareOneQuestion() {
    AwayFixture f;
    app::TATL& w = f.startRunning();
    core::AdvTimerFile& doc = w.document();
    core::Period* session = doc.currentSession();
    const std::size_t before = doc.sessions().size();

    // 10:38-10:50 and 10:58-11:10: one bar, one line over both; its tip lists them.
    f.twelveMinutesAway(w);
    f.twelveMinutesAway(w);
    // Exactly one prompt widget after two stretches: the second updates it rather than adding
    // another.
    QCOMPARE(w.findChildren<QWidget*>(QStringLiteral("AwayPrompt")).size(), 1);
    auto* label = child<QLabel>(&w, "AwayText");
    // "0:24" is the sum of the two 12-minute stretches, not the 32 minutes from 10:38 to 11:10.
    QCOMPARE(label->text().toStdString(),
             core::formatText(f.text("session.away.Several"), {"2", "10:38", "11:10", "0:24"}));
    // The tooltip repeats the one-stretch text for each stretch, one per line, oldest first.
    QCOMPARE(label->toolTip().toStdString(),
             f.awayText("10:38", "10:50", "0:12") + "\n" + f.awayText("10:58", "11:10", "0:12"));
    auto* prompt = child<QWidget>(&w, "AwayPrompt");
    screenshot(w, QStringLiteral("away-prompt-several.png"));

    // Three more stretches: 11:18–11:30, 11:38–11:50 and 11:58–12:10; five of 12 minutes give 1:00
    // over 10:38–12:10.
    for (int i = 0; i < 3; ++i) {
        f.twelveMinutesAway(w);
    }
    QCOMPARE(label->text().toStdString(),
             core::formatText(f.text("session.away.Several"), {"5", "10:38", "12:10", "1:00"}));

    // One answer settles all five: the session keeps the four gaps between them and runs on from 12:10.
    QTest::mouseClick(child<QPushButton>(&w, "AwayDiscard"), Qt::LeftButton);
    QVERIFY(!prompt->isVisible());
    // Five new sessions: the four present gaps 10:50–10:58, 11:10–11:18, 11:30–11:38 and
    // 11:50–11:58, then the running one from 12:10.
    QCOMPARE(doc.sessions().size(), before + 5);
    QVERIFY(sameMinute(session->stop(), f.at(10, 38)));
    // New sessions are expected in time order, so index before + 3 is the fourth gap.
    const core::Period* fourth = doc.sessions()[before + 3];
    QVERIFY(sameMinute(fourth->start(), f.at(11, 50)) && sameMinute(fourth->stop(), f.at(11, 58)));
    QVERIFY(sameMinute(doc.currentSession()->start(), f.at(12, 10)));
    QVERIFY(!doc.currentSession()->stopped());
}

void AwayTest::theNextStartOffersTheTimeSinceTheLastSignOfLife() {
    AwayFixture f;
    app::TATL& w = f.startRunning();
    // The gid identifies the session across the restart, where the Period objects are new.
    const std::int32_t gid = w.document().currentSession()->gid();
    // Leaves with the session running; the next start is three hours later.
    QTest::mouseClick(child<QPushButton>(&w, "CloseHvk"), Qt::LeftButton);
    // The window closes with the session running and the program ends; the clock then moves from
    // 10:30 to 13:30 before the next start.
    f.end();
    f.clock.advance(3.0 / 24);
    app::TATL& again = f.start();
    QCOMPARE(again.document().currentSession()->gid(), gid);
    QVERIFY(child<QWidget>(&again, "AwayPrompt")->isVisible());
    // No tick ran before closing, so the stretch starts at the clock reading when the window
    // closed, 10:30, and runs to the new start: 3:00.
    QCOMPARE(child<QLabel>(&again, "AwayText")->text().toStdString(), f.awayText("10:30", "13:30", "3:00"));
    QTest::mouseClick(child<QPushButton>(&again, "AwayDiscard"), Qt::LeftButton);
    // Discarding resumes the reopened session at 13:30.
    QVERIFY(sameMinute(again.document().currentSession()->start(), f.at(13, 30)));
}

HORVIK_TEST_MAIN(new AwayTest)
#include "AwayTest.moc"
