// The list family: scrolling, keys, wheel, the scroll bar's page, column fitting and dragging, hints, the
// grid's current cell, and painting that touches only the visible rows.
#include "TestMain.h"

#include "app/lists/ColListCtrl.h"
#include "app/lists/GridCtrl.h"
#include "app/lists/ListPanel.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>

#include <set>
#include <vector>

using namespace horvik::app;

namespace {

/// Rows "row N", counting what it is asked to paint; column 1 of every row has a hint.
class NumberList : public ColListCtrl {
public:
    explicit NumberList(int rows) : m_rows(rows) { setObjectName(QStringLiteral("numbers")); }

    // The list asks for count whenever it needs the number of rows, so m_rows is the only source
    // of row data.
    int count() const override { return m_rows; }
    void setCount(int rows) {
        m_rows = rows;
        // refresh makes the list reread count. refreshKeepsTheTopInRangeWhenRowsGo relies on this.
        refresh();
    }
    void setupColumns() override {
        // Weights 4 and 1 split the client width 4:1, as columnsFitTheClientWidth checks.
        addColumn(QStringLiteral("Text"), 4);
        addColumn(QStringLiteral("Number"), 1);
    }

    // painted records each row index asked for, and paintedCells counts every cell painted.
    // Together they show which rows a paint touched.
    std::set<int> painted;
    int paintedCells = 0;
    struct Press {
        int column;
        int row;
        bool doubleClick;
    };
    std::vector<Press> presses;
    // When veto is set, mayChangeSelection refuses. selectChecked consults it, and keyboard moves
    // do not.
    bool veto = false;

protected:
    void paintCell(QPainter& painter, int row, int column, int left, int y, int right) override {
        painted.insert(row);
        ++paintedCells;
        // The text is inset by the list's margin and is one pixel shorter than the row. Column 1
        // shows row × 7, so row 3 shows 21.
        painter.drawText(QRect(QPoint(left + margin(), y), QPoint(right, y + rowHeight() - 1)), Qt::AlignVCenter,
                         column == 0 ? QStringLiteral("row %1").arg(row) : QString::number(row * 7));
    }
    // Only column 1 has a hint, so hints can be told apart from cells without one.
    bool hasHint(int column, int) const override { return column == 1; }
    QString hintText(int column, int row) const override { return QStringLiteral("hint %1/%2").arg(column).arg(row); }
    void cellMouseDown(int column, int row, Qt::MouseButton, Qt::KeyboardModifiers, bool doubleClick, int,
                       int) override {
        presses.push_back({column, row, doubleClick});
    }
    bool mayChangeSelection() override { return !veto; }

private:
    int m_rows;
};

class NumberGrid : public GridCtrl {
public:
    // The grid has 20 rows with three columns of equal weight 2. In a 300-pixel client each column
    // is about a third of the width.
    int count() const override { return 20; }
    void setupColumns() override {
        addColumn(QStringLiteral("A"), 2);
        addColumn(QStringLiteral("B"), 2);
        addColumn(QStringLiteral("C"), 2);
    }
};

/// A list in a panel with a header, sized so that exactly `rows` rows are visible and the client is `width`
/// wide.
struct Hosted {
    NumberList* list;
    ListPanel panel;
    Hosted(int count, int width, int visibleRows)
        : list(new NumberList(count)), panel(list, true, new QLabel(QStringLiteral("Numbers"))) {
        panel.show();
        // A scroll bar appears only when there are more rows than fit, and its width is added so
        // that the client stays at width.
        const int scrollBar = count > visibleRows ? list->verticalScrollBar()->sizeHint().width() : 0;
        panel.resize(width + scrollBar,
                     panel.header()->height() + panel.title()->sizeHint().height() + visibleRows * list->rowHeight());
        // Processing events applies the resize and the layout before the first check.
        QCoreApplication::processEvents();
    }
};

void wheel(QWidget* target, int delta) {
    const QPointF pos(10, 10);
    // The wheel event carries the delta as its vertical angle and is sent straight to the target.
    // A positive delta scrolls towards the top.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class ListCtrlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowHeightFollowsTheTenPointFont();
    void endOnAHundredRowsShowsTheLastPage();
    void keysMoveTheSelectionOnlyWithinTheRows();
    void wheelScrollsAFifthOfANotchPerRow();
    void scrollBarPagesFiveRows();
    void refreshKeepsTheTopInRangeWhenRowsGo();
    void emptyListPaintsOneGrayLine();
    void pressSelectsTakesFocusAndReportsTheCell();
    void selectCheckedAsksForPermission();
    void columnsFitTheClientWidth();
    void narrowSectionKeepsItsWidthWhenThePanelGrows();
    void dividerDragTradesWidthWithTheNextSectionOnly();
    void lastSectionCannotBeDragged();
    void hintBelongsToTheCellUnderThePointer();
    void gridMovesItsCurrentColumnByKeysAndClicks();
    void paintingTouchesOnlyTheVisibleRowsOfAMillion();
};

void ListCtrlTest::rowHeightFollowsTheTenPointFont() {
    NumberList list(0);
    QCOMPARE(list.font().pointSize(), 10);
    // The font's pixel size is points × dpi / 72. At 96 dpi that is 13.33, which rounds to 13.
    // Then 13 × 1.3 + 2 = 18.9, which truncates to 18.
    const int fontPixels = qRound(10.0 * list.logicalDpiY() / 72.0);
    QCOMPARE(list.rowHeight(), int(fontPixels * 1.3 + 2));
    if (list.logicalDpiY() == 96) {
        QCOMPARE(list.rowHeight(), 18);
    }
}

void ListCtrlTest::endOnAHundredRowsShowsTheLastPage() {
    Hosted h(100, 300, 10);
    QCOMPARE(h.list->visibleRows(), 10);
    h.list->setFocus();
    QTest::keyClick(h.list, Qt::Key_End);
    QCOMPARE(h.list->selectedIndex(), 99);
    // The last row sits at the bottom of the page, so the top is 100 − 10 = 90. That is also the
    // scroll bar's maximum.
    QCOMPARE(h.list->topIndex(), 90);
    QCOMPARE(h.list->verticalScrollBar()->value(), 90);
    QCOMPARE(h.list->verticalScrollBar()->maximum(), 90);
    QTest::keyClick(h.list, Qt::Key_Home);
    QCOMPARE(h.list->selectedIndex(), 0);
    QCOMPARE(h.list->topIndex(), 0);
}

void ListCtrlTest::keysMoveTheSelectionOnlyWithinTheRows() {
    Hosted h(30, 300, 10);
    // page is the number of whole rows in the list's height, which is about the 10 visible rows.
    const int page = h.list->height() / h.list->rowHeight();
    QTest::keyClick(h.list, Qt::Key_Down);
    QCOMPARE(h.list->selectedIndex(), 1);
    QTest::keyClick(h.list, Qt::Key_PageDown, Qt::ShiftModifier);
    // Shift+PageDown moves the selection down by page − 1 rows.
    QCOMPARE(h.list->selectedIndex(), 1 + page - 1);
    QTest::keyClick(h.list, Qt::Key_PageDown);
    QTest::keyClick(h.list, Qt::Key_PageDown);
    QTest::keyClick(h.list, Qt::Key_PageDown);
    // Three more pages would pass row 29, so the selection stops on the last row.
    QCOMPARE(h.list->selectedIndex(), 29);
    QTest::keyClick(h.list, Qt::Key_Down);
    QCOMPARE(h.list->selectedIndex(), 29);
    QTest::keyClick(h.list, Qt::Key_PageUp, Qt::ControlModifier);
    // Ctrl+PageUp moves up by page − 1 rows as well.
    QCOMPARE(h.list->selectedIndex(), 29 - page + 1);
    // The page follows the selection up.
    QVERIFY(h.list->topIndex() <= h.list->selectedIndex());
}

void ListCtrlTest::wheelScrollsAFifthOfANotchPerRow() {
    Hosted h(100, 300, 10);
    h.list->verticalScrollBar()->setValue(20);
    QCOMPARE(h.list->topIndex(), 20);
    std::vector<int> tops;
    for (int i = 0; i < 3; ++i) {
        wheel(h.list->viewport(), 40);
        tops.push_back(h.list->topIndex());
    }
    // One row takes 24 units of delta. The first 40 moves 1 row and leaves 16. Then 40 + 16 = 56
    // moves 2 rows and leaves 8. Then 40 + 8 = 48 moves 2 rows and leaves 0.
    QCOMPARE(tops, (std::vector<int>{19, 17, 15}));
    QCOMPARE(h.list->wheelRemainder(), 0);
    QCOMPARE(h.list->verticalScrollBar()->value(), 15);
    wheel(h.list->viewport(), -20);
    QCOMPARE(h.list->topIndex(), 15);
    // A delta of −20 is less than one row, so the top stays put and the 20 is kept as a remainder.
    QCOMPARE(h.list->wheelRemainder(), 20);
    wheel(h.list->viewport(), -100);
    // Adding 100 to the kept 20 gives 120, which is 5 rows, taking the top from 15 to 20.
    QCOMPARE(h.list->topIndex(), 20);
    // The selection does not follow the wheel.
    QCOMPARE(h.list->selectedIndex(), 0);
}

void ListCtrlTest::scrollBarPagesFiveRows() {
    Hosted h(100, 300, 12);
    QScrollBar* bar = h.list->verticalScrollBar();
    // The scroll bar's page step equals the 12 visible rows, but a page action moves the top by
    // only 5 rows.
    QCOMPARE(bar->pageStep(), 12);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(h.list->topIndex(), 5);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(h.list->topIndex(), 6);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(h.list->topIndex(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // From 1, a page up of 5 rows is clamped at 0.
    QCOMPARE(h.list->topIndex(), 0);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The maximum is 100 − 12 = 88.
    QCOMPARE(h.list->topIndex(), 88);
}

void ListCtrlTest::refreshKeepsTheTopInRangeWhenRowsGo() {
    Hosted h(100, 300, 10);
    h.list->select(95);
    // Selecting 95 scrolls until it is the last visible row: 95 − 10 + 1 = 86.
    QCOMPARE(h.list->topIndex(), 86);
    h.list->setCount(50);
    // With 50 rows the maximum becomes 50 − 10 = 40, and the top of 86 is clamped to 40.
    QCOMPARE(h.list->topIndex(), 40);
    QCOMPARE(h.list->verticalScrollBar()->maximum(), 40);
}

void ListCtrlTest::emptyListPaintsOneGrayLine() {
    Hosted h(0, 200, 5);
    QTest::keyClick(h.list, Qt::Key_Home);
    QCOMPARE(h.list->selectedIndex(), 0);
    // Home leaves the index at 0, but with no rows there is no valid selection.
    QVERIFY(!h.list->selectionValid());
    const QImage image = h.list->viewport()->grab().toImage();
    // Only a single gray line is drawn at y 0 for an empty list. The rest stays in the base colour
    // and no cell is painted.
    QCOMPARE(QColor(image.pixel(50, 0)), QColor(Qt::gray));
    const QColor base = h.list->palette().color(QPalette::Active, QPalette::Base);
    QCOMPARE(QColor(image.pixel(50, 1)), base);
    QCOMPARE(QColor(image.pixel(50, image.height() - 1)), base);
    QCOMPARE(h.list->paintedCells, 0);
}

void ListCtrlTest::pressSelectsTakesFocusAndReportsTheCell() {
    Hosted h(100, 200, 10);
    h.panel.activateWindow();
    // A press can only move the focus once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&h.panel));
    h.list->clearFocus();
    QVERIFY(!h.list->hasFocus());
    // y = 3 rows + 2 pixels lands in row 3. x 170 in the 200-pixel client is past the 160-pixel
    // first column, so it falls in column 1.
    const int y = 3 * h.list->rowHeight() + 2;
    QTest::mouseClick(h.list->viewport(), Qt::LeftButton, {}, QPoint(170, y));
    QCOMPARE(h.list->selectedIndex(), 3);
    QVERIFY(h.list->hasFocus());
    QCOMPARE(h.list->previousSelection(), 0);
    QCOMPARE(h.list->presses.size(), size_t(1));
    QCOMPARE(h.list->presses[0].column, 1);
    QCOMPARE(h.list->presses[0].row, 3);
    QVERIFY(!h.list->presses[0].doubleClick);
    QTest::mouseDClick(h.list->viewport(), Qt::LeftButton, {}, QPoint(10, y));
    QVERIFY(h.list->presses.back().doubleClick);
    QCOMPARE(h.list->presses.back().column, 0);
    // The double click lands on row 3 again. The selection before it was 3, so previousSelection
    // now reports 3.
    QCOMPARE(h.list->previousSelection(), 3);
}

void ListCtrlTest::selectCheckedAsksForPermission() {
    Hosted h(10, 200, 10);
    h.list->veto = true;
    h.list->selectChecked(4);
    // The veto stops selectChecked, and the selection stays on 0.
    QCOMPARE(h.list->selectedIndex(), 0);
    // Keys do not ask.
    QTest::keyClick(h.list, Qt::Key_Down);
    QCOMPARE(h.list->selectedIndex(), 1);
    h.list->veto = false;
    h.list->selectChecked(40);
    // Row 40 is past the end, so the selection is clamped to the last row, 9.
    QCOMPARE(h.list->selectedIndex(), 9);
}

void ListCtrlTest::columnsFitTheClientWidth() {
    // Weights 4 and 1 make sections of 20 and 5 pixels, which fill a 200-pixel client as 160 and 40.
    Hosted h(3, 200, 10);
    QCOMPARE(h.list->viewport()->width(), 200);
    QCOMPARE(h.list->columnOrder(), (std::vector<int>{0, 1}));
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{160, 40}));
    QCOMPARE(h.panel.header()->sectionSize(0), 160);
    QCOMPARE(h.panel.header()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Number"));
    QCOMPARE(h.list->columnAt(100), 0);
    // x 160 is exactly on the divider, which belongs to no column.
    QCOMPARE(h.list->columnAt(160), -1);
    QCOMPARE(h.list->columnAt(170), 1);
    QCOMPARE(h.list->columnLeft(1), 160);
    h.panel.resize(400, h.panel.height());
    QCoreApplication::processEvents();
    // At 400 pixels the 4:1 split gives 320 and 80.
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{320, 80}));
}

