// The splitters: neighbours found by their edges, least sizes, clicks that are no drags, the notifier, and
// panels held by a layout.
#include "TestMain.h"

#include "app/lists/QXSplitter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRubberBand>

using namespace horvik;
using namespace horvik::app;

namespace {

// Counts the change notifications the splitter's notifier sends; each finished drag should send
// one.
struct CountingView : core::view {
    int changes = 0;
    void subjectChanged(core::doc*) override { ++changes; }
};

// Gives the event a global position mapped from target and delivers it synchronously.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

/// Presses on the splitter, moves to `to` (splitter coordinates) and releases.
void dragSplitter(QWidget* splitter, QPoint to) {
    // Press at (2,2), a move to the midpoint, a move to `to`, release. For to = (-500,50) the
    // midpoint is (-249,26).
    mouse(splitter, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseMove, (QPoint(2, 2) + to) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(splitter, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

/// left | splitter | right, placed by hand (no layout) in a 400 x 100 parent.
struct Row {
    // Children of parent, placed by hand. With the default width: left 0–100, splitter 100–105,
    // right 105–400 (width 295).
    QWidget parent;
    QWidget* left = new QWidget(&parent);
    QXSplitter* splitter = new QXSplitter(&parent);
    QWidget* right = new QWidget(&parent);
    CountingView recorder;
    // The right panel fills what remains: 395 − leftWidth, e.g. 295 for 100.
    explicit Row(int leftWidth = 100) {
        parent.resize(400, 100);
        left->setGeometry(0, 0, leftWidth, 100);
        splitter->setGeometry(leftWidth, 0, 5, 100);
        right->setGeometry(leftWidth + 5, 0, 395 - leftWidth, 100);
        splitter->notifier().registerView(&recorder);
        parent.show();
    }
    // Runs before the members are destroyed, so the recorder is unregistered while both it and the
    // splitter still exist.
    ~Row() { splitter->notifier().unregisterView(&recorder); }
};

} // namespace

class SplitterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dragMovesTheBoundaryAndSignalsOnce();
    void neighboursKeepTheirLeastSize();
    void narrowNeighbourOnlyGrows();
    void clickWithoutMoveChangesNothing();
    void withoutANeighbourNothingMoves();
    void verticalSplitterKeepsThirtyPixels();
    void panelsInALayoutFollowTheDrag();
    void paintsShadowAndHighlightEdges();
};

void SplitterTest::dragMovesTheBoundaryAndSignalsOnce() {
    Row r;
    QCOMPARE(r.splitter->width(), 5);
    QCOMPARE(r.splitter->cursor().shape(), Qt::SplitHCursor);
    // Pressed at x 2 and moved to x −28, a change of −30. The rubber band shows the new boundary
    // at 70 while the panels keep their sizes.
    mouse(r.splitter, QEvent::MouseButtonPress, QPoint(2, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(r.splitter, QEvent::MouseMove, QPoint(-28, 50), Qt::NoButton, Qt::LeftButton);
    QVERIFY(r.splitter->dragging());
    // Feedback only while dragging: the panels keep their sizes until the button is released.
    QCOMPARE(r.left->width(), 100);
    auto* feedback = r.parent.findChild<QRubberBand*>();
    QVERIFY(feedback != nullptr && feedback->isVisible());
    QCOMPARE(feedback->x(), 70);
    mouse(r.splitter, QEvent::MouseButtonRelease, QPoint(-28, 50), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!r.splitter->dragging());
    QVERIFY(!feedback->isVisible());
    // On release left shrinks to 70, the splitter moves to 70 and right starts at 75 with width
    // 325. The sum stays 395 and one notification is sent.
    QCOMPARE(r.left->width(), 70);
    QCOMPARE(r.splitter->x(), 70);
    QCOMPARE(r.right->x(), 75);
    QCOMPARE(r.right->width(), 325);
    QCOMPARE(r.left->width() + r.right->width(), 395);
    QCOMPARE(r.recorder.changes, 1);
}

void SplitterTest::neighboursKeepTheirLeastSize() {
    Row r;
    // Dragging far left stops with left at 20. Dragging far right stops with right at 20, so left
    // is 400 − 5 − 20 = 375. Each drag notifies once.
    dragSplitter(r.splitter, QPoint(-500, 50));
    QCOMPARE(r.left->width(), 20);
    QCOMPARE(r.left->width() + r.right->width(), 395);
    dragSplitter(r.splitter, QPoint(800, 50));
    QCOMPARE(r.right->width(), 20);
    QCOMPARE(r.left->width(), 375);
    QCOMPARE(r.recorder.changes, 2);
}

void SplitterTest::narrowNeighbourOnlyGrows() {
    // Left starts at 10, below the 20 limit, so shrinking leaves it at 10. A drag from 2 to 32
    // (+30) widens it to 40.
    Row r(10);
    dragSplitter(r.splitter, QPoint(-50, 50));
    QCOMPARE(r.left->width(), 10);
    dragSplitter(r.splitter, QPoint(32, 50));
    QCOMPARE(r.left->width(), 40);
}

void SplitterTest::clickWithoutMoveChangesNothing() {
    Row r;
    // Press and release at the same point is no drag. A move with no button held and a release
    // after it are none either, so nothing changes and nothing is notified.
    mouse(r.splitter, QEvent::MouseButtonPress, QPoint(2, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(r.splitter, QEvent::MouseButtonRelease, QPoint(2, 50), Qt::LeftButton, Qt::NoButton);
    // Moving without the button is no drag either.
    mouse(r.splitter, QEvent::MouseMove, QPoint(-40, 50), Qt::NoButton, Qt::NoButton);
    mouse(r.splitter, QEvent::MouseButtonRelease, QPoint(-40, 50), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(r.left->width(), 100);
    QCOMPARE(r.right->width(), 295);
    QCOMPARE(r.recorder.changes, 0);
}

void SplitterTest::withoutANeighbourNothingMoves() {
    Row r;
    // Right now starts at 120, leaving a gap from 105. No panel touches the splitter's right edge,
    // so no drag starts.
    r.right->move(120, 0); // a gap after the splitter
    dragSplitter(r.splitter, QPoint(-40, 50));
    QVERIFY(!r.splitter->dragging());
    QCOMPARE(r.left->width(), 100);
    QCOMPARE(r.splitter->x(), 100);
    QCOMPARE(r.recorder.changes, 0);
    // A hidden panel with the right edge does not count either.
    r.right->setGeometry(105, 0, 295, 100);
    r.right->hide();
    dragSplitter(r.splitter, QPoint(-40, 50));
    QCOMPARE(r.left->width(), 100);
    QCOMPARE(r.recorder.changes, 0);
}

void SplitterTest::verticalSplitterKeepsThirtyPixels() {
    // Vertical layout: upper 0–100, splitter 100–105, lower 105–300.
    QWidget parent;
    parent.resize(100, 300);
    auto* upper = new QWidget(&parent);
    auto* splitter = new QXSplitterVert(&parent);
    auto* lower = new QWidget(&parent);
    upper->setGeometry(0, 0, 100, 100);
    splitter->setGeometry(0, 100, 100, 5);
    lower->setGeometry(0, 105, 100, 195);
    parent.show();
    QCOMPARE(splitter->height(), 5);
    QCOMPARE(splitter->cursor().shape(), Qt::SplitVCursor);
    QCOMPARE(splitter->leastSize(), 30);
    // Dragging to y −400 stops with upper at 30, so lower starts at 35 and the two heights still
    // sum to 295.
    dragSplitter(splitter, QPoint(50, -400));
    QCOMPARE(upper->height(), 30);
    QCOMPARE(lower->y(), 35);
    QCOMPARE(upper->height() + lower->height(), 295);
    // From press y 2 to y 62 is +60, so upper grows from 30 to 90.
    dragSplitter(splitter, QPoint(50, 62));
    QCOMPARE(upper->height(), 90);
}

void SplitterTest::panelsInALayoutFollowTheDrag() {
    // Margins and spacing of zero leave 400 − 120 − 5 = 275 for rest.
    QWidget parent;
    auto* layout = new QHBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* left = new QWidget;
    left->setFixedWidth(120);
    auto* splitter = new QXSplitter;
    auto* rest = new QWidget;
    layout->addWidget(left);
    layout->addWidget(splitter);
    layout->addWidget(rest, 1);
    parent.resize(400, 100);
    parent.show();
    QCoreApplication::processEvents();
    QCOMPARE(rest->width(), 275);
    // +50 from the press at x 2: left becomes 170 and rest 225. The layout keeps the new width
    // even though left was fixed at 120.
    dragSplitter(splitter, QPoint(52, 50));
    QCOMPARE(left->width(), 170);
    QCOMPARE(splitter->x(), 170);
    QCOMPARE(rest->width(), 225);
}

// The splitter is 5 pixels wide: column 0 is painted with the dark colour and column 4 with the
// light one.
void SplitterTest::paintsShadowAndHighlightEdges() {
    Row r;
    const QImage image = r.splitter->grab().toImage();
    QCOMPARE(image.pixel(0, 50), r.splitter->palette().color(QPalette::Dark).rgb());
    QCOMPARE(image.pixel(4, 50), r.splitter->palette().color(QPalette::Light).rgb());
}

HORVIK_TEST_MAIN(new SplitterTest)
#include "SplitterTest.moc"
