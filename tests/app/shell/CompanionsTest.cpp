// The notification-area icon (through a fake icon: the offscreen platform has no notification area), the timer
// window, the about box and the stop on a termination signal, driven through the window.
#include "AppFixture.h"

#include "HorvikVersion.h"

#include "app/shell/AwayWatch.h"
#include "app/shell/Companions.h"
#include "app/shell/ShutdownSignals.h"
#include "app/shell/TAboutBox.h"
#include "app/shell/TTimerF.h"
#include "app/shell/TrayIcon.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/Options.h"
#include "core/settings/SettingsDat.h"
#include "core/shell/TimeRecording.h"
#include "core/shell/TrayMenu.h"
#include "platform/DurableFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <fstream>

using namespace horvik;
using namespace horvik::test;

namespace {

// One minute in the clock's day units, where 1.0 is a day.
constexpr double kMinute = 1.0 / 1440;

// A notification-area icon that only records: visibility, tooltip, menu and each balloon are kept
// in fields the tests read, and availability is fixed at construction.
class FakeTray : public app::TrayIcon {
public:
    struct Message {
        QString title;
        QString text;
    };
    FakeTray(QObject* parent, bool available) : app::TrayIcon(parent), m_available(available) {}

    bool available() const override { return m_available; }
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }
    // Every balloon is appended and the third argument is ignored, so tests count balloons with
    // messages.size().
    void showMessage(const QString& title, const QString& text, int) override { messages.push_back({title, text}); }

    std::vector<Message> messages;
    QString toolTip;
    // The menu last handed over, stored as a plain pointer and not deleted here.
    QMenu* contextMenu = nullptr;

private:
    bool m_available;
    bool m_visible = false;
};

// A program whose notification area is a fake one, available or not.
struct TrayFixture : AppFixture {
    explicit TrayFixture(bool available = true) {
        // The window calls this factory; the icon it builds gets the parent the window passes and
        // is kept in tray so the test can inspect it.
        context.makeTray = [this, available](QObject* parent) {
            tray = new FakeTray(parent, available);
            return tray;
        };
    }
    // The example database, open in the main view.
    app::TATL& startOnExample() {
        app::TATL& w = start();
        QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
        return w;
    }
    // Null until the window asks the factory for an icon.
    FakeTray* tray = nullptr;
};

void screenshot(QWidget& widget, const QString& name) {
    // The folder is created first so the save has somewhere to go; a failed grab or save is
    // reported with the file path.
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(widget.grab().save(file), qPrintable(file));
}

// The entries the menu made between its two separators.
QList<QAction*> dynamicEntries(QMenu* menu) {
    // The dynamic entries are the actions after the one named N9 and before the one named N8; with
    // either missing or out of order the result is empty. Example: [Close, N9, Stop, A, B, N8,
    // Open] gives first 2, last 5 and mid(2, 3) = Stop, A, B.
    const QList<QAction*> all = menu->actions();
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i]->objectName() == QLatin1String("N9")) {
            first = i + 1;
        } else if (all[i]->objectName() == QLatin1String("N8")) {
            last = i;
        }
    }
    return first >= 0 && last >= first ? all.mid(first, last - first) : QList<QAction*>();
}

QStringList texts(const QList<QAction*>& actions) {
    // The visible text of each action, in order, so whole entry lists can be compared at once.
    QStringList out;
    for (const QAction* a : actions) {
        out << a->text();
    }
    return out;
}

// The i-th child of the first tree's root, with the roots of the other trees: a combination a session can use.
core::Combination combination(core::AdvTimerFile& doc, std::size_t i) {
    // Starts with every tree's root, then at(i) puts the first tree's i-th child in slot 0; at
    // throws when the first root has fewer than i + 1 children.
    core::Combination c;
    for (const core::CatSys* system : doc.systems()) {
        c.push_back(system->root());
    }
    c[0] = doc.systems()[0]->root()->children().at(i);
    return c;
}

QString caption(const char* key, const core::Combination& c, const AppFixture& f) {
    // The %s in the text is replaced by the combination's text, then every & is doubled, as a menu
    // entry shows a single & only when written as &&.
    QString text = QString::fromStdString(f.text(key))
                       .replace(QStringLiteral("%s"), QString::fromStdString(core::combinationText(c)));
    return text.replace(QStringLiteral("&"), QStringLiteral("&&"));
}