void ListCtrlTest::narrowSectionKeepsItsWidthWhenThePanelGrows() {
    Hosted h(3, 400, 10);
    // buildHeader takes the column shown in each section and the section widths. Column 0 appears
    // in two sections here.
    h.list->buildHeader({0, 1, 0}, {300, 9, 91});
    h.list->fitColumns();
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{300, 9, 91}));
    h.panel.resize(600, h.panel.height());
    QCoreApplication::processEvents();
    const std::vector<int> widths = h.list->sectionWidths();
    // The 9-pixel section keeps its width, and the other two sections take the extra 200 pixels.
    QCOMPARE(widths[1], 9);
    QCOMPARE(widths[0] + widths[1] + widths[2], 600);
}

void ListCtrlTest::dividerDragTradesWidthWithTheNextSectionOnly() {
    Hosted h(3, 300, 10);
    h.list->buildHeader({0, 1, 1}, {100, 100, 100});
    h.list->fitColumns();
    QHeaderView* header = h.panel.header();
    // A real drag of the first divider 30 pixels to the left.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(100, 8));
    QTest::mouseMove(header->viewport(), QPoint(85, 8));
    QTest::mouseMove(header->viewport(), QPoint(70, 8));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(70, 8));
    // Only the next section gains the 30 pixels the first one lost. The third section keeps its
    // 100.
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{70, 130, 100}));
    // A width past the neighbour's room stops five pixels short of it.
    header->resizeSection(1, 500);
    // Sections 1 and 2 together have 130 + 100 = 230 pixels. Section 2 keeps a minimum of 5, so
    // section 1 gets 225.
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{70, 225, 5}));
    header->resizeSection(0, 1);
    // Section 0 also stops at 5. Its other 65 pixels go to its neighbour: 225 + 65 = 290.
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{5, 290, 5}));
    // A fixed layout takes no drags at all.
    h.list->setFixedLayout(true);
    header->resizeSection(0, 50);
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{5, 290, 5}));
}

