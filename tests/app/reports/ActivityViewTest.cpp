// The real-time panel of time recording and the activity view, reached as a user reaches them.
#include "AppFixture.h"

#include "app/reports/RTStat.h"
#include "app/reports/TCatStat.h"
#include "core/model/AdvTimerFile.h"
#include "core/model/CatSys.h"
#include "core/time/DateTimeFormatter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

class ActivityViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timeRecordingShowsTodayAndTheTargetsWhileASessionRuns();
    void activityShowsWeeksAsBlocksAndExportsTheShownRows();

private:
    // Creates the screenshot directory if needed and saves a grab of the widget there under name.
    static void save(QWidget& widget, const QString& name) {
        QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
        QVERIFY(widget.grab().save(QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name));
    }
    /// The example database without its sessions, so that the test's own are all there is.
    static app::TATL& startWithoutSessions(AppFixture& f) {
        // Opens the example database through its button, then deletes every session in one call.
        // The sessions are first copied into a new vector, so the call does not work on the list
        // it empties.
        app::TATL& w = f.start();
        QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
        core::AdvTimerFile& doc = w.document();
        doc.deleteSessions(std::vector<core::Period*>(doc.sessions().begin(), doc.sessions().end()));
        return w;
    }
};

void ActivityViewTest::timeRecordingShowsTodayAndTheTargetsWhileASessionRuns() {
    AppFixture f;
    app::TATL& w = startWithoutSessions(f);
    w.goToView(viewtag::kTimeRecording);
    QTRY_COMPARE(w.currentView(), viewtag::kTimeRecording);
    QVERIFY(w.findChild<app::RTStat*>(QStringLiteral("RTStat")) == nullptr); // nothing runs yet
    // Selects row 1 of the first tree so that Start2 has a category to start on.
    w.findChild<app::TCatTree*>(QStringLiteral("TCatTree0"))->select(1);
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton); // at 10:30
    QVERIFY(w.document().currentSession() != nullptr);

    // Starting builds the view again, now with the panel below the trees.
    QTRY_VERIFY(w.findChild<app::RTStat*>(QStringLiteral("RTStat")) != nullptr);
    app::RTStat* panel = w.findChild<app::RTStat*>(QStringLiteral("RTStat"));
    QTRY_VERIFY(panel->isVisible());
    // Nine lines; no time is spent yet at the moment of starting.
    QCOMPARE(panel->lines().size(), std::size_t(9));
    QCOMPARE(panel->lines()[0].second, std::string("0:00"));

    // The periodic refresh follows the clock.
    f.clock.advance(2.0 / 24); // 12:30
    panel->recompute();
    const core::DateTimeFormatter& dates = w.formatter();
    const std::string atAbout = f.text("at~") + " ";
    QCOMPARE(panel->lines()[0].first, f.text("stats.TimeSpentToday") + ":");
    QCOMPARE(panel->lines()[0].second, std::string("2:00"));
    // After two hours the two targets are expected at 14:30 and 18:30, two and six hours after
    // 12:30.
    QCOMPARE(panel->lines()[1].second, atAbout + dates.shortTime(core::encodeDateTime({2024, 3, 13, 14, 30, 0, 0})));
    QCOMPARE(panel->lines()[2].second, atAbout + dates.shortTime(core::encodeDateTime({2024, 3, 13, 18, 30, 0, 0})));
    QCOMPARE(panel->lines()[4].second, std::string("2:00"));
    QCOMPARE(panel->lines()[5].second, f.text("stats.nottoday"));
    QCOMPARE(panel->lines()[8].second, dates.shortTime(f.clock.now()));
    save(w, QStringLiteral("view-time-recording-realtime.png"));

    // A second session running beside it: the document's change is collected at once and halves the way left.
    core::AdvTimerFile& doc = w.document();
    // Copies the running session's category in each tree, so the second session starts on exactly
    // the same categories.
    std::vector<core::Category*> same;
    for (std::size_t i = 0; i < doc.systemCount(); ++i) {
        same.push_back(doc.currentSession()->categoryOf(i));
    }
    doc.addSession(doc.newSession(f.clock.now(), same));
    // With two sessions running, the first target moves from 14:30 to 13:30: the two hours left
    // become one.
    QCOMPARE(panel->lines()[1].second, atAbout + dates.shortTime(core::encodeDateTime({2024, 3, 13, 13, 30, 0, 0})));

    // The button stops one session and stopSession the other; only when nothing runs does the
    // panel go away.
    QTest::mouseClick(child<QPushButton>(&w, "StopBtn"), Qt::LeftButton);
    doc.stopSession(doc.runningSessions().front());
    QTRY_VERIFY(w.findChild<app::RTStat*>(QStringLiteral("RTStat")) == nullptr);
}