core::Options storedOptions(const AppFixture& f) {
    // Read freshly from the settings folder, so a test sees what was written to disk, not what the
    // window holds.
    return core::OptionsFile(f.settingsFolder(), platform::durableFileWriter()).read();
}

} // namespace

// Each private slot is one test case with its own fixture; the tray cases go through FakeTray.
class CompanionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTrayMenuOffersTheLatestCombinationsAndStartsOne();
    void minimisingGoesToTheTrayWithABalloon();
    void theAwayQuestionIsABalloonWhileTheWindowIsInTheTray();
    void withoutANotificationAreaTheWindowMinimisesAndTheSettingsSaySo();
    void startingInTheTrayShowsNoWindow();
    void theTimerWindowShowsTheRunningLengthAndKeepsItsPlace();
    void theTimerWindowIsDraggedByAPressAnywhere();
    void theAboutBoxNamesVersionAndFolders();
    void aSignalStopsInOrderAndLeavesTheSessionRunning();
    void aSignalNeverAsksEvenForAnUntitledDatabase();
    void interruptAndHangupWaitUntilTheLoopTakesThem();
    void theTipHookRunsOnceAfterStart();
};

void CompanionsTest::theTrayMenuOffersTheLatestCombinationsAndStartsOne() {
    TrayFixture f;
    app::TATL& w = f.startOnExample();
    core::AdvTimerFile& doc = w.document();
    app::Companions& companions = w.companions();
    QMenu* menu = companions.trayMenu();
    // The tray's context menu is the companions' menu itself.
    QCOMPARE(f.tray->contextMenu, menu);

    // Three different combinations, the last still running.
    const core::Combination a = combination(doc, 0);
    const core::Combination b = combination(doc, 1);
    const core::Combination c = combination(doc, 2);
    // Each combination starts ten minutes after the one before; c is the one left running.
    for (const core::Combination& each : {a, b, c}) {
        core::startCombination(doc, each);
        f.clock.advance(10 * kMinute);
    }
    // Emitting aboutToShow rebuilds the entries as if the menu were opened.
    Q_EMIT menu->aboutToShow();
    QList<QAction*> entries = dynamicEntries(menu);
    QVERIFY(entries.size() >= 4);
    QVERIFY(entries.size() <= 7);
    // The stop entry comes first while a session runs, then the combinations, newest first: c, b,
    // a.
    QCOMPARE(entries[0]->objectName(), QStringLiteral("StopActive"));
    QCOMPARE(entries[0]->text().toStdString(), f.text("tray.StopActive"));
    QCOMPARE(texts(entries.mid(1, 3)),
             (QStringList{caption("tray.Switch", c, f), caption("tray.Switch", b, f), caption("tray.Switch", a, f)}));
    // The fixed entries keep their places around them.
    QCOMPARE(menu->actions().first()->text().toStdString(), f.text("tray.CloseHvk"));
    QCOMPARE(menu->actions().last()->text().toStdString(), f.text("tray.OpenHvk"));

    // Choosing the oldest of the three stops the running session and starts that combination.
    core::Period* running = doc.currentSession();
    // entries[3] is a, the oldest of the three.
    entries[3]->trigger();
    // Polled while events are processed, since the switch may be carried out through the event
    // loop.
    QTRY_VERIFY(doc.currentSession() != running);
    QVERIFY(running->stopped());
    QCOMPARE(core::Combination(doc.currentSession()->categories().begin(), doc.currentSession()->categories().end()),
             a);
    QVERIFY(w.running());

    // Opened again: its entries are made afresh, a leads now.
    Q_EMIT menu->aboutToShow();
    entries = dynamicEntries(menu);
    // Rebuilt: a now leads, followed by c.
    QCOMPARE(entries[1]->text(), caption("tray.Switch", a, f));
    QCOMPARE(entries[2]->text(), caption("tray.Switch", c, f));
    // Sized to its contents so the grab covers the whole menu.
    menu->adjustSize();
    screenshot(*menu, QStringLiteral("tray-menu.png"));

    // Stopped from the menu, it offers starts and no stop entry.
    entries[0]->trigger();
    QTRY_VERIFY(doc.currentSession() == nullptr);
    Q_EMIT menu->aboutToShow();
    entries = dynamicEntries(menu);
    // With nothing running there is no stop entry, and six start entries, the first for a.
    QCOMPARE(entries.size(), 6);
    QCOMPARE(entries[0]->text(), caption("tray.Start", a, f));
    // None of these steps asked the user anything.
    QVERIFY(f.prompter.asked.empty());
}

