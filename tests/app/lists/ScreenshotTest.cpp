// Pictures of the controls for people to look at (not compared pixel by pixel), and timings of painting a
// large tree and a list of a million rows, printed to the test output.
#include "TreeFixture.h"

#include "app/lists/ColListCtrl.h"
#include "app/lists/GridCtrl.h"
#include "app/lists/TCatSysDialog.h"
#include "core/shell/TimeRecording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

using namespace horvik;
using namespace horvik::test;
using core::TreeMode;

namespace {

// Creates the picture directory on every call, which does nothing when it exists, and returns the
// file path inside it.
QString shotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    return QStringLiteral(HORVIK_SCREENSHOT_DIR "/") + name;
}

bool save(QWidget& widget, const QString& name) {
    // repaint paints at once, so the grab below sees the widget's current state rather than a
    // pending update.
    widget.repaint();
    const QString path = shotPath(name);
    // True only when the picture was written and the file is not empty.
    return widget.grab().save(path) && QFileInfo(path).size() > 0;
}

// A list whose rows hold no data: the count comes from the constructor and each cell's text is
// computed from the row index, so a million rows cost no memory.
class SessionsList : public app::ColListCtrl {
public:
    explicit SessionsList(int rows) : m_rows(rows) {}
    int count() const override { return m_rows; }
    void setupColumns() override {
        addColumn(QStringLiteral("Start"), 6);
        addColumn(QStringLiteral("Category"), 10);
        addColumn(QStringLiteral("Length"), 3);
    }

protected:
    void paintCell(QPainter& p, int row, int column, int left, int y, int right) override {
        // The cell is inset by the margin on both sides and spans one row height, less the last
        // pixel.
        const QRect cell(QPoint(left + margin(), y), QPoint(right - margin(), y + rowHeight() - 1));
        QString text;
        switch (column) {
        case 0:
            text = QStringLiteral("2024-03-%1 %2:%3")
                       .arg(1 + row % 28, 2, 10, QLatin1Char('0'))
                       .arg(8 + row % 10, 2, 10, QLatin1Char('0'))
                       .arg(row * 7 % 60, 2, 10, QLatin1Char('0'));
            break;
        case 1:
            text = QStringLiteral("Work \\ Project %1").arg(QChar('A' + row % 26));
            break;
        default:
            text = QStringLiteral("%1:%2").arg(row % 9).arg(row * 13 % 60, 2, 10, QLatin1Char('0'));
            break;
        }
        p.drawText(cell, Qt::AlignVCenter | (column == 2 ? Qt::AlignRight : Qt::AlignLeft), text);
    }
    // A separator follows every fifth row: rows 4, 9, 14 and so on.
    bool separatorBelow(int row) const override { return row % 5 == 4; }

private:
    int m_rows;
};

// A fixed grid of eight task rows and a column for each weekday, its texts computed from row and
// column: row 1, column 2 shows 3:10.
class Timesheet : public app::GridCtrl {
public:
    int count() const override { return 8; }
    void setupColumns() override {
        addColumn(QStringLiteral("Task"), 8);
        for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
            addColumn(QString::fromLatin1(day), 3);
        }
    }

protected:
    void paintCell(QPainter& p, int row, int column, int left, int y, int right) override {
        const QRect cell(QPoint(left + margin(), y), QPoint(right - margin(), y + rowHeight() - 1));
        p.drawText(cell, Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight),
                   column == 0 ? QStringLiteral("Task %1").arg(row + 1)
                               : QStringLiteral("%1:%2").arg((row + column) % 5).arg(column * 5, 2, 10, QChar('0')));
    }
};

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeAndListPictures();
    void largeTreeAndMillionRowTimings();
};