void ListCtrlTest::lastSectionCannotBeDragged() {
    Hosted h(3, 200, 10);
    QHeaderView* header = h.panel.header();
    // The last section is Fixed and the others are Interactive, so the last divider cannot be
    // dragged.
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Fixed);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    // Grabbing the last divider does nothing.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(199, 8));
    QTest::mouseMove(header->viewport(), QPoint(150, 8));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(150, 8));
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{160, 40}));
    // Nor does resizing it by any other way.
    header->resizeSection(1, 100);
    QCOMPARE(h.list->sectionWidths(), (std::vector<int>{160, 40}));
}

void ListCtrlTest::hintBelongsToTheCellUnderThePointer() {
    Hosted h(10, 200, 10);
    QWidget* vp = h.list->viewport();
    // The point is in row 2, column 1, so the hint text reads "hint 1/2".
    const QPoint cell(170, 2 * h.list->rowHeight() + 3);
    QHelpEvent onHint(QEvent::ToolTip, cell, vp->mapToGlobal(cell));
    QCoreApplication::sendEvent(vp, &onHint);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("hint 1/2"));
    // Moving to another cell takes it away; a cell without a hint shows none.
    QTest::mouseMove(vp, QPoint(20, cell.y()));
    QTRY_VERIFY(QToolTip::text().isEmpty());
    const QPoint noHint(20, cell.y());
    QHelpEvent offHint(QEvent::ToolTip, noHint, vp->mapToGlobal(noHint));
    QCoreApplication::sendEvent(vp, &offHint);
    // Column 0 has no hint, so the help event is not accepted and no tooltip appears.
    QVERIFY(!offHint.isAccepted());
    QVERIFY(QToolTip::text().isEmpty());
}