void CompanionsTest::minimisingGoesToTheTrayWithABalloon() {
    TrayFixture f;
    app::TATL& w = f.startOnExample();
    // Minimising hides the window and shows the icon instead.
    w.showMinimized();
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(f.tray->isVisible());
    QVERIFY(w.companions().inTray());
    // A moment later the reminder says nothing is recorded.
    QTRY_COMPARE(f.tray->messages.size(), std::size_t(1));
    QCOMPARE(f.tray->messages[0].title.toStdString(), f.text("tray.BalloonTitle"));
    QCOMPARE(f.tray->messages[0].text.toStdString(), f.text("tray.BalloonInactive"));

    // With a session running it names the session and its length (both twice where the text asks).
    core::AdvTimerFile& doc = w.document();
    core::Period* session = core::startCombination(doc, combination(doc, 0));
    // 75 minutes show as 1:15.
    f.clock.advance(75 * kMinute);
    // Called directly to get a reminder now instead of waiting for the periodic one.
    w.companions().showReminder();
    QCOMPARE(f.tray->messages.size(), std::size_t(2));
    const std::string expected =
        core::formatText(f.text("tray.BalloonActive"), {session->itemText(), "1:15", session->itemText(), "1:15"});
    QCOMPARE(f.tray->messages[1].text.toStdString(), expected);
    // The icon's tooltip also names the session.
    QVERIFY(f.tray->toolTip.contains(QString::fromStdString(session->itemText())));

    // "Open Horvik window": the icon goes, the window is back.
    w.companions().trayMenu()->findChild<QAction*>(QStringLiteral("OpenHorvikwindow1"))->trigger();
    QTRY_VERIFY(w.isVisible());
    QVERIFY(!f.tray->isVisible());

    // The reminder option off: minimising still gives its one balloon.
    f.onNextDialog([](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("CBShowReminder"))->setChecked(false);
        d.findChild<QPushButton*>(QStringLiteral("OkBut"))->click();
        return d.result();
    });
    w.editSettings();
    QCOMPARE(w.options().showReminder, 0);
    // With the option off the periodic tray refresh timer is stopped.
    QCOMPARE(child<QTimer>(&w, "TrayUpdateTimer")->isActive(), false);
    // Minimising still gives one balloon, the third in all.
    w.showMinimized();
    QTRY_COMPARE(f.tray->messages.size(), std::size_t(3));

    // "Close Horvik" with the session running: the window comes back for the close question, then ends.
    QTRY_VERIFY(!w.isVisible());
    int quits = 0;
    // Quitting is replaced by a counter so the test process keeps running.
    f.context.quit = [&quits] { ++quits; };
    // No to the question about the running session ends the program without stopping the session,
    // as checked below.
    f.prompter.answers = {core::Prompter::Answer::No};
    w.companions().trayMenu()->findChild<QAction*>(QStringLiteral("CloseHorvik1"))->trigger();
    QTRY_COMPARE(quits, 1);
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("session.running.still.text"));
    QVERIFY(!session->stopped());
    // Cleared before quits goes out of scope: quits was declared after the fixture, so it is
    // destroyed first.
    f.context.quit = {};
}

void CompanionsTest::theAwayQuestionIsABalloonWhileTheWindowIsInTheTray() {
    TrayFixture f;
    app::TATL& w = f.startOnExample();
    core::AdvTimerFile& doc = w.document();
    core::startCombination(doc, combination(doc, 0));
    f.clock.advance(60 * kMinute);
    // The document's time, so the stretches below are placed relative to the fixture clock.
    const double now = doc.now();
    w.showMinimized();
    QTRY_COMPARE(f.tray->messages.size(), std::size_t(1)); // the reminder after minimising

    // A stretch handed straight to the watcher without idle ticks: from 50 to 5 minutes ago.
    w.away().found({now - 50 * kMinute, now - 5 * kMinute});
    // With the window in the tray the question also goes out as a balloon, titled with the file
    // caption and worded as the prompt label.
    QCOMPARE(f.tray->messages.size(), std::size_t(2));
    QCOMPARE(f.tray->messages[1].title.toStdString(), f.text("session.away.File.caption"));
    const QString question = child<QLabel>(&w, "AwayText")->text();
    QVERIFY(!question.isEmpty());
    QCOMPARE(f.tray->messages[1].text, question);
    // A second stretch before the answer: the balloon says what the question now says.
    w.away().found({now - 4 * kMinute, now - 2 * kMinute});
    QCOMPARE(f.tray->messages.size(), std::size_t(3));
    QCOMPARE(f.tray->messages[2].text, child<QLabel>(&w, "AwayText")->text());
    QVERIFY(f.tray->messages[2].text != question);

    // With the window open the question is in the window only.
    w.companions().openWindow();
    QTRY_VERIFY(w.isVisible());
    w.away().found({now - 1 * kMinute, now});
    QCOMPARE(f.tray->messages.size(), std::size_t(3));
}