void ScreenshotTest::treeAndListPictures() {
    TreeWorld w;
    // Expanding Work and Project A shows their children in the pictures.
    w.expanded.insert(w.work->gid());
    w.expanded.insert(w.projectA->gid());
    w.doc.setRelatedFile(w.beta, "/tmp/plan.txt");
    w.doc.addItem(w.doc.newItem({w.gamma, w.call}));
    w.doc.addItem(w.doc.newItem({w.projectB, w.call}));
    w.doc.addItem(w.doc.newItem({w.projectB, w.call}));
    // One finished session and one running session give the session display something to show.
    core::Period* done = w.doc.newSession(w.clock.now() - 0.2, {w.design, w.customerX});
    done->setStopRaw(w.clock.now() - 0.1);
    w.doc.addSession(done);
    core::startSession(w.doc, w.clock.now() - 0.05, {w.projectB, w.customerX});
    w.doc.fullCalc();
    w.doc.addChild(w.projects->root(), "A category whose name is too long for the column");
    w.doc.notify();

    TreeHost admin(w, TreeMode::AdminTree, w.projects, QSize(280, 260));
    admin.tree->select(admin.tree->rows().rowOf(w.design->gid()));
    QVERIFY(save(admin.panel, QStringLiteral("tree-admin.png")));
    admin.tree->setDisplayMode(2);
    QVERIFY(save(admin.panel, QStringLiteral("tree-sessions.png")));

    // At 36 pixels wide the record tree is expected to switch to its narrow form.
    TreeHost narrow(w, TreeMode::RecordTree, w.projects, QSize(36, 260));
    narrow.tree->reveal(w.projectB);
    QVERIFY(narrow.tree->narrow());
    QVERIFY(save(narrow.panel, QStringLiteral("tree-narrow.png")));

    auto* list = new SessionsList(200);
    app::ListPanel listPanel(list, true, nullptr);
    listPanel.resize(420, 240);
    listPanel.show();
    QCoreApplication::processEvents();
    // Selecting row 7 here, and row 2 and column 3 in the grid below, puts a highlighted row and
    // cell in the pictures.
    list->select(7);
    QVERIFY(save(listPanel, QStringLiteral("list-sessions.png")));

    auto* grid = new Timesheet;
    app::ListPanel gridPanel(grid, true, nullptr);
    gridPanel.resize(480, 180);
    gridPanel.show();
    QCoreApplication::processEvents();
    grid->select(2);
    grid->setCurrentColumn(3);
    QVERIFY(save(gridPanel, QStringLiteral("grid-timesheet.png")));

    app::TCatSysDialog dialog;
    bool saved = false;
    // The category dialog is not run normally: runDialog lays it out, saves its picture and
    // cancels it.
    dialog.runDialog = [&](QDialog& d) {
        d.resize(300, 360);
        d.show();
        QCoreApplication::processEvents();
        saved = save(d, QStringLiteral("dialog-choose-category.png"));
        return int(QDialog::Rejected);
    };
    app::chooseCategory(dialog, w.context, w.design,
                        QStringLiteral("Choose the category the session is to be filed under."),
                        QStringLiteral("Move session"));
    QVERIFY(saved);
}

void ScreenshotTest::largeTreeAndMillionRowTimings() {
    TreeWorld w;
    // 5,000 categories: 50 groups of 99 below the root, everything expanded.
    std::vector<core::Category*> groups;
    // Each group is expanded so its 99 children are rows too: 50 × (1 + 99) = 5,000 rows plus the
    // tree's own.
    for (int g = 0; g < 50; ++g) {
        core::Category* group = w.doc.addChild(w.calls->root(), "Group " + std::to_string(g));
        groups.push_back(group);
        w.expanded.insert(group->gid());
        for (int c = 0; c < 99; ++c) {
            w.doc.addChild(group, "Category " + std::to_string(g) + "." + std::to_string(c));
        }
    }
    TreeHost h(w, TreeMode::AdminTree, w.calls, QSize(300, 600));
    QVERIFY(h.tree->count() > 5000);
    QElapsedTimer timer;
    timer.start();
    const int rebuilds = 20;
    // The time of 20 notify calls is measured and averaged.
    for (int i = 0; i < rebuilds; ++i) {
        w.doc.notify();
    }
    // Nanoseconds over the count, divided by 1e6, give milliseconds per step: 40,000,000 ns over
    // 20 is 2 ms.
    const double rebuildMs = double(timer.nsecsElapsed()) / rebuilds / 1e6;
    const int frames = 100;
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        // Scrolling by 50 each frame and repainting at once times one visible page per frame.
        h.tree->verticalScrollBar()->setValue(i * 50);
        h.tree->viewport()->repaint();
    }
    const double treePaintMs = double(timer.nsecsElapsed()) / frames / 1e6;
    qInfo("Tree of %d rows: rebuild %.2f ms, scroll and paint %.3f ms per frame", h.tree->count(), rebuildMs,
          treePaintMs);

    const int million = 1000000;
    auto* list = new SessionsList(million);
    app::ListPanel listPanel(list, true, nullptr);
    listPanel.resize(420, 600);
    listPanel.show();
    QCoreApplication::processEvents();
    timer.restart();
    for (int i = 0; i < frames; ++i) {
        // Steps of 9973 move through the list; the last frame sets the scroll bar to 99 × 9973 =
        // 987,327.
        list->verticalScrollBar()->setValue(i * 9973);
        list->viewport()->repaint();
    }
    const double listPaintMs = double(timer.nsecsElapsed()) / frames / 1e6;
    timer.restart();
    // End has to reach the last of the million rows in one step, which the selected index 999,999
    // confirms.
    QTest::keyClick(list, Qt::Key_End);
    const double endMs = double(timer.nsecsElapsed()) / 1e6;
    qInfo("List of %d rows: scroll and paint %.3f ms per frame, End key %.3f ms", million, listPaintMs, endMs);
    QCOMPARE(list->selectedIndex(), million - 1);
}

HORVIK_TEST_MAIN(new ScreenshotTest)
#include "ScreenshotTest.moc"