void ListCtrlTest::gridMovesItsCurrentColumnByKeysAndClicks() {
    auto* grid = new NumberGrid;
    ListPanel panel(grid, true, nullptr);
    panel.resize(300, 200);
    panel.show();
    QCoreApplication::processEvents();
    QVERIFY(!grid->colourRows());
    QVERIFY(!grid->focusRow());
    QCOMPARE(grid->sectionCount(), 3);
    QTest::keyClick(grid, Qt::Key_Left);
    // Left in the first column stays at 0.
    QCOMPARE(grid->currentColumn(), 0);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    // Three Rights stop at the last of the three columns.
    QCOMPARE(grid->currentColumn(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(150, 3 * grid->rowHeight() + 2));
    // x 150 falls in the middle column. The click also moves the selection to row 3 and records
    // the earlier current column, 2.
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->previousCurrentColumn(), 2);
    QCOMPARE(grid->selectedIndex(), 3);
    // The current cell is painted in the highlight colour, its neighbours are not.
    const QImage image = grid->viewport()->grab().toImage();
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // The current cell is highlighted, and its left neighbour in the same row is not. The grid
    // does not colour whole rows.
    QCOMPARE(QColor(image.pixel(150, 3 * grid->rowHeight() + 1)), highlight);
    QVERIFY(QColor(image.pixel(50, 3 * grid->rowHeight() + 1)) != highlight);
}

