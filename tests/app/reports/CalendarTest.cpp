// The calendar and the day list through the real window: the manual entry's two pages following what is
// added, chosen and deleted, the day list's export, and the calendar view with its bar.
#include "AppFixture.h"

#include "app/lists/TCatSysDialog.h"
#include "app/lists/TCatTree.h"
#include "app/lists/TListForm.h"
#include "app/lists/TSessionForm.h"
#include "app/reports/HvkCalendar.h"
#include "app/reports/TimeSpCtrl.h"
#include "app/shell/FixedBars.h"
#include "core/model/AdvTimerFile.h"
#include "core/reports/DayList.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;
using Answer = core::Prompter::Answer;

namespace {

int dayOf(int month, int day) {
    return core::dayNumber(core::encodeDate(2024, month, day));
}

app::TATL& startWithExample(AppFixture& f) {
    app::TATL& w = f.start();
    w.resize(900, 700);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    return w;
}

bool goTo(app::TATL& w, int tag) {
    w.goToView(tag);
    return QTest::qWaitFor([&] { return w.currentView() == tag; });
}

bool shows(const app::HvkCalendar& calendar, int date, const core::Period* session) {
    const core::CalDay* day = calendar.day(date);
    return day != nullptr && std::any_of(day->sessions.begin(), day->sessions.end(),
                                         [session](const core::CalEntry& e) { return e.session == session; });
}

bool lists(const app::TimeSpCtrl& list, const core::Period* session) {
    return std::find(list.sessions().begin(), list.sessions().end(), session) != list.sessions().end();
}

void save(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    QVERIFY(widget.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name));
}

QByteArray readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CalendarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void manualEntryShowsAnAddedSessionAtOnceAndDeletesItFromTheDayList();
    void deletingTheRunningSessionStopsItFirst();
    void calendarViewNavigatesAndOpensTheDay();
};