void ActivityViewTest::activityShowsWeeksAsBlocksAndExportsTheShownRows() {
    AppFixture f;
    app::TATL& w = startWithoutSessions(f);
    w.resize(900, 600);
    core::AdvTimerFile& doc = w.document();

    // From the main view's button; Ctrl+8 is its menu entry's key.
    w.goToView(viewtag::kMain);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    QVERIFY(child<QAction>(&w, "Activity1")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_8));
    QTest::mouseClick(child<QPushButton>(&w, "act"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), viewtag::kActivity);
    QVERIFY(child<QPushButton>(&w, "ToMainButton")->isVisible());
    QCOMPARE(child<QLabel>(&w, "ViewCaption")->text().toStdString(), f.text("menu.Activity1"));
    auto* stat = child<app::TCatStat>(&w, "TCatStat");
    QVERIFY(stat->isVisible());

    // Sessions added while the view shows: the tree rebuilds and counts them.
    core::Category* root = doc.systems()[0]->root();
    core::Category* leaf = root->children().back(); // the first row below the root
    std::vector<core::Category*> categories;
    for (const core::CatSys* system : doc.systems()) {
        categories.push_back(system->root());
    }
    if (core::Category* user = doc.currentUser()) {
        categories[static_cast<std::size_t>(doc.usersTreeIndex())] = user;
    }
    categories[0] = leaf;
    const auto add = [&](int day, int h1, int m1, int h2, int m2) {
        core::Period* s = doc.newSession(core::encodeDateTime({2024, 3, day, h1, m1, 0, 0}), categories);
        s->setStopRaw(core::encodeDateTime({2024, 3, day, h2, m2, 0, 0}));
        doc.addSession(s);
    };
    // One hour on Saturday the 9th, two on Sunday the 10th, 2:45 on Monday the 11th and 0:20 on
    // Wednesday the 13th: five day buckets from the 9th to the 13th.
    add(9, 10, 0, 11, 0);  // Saturday
    add(10, 10, 0, 12, 0); // Sunday
    add(11, 9, 0, 11, 45); // Monday
    add(13, 8, 0, 8, 20);  // Wednesday
    QCOMPARE(stat->activity().count(), 5);
    // last − 2 is the 11th, whose 2:45 is shown as "3".
    QCOMPARE(core::activityHoursText(stat->activity().amount(leaf, stat->activity().last - 2)), std::string("3"));

    QCoreApplication::processEvents();
    QVERIFY(child<QWidget>(&w, "StripHeading")->isVisible());
    save(w, QStringLiteral("view-activity-days.png"));

    // Switches to weeks shown as blocks. The 9th falls in the week of the 3rd; the 10th, 11th and
    // 13th fall in the week of the 10th, which gives two buckets and a two-row header of 16 pixels
    // each.
    child<QComboBox>(&w, "ActivityBucket")->setCurrentIndex(1);
    child<QComboBox>(&w, "ActivityDisplay")->setCurrentIndex(1);
    QCOMPARE(stat->bucketLength(), core::ActivityBucket::Weeks);
    QVERIFY(stat->blocks());
    QCOMPARE(stat->activity().count(), 2);
    QCOMPARE(stat->header()->height(), 2 * 16);
    // The strip is scrolled to its newest bucket.
    QCOMPARE(stat->horizontalScrollBar()->value(), stat->horizontalScrollBar()->maximum());

    // Both weeks are blocks in the leaf's row; the root's row is selected, so the leaf's shows the text colour.
    stat->select(0);
    const int row = stat->rows().rowOf(leaf->gid());
    QVERIFY(row > 0);
    QCoreApplication::processEvents();
    const QImage picture = stat->viewport()->grab().toImage();
    const auto [stripLeft, stripWidth] = stat->stripSpan();
    QVERIFY(stripWidth >= 2 * app::TCatStat::kCellWidth);
    const int y = stat->rowTop(row) + stat->rowHeight() / 2;
    const QColor ink = stat->palette().color(QPalette::Active, QPalette::Text);
    // x of the first bucket within the visible strip. The test expects ink at 10 and 30 pixels
    // from it and none at 50.
    const int firstCell = (stat->activity().first - stat->firstVisibleBucket()) * app::TCatStat::kCellWidth;
    QCOMPARE(picture.pixelColor(stripLeft + firstCell + 10, y), ink);
    QCOMPARE(picture.pixelColor(stripLeft + firstCell + 30, y), ink);
    QVERIFY(picture.pixelColor(stripLeft + firstCell + 50, y) != ink); // past the last week
    save(w, QStringLiteral("view-activity.png"));

    const std::string csvPath = f.path("activity.csv");
    // Queues the export's file name and a No for the question that follows the export.
    f.prompter.fileNames.push_back(csvPath);
    f.prompter.answers.push_back(core::Prompter::Answer::No);
    QTest::mouseClick(child<QPushButton>(&w, "ActivityExport"), Qt::LeftButton);
    QFile file(QString::fromStdString(csvPath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string written = file.readAll().toStdString();
    QCOMPARE(written, stat->csv());
    const core::DateTimeFormatter& dates = w.formatter();
    const auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    // Each cell is quoted: an empty corner cell, then the start dates of the two weeks, the 3rd
    // and the 10th, with CRLF line ends.
    const std::string heading = quoted("") + "," + quoted(dates.shortDate(core::encodeDate(2024, 3, 3))) + "," +
                                quoted(dates.shortDate(core::encodeDate(2024, 3, 10))) + "\r\n";
    QCOMPARE(written.substr(0, heading.size()), heading);
    // The leaf: one hour in the first week, 5:05 in the second.
    const std::string leafLine = quoted(leaf->name()) + "," + quoted("1") + "," + quoted("5") + "\r\n";
    QVERIFY2(written.find("\r\n" + leafLine) != std::string::npos, written.c_str());
    QVERIFY(f.prompter.wasAsked(f.text("file.csvExport.message")));
}

HORVIK_TEST_MAIN(new ActivityViewTest)
#include "ActivityViewTest.moc"