void ListCtrlTest::paintingTouchesOnlyTheVisibleRowsOfAMillion() {
    const int million = 1000000;
    Hosted h(million, 300, 30);
    // The scroll bar's maximum is 1,000,000 − 30, so the scroll range follows the row count.
    QCOMPARE(h.list->verticalScrollBar()->maximum(), million - 30);
    h.list->select(500000);
    h.list->painted.clear();
    QElapsedTimer timer;
    timer.start();
    const int frames = 100;
    for (int i = 0; i < frames; ++i) {
        // 100 frames at 7 rows apart take the top from 500,000 to 500,693, with a direct repaint
        // each time.
        h.list->verticalScrollBar()->setValue(500000 + i * 7);
        h.list->viewport()->repaint();
    }
    const double perFrame = double(timer.nsecsElapsed()) / frames / 1e6;
    // The time per frame is only printed, and no check depends on it.
    qInfo("List of %d rows: %.3f ms per scroll and paint of a 30-row page", million, perFrame);
    // Every paint asks only for rows on its page.
    QVERIFY(!h.list->painted.empty());
    QVERIFY(*h.list->painted.begin() >= 500000);
    // The last page starts at row 500,693 and shows 30 rows, plus one partly visible row. So no
    // painted row can reach 500,000 + 99 × 7 + 31.
    QVERIFY(*h.list->painted.rbegin() < 500000 + (frames - 1) * 7 + 31);
    QVERIFY(h.list->painted.size() <= size_t((frames - 1) * 7 + 31));
    QTest::keyClick(h.list, Qt::Key_End);
    QCOMPARE(h.list->selectedIndex(), million - 1);
    // End on a million rows puts the top at 1,000,000 − 30, just as with 100 rows.
    QCOMPARE(h.list->topIndex(), million - 30);
}

HORVIK_TEST_MAIN(new ListCtrlTest)
#include "ListCtrlTest.moc"