void CalendarTest::manualEntryShowsAnAddedSessionAtOnceAndDeletesItFromTheDayList() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kManualEntry));
    auto* pages = child<QTabWidget>(&w, "PageControl");
    auto* calendar = child<app::HvkCalendar>(&w, "ManualCalendar");
    auto* list = child<app::TimeSpCtrl>(&w, "TimeSpCtrl");
    QVERIFY(pages != nullptr && calendar != nullptr && list != nullptr);
    QCOMPARE(pages->tabText(0), QString::fromStdString(f.text("menu.Calendar1")));
    QCOMPARE(pages->tabText(1), QString::fromStdString(f.text("menu.Session1")));
    QCOMPARE(calendar->selectedDate(), dayOf(3, 13));
    QCOMPARE(list->day(), dayOf(3, 13));

    // The entry's date moves both pages.
    app::FixedBars& bars = w.bars();
    bars.StartDateChoice->setDate(QDate(2024, 3, 12));
    QCOMPARE(calendar->selectedDate(), dayOf(3, 12));
    QCOMPARE(list->day(), dayOf(3, 12));
    const std::size_t before = list->sessions().size();
    QVERIFY(before > 0); // the example's Tuesday

    bars.StartTimeChoice->setTime(QTime(18, 30));
    bars.StopTimeChoice->setTime(QTime(19, 45));
    f.prompter.answers = {Answer::Ok};
    QTest::mouseClick(bars.AddButton, Qt::LeftButton);
    core::Period* added = doc.sessions().back();
    QCOMPARE(core::decodeDateTime(added->start()).hour, 18);
    QVERIFY(shows(*calendar, dayOf(3, 12), added));
    QCOMPARE(list->sessions().size(), before + 1);
    QCOMPARE(list->sessions().front(), added); // the latest start is on top
    QCOMPARE(list->model()->index(0, 1).data().toString(), QString::fromStdString(doc.text(added)));
    save(w, QStringLiteral("view-manual-entry-calendar.png"));

    // Choosing another day in the calendar moves the list and the entry's date, and the calendar stays where it
    // is; activating a day with sessions shows the list.
    QVERIFY(calendar->dayTotals());
    calendar->setFocus();
    const int firstShown = calendar->grid().firstDay();
    QTest::keyClick(calendar, Qt::Key_Left);
    QCOMPARE(list->day(), dayOf(3, 11));
    QCOMPARE(bars.StartDateChoice->date(), QDate(2024, 3, 11));
    QCOMPARE(calendar->grid().firstDay(), firstShown);
    QTest::keyClick(calendar, Qt::Key_Right);
    QCOMPARE(list->day(), dayOf(3, 12));
    QTest::keyClick(calendar, Qt::Key_Return);
    QCOMPARE(pages->currentIndex(), 1);
    save(w, QStringLiteral("view-manual-entry-day-list.png"));

    // The export writes what the command-line tool prints for that day.
    const std::string csvPath = f.path("day.csv");
    f.prompter.fileNames.push_back(csvPath);
    f.prompter.answers = {Answer::No}; // do not open it
    QTest::mouseClick(child<QPushButton>(&w, "ExportDayB"), Qt::LeftButton);
    const QByteArray bytes = readAll(csvPath);
    QCOMPARE(bytes, QByteArray::fromStdString(core::dayListCsv(doc, dayOf(3, 12))));
    QVERIFY(bytes.startsWith(
        QByteArray::fromStdString("\"" + f.text("TimeSpan") + "\",\"" + f.text("session.Length") + "\",")));
    QVERIFY(bytes.contains(QByteArray::fromStdString("\"" + doc.text(added) + "\",\"1:15\",")));

    // Enter on the time span edits the session; on a tree's column it moves the session in that tree.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 1));
    bool edited = false;
    f.onNextDialog([&](QDialog& dialog) {
        edited = qobject_cast<app::TSessionForm*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(edited);
    core::Category* customer = doc.systems()[0]->root()->children().front();
    QString caption;
    f.onNextDialog([&](QDialog& d) {
        auto* dialog = qobject_cast<app::TCatSysDialog*>(&d);
        auto* picker = dialog != nullptr ? dialog->Panel1->findChild<app::TCatTree*>() : nullptr;
        if (picker == nullptr) {
            return int(QDialog::Rejected);
        }
        caption = dialog->windowTitle();
        picker->reveal(customer);
        dialog->OkBut->click();
        return d.result();
    });
    list->setCurrentIndex(list->model()->index(0, 3));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(caption.toStdString(), f.text("session.move.caption"));
    QCOMPARE(added->categoryOf(0), customer);
    QCOMPARE(list->sessions().front(), added);
    QCOMPARE(list->model()->index(0, 3).data().toString().toStdString(), customer->name());

    // Delete on its row asks; No keeps it, Yes deletes it from the document, the list and the calendar.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 1));
    f.prompter.answers = {Answer::No};
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(lists(*list, added));
    f.prompter.answers = {Answer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.prompter.asked.back().text, f.text("session.ConfirmDelete"));
    QCOMPARE(f.prompter.asked.back().caption, f.text("Delete"));
    QVERIFY(added->deleted());
    QVERIFY(!lists(*list, added));
    QCOMPARE(list->sessions().size(), before);
    QVERIFY(!shows(*calendar, dayOf(3, 12), added));
    QCOMPARE(list->currentIndex().row(), 0);
}

void CalendarTest::deletingTheRunningSessionStopsItFirst() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    core::AdvTimerFile& doc = w.document();
    QVERIFY(goTo(w, viewtag::kTimeRecording));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QTRY_VERIFY(w.running());
    core::Period* running = doc.currentSession();
    QVERIFY(running != nullptr);
    f.clock.advance(0.5 / 24);
    QVERIFY(goTo(w, viewtag::kManualEntry));
    auto* list = child<app::TimeSpCtrl>(&w, "TimeSpCtrl");
    QCOMPARE(list->sessions().front(), running); // today's, started last

    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 1));
    f.prompter.answers = {Answer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(running->deleted());
    QVERIFY(running->stopped());
    QCOMPARE(doc.currentSession(), nullptr);
    QTRY_VERIFY(!w.running());
    QVERIFY(!lists(*list, running));
}