void CompanionsTest::withoutANotificationAreaTheWindowMinimisesAndTheSettingsSaySo() {
    TrayFixture f(false);
    app::TATL& w = f.startOnExample();
    w.showMinimized();
    // Events are processed so a deferred hide would have happened before the checks.
    QCoreApplication::processEvents();
    // Without a notification area the window stays visible and the icon stays unused.
    QVERIFY(w.isVisible());
    QVERIFY(!f.tray->isVisible());
    QVERIFY(f.tray->messages.empty());
    w.showNormal();

    // The handler returns 0 when no NoTray note is found; when it is there, the dialog is
    // screenshotted.
    f.onNextDialog([](QDialog& d) {
        auto* note = d.findChild<QLabel*>(QStringLiteral("NoTray"));
        if (note == nullptr) {
            return 0;
        }
        d.adjustSize();
        screenshot(d, QStringLiteral("settings-no-tray.png"));
        return static_cast<int>(QDialog::Rejected) + 7; // seen
    });
    w.editSettings();
    // The queued handler was used.
    QCOMPARE(f.dialogsLeft(), 0);
    // The dialog with a notification area has no such note.
    TrayFixture g(true);
    // A second program, this one with an available icon.
    g.start();
    // Starts true so a handler that never ran would fail the check.
    bool noted = true;
    g.onNextDialog([&noted](QDialog& d) {
        noted = d.findChild<QLabel*>(QStringLiteral("NoTray")) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    g.window().editSettings();
    QVERIFY(!noted);
}

void CompanionsTest::startingInTheTrayShowsNoWindow() {
    // Both availabilities; trayStart is written to the options file before start, so the window
    // reads it at startup.
    for (const bool available : {true, false}) {
        TrayFixture f(available);
        core::Options options;
        options.trayStart = true;
        QVERIFY(core::OptionsFile(f.settingsFolder(), platform::durableFileWriter()).writeDialogOptions(options));
        app::TATL& w = f.start();
        // Hidden first, so visibility afterwards comes from showAtStart alone.
        w.hide();
        w.showAtStart();
        QCoreApplication::processEvents();
        if (available) {
            QVERIFY(!w.isVisible());
            QVERIFY(f.tray->isVisible());
            // Starting in the tray gives the reminder balloon once.
            QTRY_COMPARE(f.tray->messages.size(), std::size_t(1));
        } else {
            // Nowhere to go: it starts minimised.
            QVERIFY(w.isVisible());
            QVERIFY(w.isMinimized());
            QVERIFY(!f.tray->isVisible());
        }
    }
}

void CompanionsTest::theTimerWindowShowsTheRunningLengthAndKeepsItsPlace() {
    TrayFixture f;
    app::TATL& w = f.startOnExample();
    app::TTimerF* timer = w.companions().timerWindow();
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isVisible());
    // The timer window stays on top of others.
    QVERIFY(timer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Its position before any stored one.
    QCOMPARE(timer->pos(), QPoint(400, 3));

    auto* entry = child<QAction>(&w, "MenuTopTimer");
    QCOMPARE(entry->text().toStdString(), f.text("menu.MenuTopTimer"));
    entry->trigger();
    QVERIFY(timer->isVisible());
    // An empty time while nothing runs.
    QCOMPARE(timer->time(), QString());

    core::AdvTimerFile& doc = w.document();
    core::startCombination(doc, combination(doc, 1));
    // Set at once on starting, without waiting for the refresh.
    QCOMPARE(timer->time(), QStringLiteral("0:00"));
    // 130 minutes read as 2:10.
    f.clock.advance(130 * kMinute);
    // The periodic refresh (every 15 s, here at once) follows the clock.
    child<QTimer>(&w, "TimerTop")->setInterval(10);
    QTRY_COMPARE(timer->time(), QStringLiteral("2:10"));
    const int width = timer->width();
    // 100 more hours: hours keep counting past 24, giving 102:10.
    f.clock.advance(100 * 60 * kMinute);
    w.companions().refreshTimerWindow();
    QCOMPARE(timer->time(), QStringLiteral("102:10"));
    // The window widens to fit the longer time, at least to the label's size hint.
    QVERIFY(timer->width() >= width);
    const int wide = timer->width();
    QVERIFY(timer->findChild<QLabel*>(QStringLiteral("TimeL"))->sizeHint().width() <= wide);
    screenshot(*timer, QStringLiteral("timer-window.png"));

    // Stopped: empty, and no narrower.
    core::stopRecording(doc);
    // Stopping empties the time but keeps the width.
    QCOMPARE(timer->time(), QString());
    QCOMPARE(timer->width(), wide);

    // Its place and visibility are kept for the next start.
    timer->move(120, 240);
    QVERIFY(f.close());
    core::Options kept = storedOptions(f);
    QVERIFY(kept.timerVisible);
    QCOMPARE(QPoint(kept.timerX, kept.timerY), QPoint(120, 240));
    // Restarting restores both, and the menu entry shows as checked.
    app::TATL& again = f.start();
    QVERIFY(again.companions().timerWindow()->isVisible());
    QCOMPARE(again.companions().timerWindow()->pos(), QPoint(120, 240));
    QVERIFY(child<QAction>(&again, "MenuTopTimer")->isChecked());
    // Hiding through the menu entry is stored as not visible on the next close.
    child<QAction>(&again, "MenuTopTimer")->trigger();
    QVERIFY(!again.companions().timerWindow()->isVisible());
    QVERIFY(f.close());
    QVERIFY(!storedOptions(f).timerVisible);
}

void CompanionsTest::theTimerWindowIsDraggedByAPressAnywhere() {
    TrayFixture f;
    app::TATL& w = f.start();
    app::TTimerF* timer = w.companions().timerWindow();
    // Shown through the menu entry and placed at a known point.
    child<QAction>(&w, "MenuTopTimer")->trigger();
    timer->move(400, 3);
    const QPoint start = timer->pos();
    // A left press at (5, 4) inside the window; its global point is start plus the same offset.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 4), QPointF(start + QPoint(5, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(timer, &press);
    // The pointer moved 30 right, 20 down, with the button held: the window follows by as much.
    QMouseEvent move(QEvent::MouseMove, QPointF(35, 24), QPointF(start + QPoint(35, 24)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The window moves by the pointer's travel since the press: (35, 24) − (5, 4) = (30, 20).
    QApplication::sendEvent(timer, &move);
    QCOMPARE(timer->pos(), start + QPoint(30, 20));
    // Without the button it stays.
    QMouseEvent hover(QEvent::MouseMove, QPointF(50, 50), QPointF(start + QPoint(80, 70)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // With no button held the window stays put even though the pointer moved.
    QApplication::sendEvent(timer, &hover);
    QCOMPARE(timer->pos(), start + QPoint(30, 20));
}

void CompanionsTest::theAboutBoxNamesVersionAndFolders() {
    TrayFixture f;
    app::TATL& w = f.start();
    QString title;
    QString settings;
    // Starts true so a handler that never ran would fail the check below.
    bool licence = true;
    f.onNextDialog([&](QDialog& d) {
        title = d.findChild<QLabel*>(QStringLiteral("Title"))->text();
        settings = d.findChild<QLabel*>(QStringLiteral("SettingsFolder"))->text();
        licence = d.findChild<QLabel*>(QStringLiteral("Licence")) != nullptr;
        d.adjustSize();
        screenshot(d, QStringLiteral("about-box.png"));
        return static_cast<int>(QDialog::Accepted);
    });
    // The about entry opens the box, which the queued handler reads and closes.
    child<QAction>(&w, "AboutZolmar1")->trigger();
    QCOMPARE(f.dialogsLeft(), 0);
    QVERIFY2(title.startsWith(QStringLiteral("Horvik ")), qPrintable(title));
    // kVersion is used through its data and size.
    QVERIFY2(title.contains(QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size()))),
             qPrintable(title));
    QCOMPARE(settings.toStdString(), f.settingsFolder());
    QVERIFY2(!licence, "no licence file is shipped, so none is named");

    // A shipped licence file gives its first line.
    const std::string folder = f.path("");
    // No licence file gives an empty string.
    QCOMPARE(app::shippedLicence(folder), std::string());
    // Blank and whitespace-only lines are skipped and the \r of the CRLF line is dropped, leaving
    // "Some Licence 2.0".
    std::ofstream(folder + "LICENSE") << "\n  \nSome Licence 2.0\r\nmore text\n";
    QCOMPARE(app::shippedLicence(folder), std::string("Some Licence 2.0"));
}

void CompanionsTest::aSignalStopsInOrderAndLeavesTheSessionRunning() {
    TrayFixture f;
    app::TATL& w = f.startOnExample();
    core::AdvTimerFile& doc = w.document();
    // The gid identifies the session after the restart.
    const std::int32_t gid = core::startCombination(doc, combination(doc, 0))->gid();
    // The timer window is shown so that its visibility gets stored.
    child<QAction>(&w, "MenuTopTimer")->trigger();
    int quits = 0;
    f.context.quit = [&quits] { ++quits; };
    // closeOnSignal hides the window and quits once, asking nothing; the workspace is left with
    // nothing to save.
    w.closeOnSignal();
    QVERIFY(!w.isVisible());
    QCOMPARE(quits, 1);
    QVERIFY2(f.prompter.asked.empty(), "no question");
    QVERIFY(!w.workspace().needsSave());

    core::SettingsDat state;
    // settings.dat names the example as the last file.
    core::loadSettingsDat(f.settingsFolder() + "settings.dat", state);
    QCOMPARE(state.lastFile, f.settingsFolder() + "examples/Air conditioning.ppe");
    QVERIFY(storedOptions(f).timerVisible);

    f.context.quit = {};
    // On the next start the same file opens with the same session still running.
    app::TATL& again = f.start();
    QCOMPARE(again.currentFile(), state.lastFile);
    QVERIFY(again.running());
    QCOMPARE(again.document().currentSession()->gid(), gid);
}

void CompanionsTest::aSignalNeverAsksEvenForAnUntitledDatabase() {
    TrayFixture f;
    app::TATL& w = f.start();
    core::AdvTimerFile& doc = w.document();
    // Adding a category gives an untitled document that needs saving.
    doc.addChild(doc.systems()[0]->root(), "Kept");
    QVERIFY(w.workspace().needsSave());
    w.closeOnSignal();
    QVERIFY(!w.isVisible());
    // No question and no file dialog, yet settings.dat is still written.
    QVERIFY2(f.prompter.asked.empty(), "an untitled database is not offered a save dialog");
    QVERIFY(f.prompter.fileDialogs.empty());
    QVERIFY(std::filesystem::exists(f.settingsFolder() + "settings.dat"));
}

void CompanionsTest::interruptAndHangupWaitUntilTheLoopTakesThem() {
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        // Each signal gets a fresh ShutdownSignals.
        app::ShutdownSignals signals_;
        std::vector<int> received;
        connect(&signals_, &app::ShutdownSignals::received, this, [&received](int n) { received.push_back(n); });
        // raise returns 0 on success; the signal is held, not delivered, even after events are
        // processed.
        QCOMPARE(::raise(signalNumber), 0);
        QCoreApplication::processEvents();
        QVERIFY2(received.empty(), "held until armed");
        // Arming releases the held signal, delivered once with its number.
        signals_.arm();
        QTRY_COMPARE(received, std::vector<int>{signalNumber});
    }
}

void CompanionsTest::theTipHookRunsOnceAfterStart() {
    TrayFixture f;
    app::TATL& w = f.start();
    int shown = 0;
    // scheduleTip does not run the hook at once.
    w.companions().scheduleTip([&shown] { ++shown; });
    QCOMPARE(shown, 0);
    // It runs once the event loop gets to it.
    QTRY_COMPARE(shown, 1);
    // 300 ms later it has still run only once.
    QTest::qWait(300);
    QCOMPARE(shown, 1);
}

HORVIK_TEST_MAIN(new CompanionsTest)
#include "CompanionsTest.moc"