void CalendarTest::calendarViewNavigatesAndOpensTheDay() {
    AppFixture f;
    app::TATL& w = startWithExample(f);
    // The main view's button and the View menu's entry with Ctrl+4 lead to it.
    auto* button = child<QPushButton>(&w, "cal");
    QVERIFY(button != nullptr && button->isVisible());
    auto* entry = child<QAction>(&w, "Calendar1");
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));
    // With a current user the calendar starts with that user's data.
    core::AdvTimerFile& doc = w.document();
    core::CatSys* users = doc.usersTree();
    users->setSelected(users->root()->children().front());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kCalendar);
    QCoreApplication::processEvents();
    QVERIFY(entry->isChecked());
    QVERIFY(child<QPushButton>(&w, "ToMainButton")->isVisible());
    auto* calendar = child<app::HvkCalendar>(&w, "Calendar");
    QVERIFY(calendar != nullptr);
    QCOMPARE(calendar->selectedDate(), dayOf(3, 13));
    QVERIFY(calendar->grid().rows() >= 4); // as many weeks as the height holds
    QVERIFY(calendar->sessionBars() && !calendar->todoItems());
    const core::CalDay* tuesday = calendar->day(dayOf(3, 12));
    QVERIFY(tuesday != nullptr && !tuesday->sessions.empty());
    const double mine = tuesday->total; // the days are computed anew on every move: read it now
    save(w, QStringLiteral("view-calendar.png"));

    // The month buttons keep the day of the month.
    child<QPushButton>(&w, "SpeedButton2")->click();
    QCOMPARE(calendar->selectedDate(), dayOf(2, 13));
    child<QPushButton>(&w, "SpeedButton1")->click();
    QCOMPARE(calendar->selectedDate(), dayOf(3, 13));

    // "Only show my data" off: everyone's sessions count.
    auto* onlyMe = child<QCheckBox>(&w, "OnlyMe");
    QVERIFY(onlyMe->isChecked());
    QCOMPARE(users->filterCategory(), users->root()->children().front());
    onlyMe->click();
    QCOMPARE(users->filterCategory(), users->root());
    QVERIFY(calendar->day(dayOf(3, 12))->total > mine);
    onlyMe->click();
    QCOMPARE(calendar->day(dayOf(3, 12))->total, mine);

    // A day with sessions opens the session list window of that day; the calendar returns to it next time.
    calendar->goToCentred(core::encodeDate(2024, 3, 12));
    bool listed = false;
    f.onNextDialog([&](QDialog& dialog) {
        auto* form = qobject_cast<app::TListForm*>(&dialog);
        listed = form != nullptr && !form->sessions().empty() &&
                 form->sessions().size() == core::dayListSessions(doc, dayOf(3, 12)).size();
        return int(QDialog::Rejected);
    });
    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_Return);
    QVERIFY(listed);
    QVERIFY(goTo(w, viewtag::kMain));
    QVERIFY(goTo(w, viewtag::kCalendar));
    calendar = child<app::HvkCalendar>(&w, "Calendar");
    QCOMPARE(calendar->selectedDate(), dayOf(3, 12));

    // To-do items instead of sessions: a day with items leads to the to-do list.
    auto* tasks = child<QRadioButton>(&w, "ShowTasks");
    tasks->click();
    QVERIFY(calendar->todoItems() && !calendar->sessionBars());
    QVERIFY(calendar->day(dayOf(3, 12))->sessions.empty());
    int withItems = 0;
    for (int d = calendar->grid().firstDay(); d < calendar->grid().firstDay() + calendar->grid().dayCount(); ++d) {
        if (!calendar->day(d)->items.empty()) {
            withItems = d;
        }
    }
    if (withItems != 0) {
        save(w, QStringLiteral("view-calendar-todo.png"));
        const int index = withItems - calendar->grid().firstDay();
        QTest::mouseDClick(calendar, Qt::LeftButton, {}, calendar->cellRect(index / 7 + 1, index % 7 + 1).center());
        QTRY_COMPARE(w.currentView(), viewtag::kTodo);
    }
}

HORVIK_TEST_MAIN(new CalendarTest)
#include "CalendarTest.moc"
