/*
 * Scrolling list that paints its own rows. m_state holds the top row, the selection and the row
 * height, and the vertical scroll bar only mirrors m_state.topIndex. syncScrollBar writes into the
 * bar with m_syncing set, so scrollContentsBy ignores the changes it causes. Each paint fills an
 * off-screen pixmap row by row through virtual hooks such as count, paintRow, textColour and
 * afterRows, then copies it to the viewport. Keys, the wheel and clicks all change the selection
 * or scroll through select, ensureVisible and syncScrollBar.
 */
#include "app/lists/ListCtrl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace horvik::app {

namespace {
// The scroll bar's page buttons move five rows, whatever the page holds.
constexpr int kScrollPageRows = 5;
} // namespace

ListCtrl::ListCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    setFont(f);
    // Converts the point size to pixels. For example, 10 pt at 96 dpi gives lround(10 × 96 / 72) =
    // 13 pixels, which listRowHeight turns into the row height.
    const int fontPixels = static_cast<int>(std::lround(f.pointSizeF() * logicalDpiY() / 72.0));
    m_state.rowHeight = core::listRowHeight(fontPixels);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // paintEvent covers the whole viewport each time, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    // Page clicks on the bar are caught here, so pageAction can change how far they move.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ListCtrl::pageAction);
}

int ListCtrl::visibleRows() const {
    return m_state.visibleRows(viewport()->height());
}

int ListCtrl::pageRows() const {
    // Based on the widget's height, not the viewport's. For example, 200 pixels with rows of 18
    // gives 11 rows.
    return m_state.rowHeight > 0 ? height() / m_state.rowHeight : 0;
}

void ListCtrl::syncScrollBar() {
    const int n = count();
    const int visible = visibleRows();
    // topIndex is clamped before the bar gets its range, so setValue never falls outside it.
    m_state.topIndex = m_state.clampToScrollRange(m_state.topIndex, n, visible);
    // Changing the range or value can call scrollContentsBy, which must not copy the bar back into
    // topIndex halfway through this update.
    m_syncing = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, m_state.maxTop(n, visible));
    bar->setPageStep(std::max(visible, 1));
    bar->setValue(m_state.topIndex);
    m_syncing = false;
}

void ListCtrl::pageAction(int action) {
    QScrollBar* bar = verticalScrollBar();
    if (action == QAbstractSlider::SliderPageStepAdd) {
        // Inside actionTriggered, setting the slider position replaces the move Qt was about to
        // apply. For example, from 10, a page down goes to 15 whatever pageStep is.
        bar->setSliderPosition(bar->value() + kScrollPageRows);
    } else if (action == QAbstractSlider::SliderPageStepSub) {
        bar->setSliderPosition(bar->value() - kScrollPageRows);
    }
}

void ListCtrl::scrollContentsBy(int dx, int dy) {
    if (m_syncing) {
        return;
    }
    if (dy != 0) {
        // The new top row comes from the bar's value; the size of dy itself is not used.
        m_state.topIndex = verticalScrollBar()->value();
        viewport()->update();
    }
    if (dx != 0) {
        scrolledHorizontally();
    }
}

void ListCtrl::ensureVisible(int row) {
    // ensureVisible reports whether it moved topIndex, and the bar is resynced only then.
    if (m_state.ensureVisible(row, count(), visibleRows())) {
        syncScrollBar();
        viewport()->update();
    }
}

void ListCtrl::select(int row) {
    // The row is not clamped here; selectChecked is the path that clamps and asks
    // mayChangeSelection.
    m_state.selectedIndex = row;
    ensureVisible(row);
    selectionChanged();
}

void ListCtrl::selectChecked(int row) {
    row = core::clampRow(row, count());
    if (row != m_state.selectedIndex && mayChangeSelection()) {
        select(row);
    }
}

void ListCtrl::refresh() {
    const int n = count();
    const int visible = visibleRows();
    // topIndex is clamped here only while the scroll bar is managed; syncScrollBar then applies
    // its own scroll-range clamp in both modes.
    if (m_state.scrollBarManaged) {
        m_state.clampTop(n, visible);
    }
    syncScrollBar();
    ensureVisible(m_state.selectedIndex);
    viewport()->update();
}

void ListCtrl::hideScrollBar() {
    m_state.scrollBarManaged = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    syncScrollBar();
}

void ListCtrl::showScrollBar() {
    m_state.scrollBarManaged = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // refresh already calls syncScrollBar, and the bar is synced once more after it.
    refresh();
    syncScrollBar();
}

void ListCtrl::selectionChanged() {
    viewport()->update();
}

bool ListCtrl::mayChangeSelection() {
    return true;
}

void ListCtrl::focusGained() {
    viewport()->update();
}

void ListCtrl::focusLost() {
    viewport()->update();
}

void ListCtrl::bufferCreated(QPainter&) {}

void ListCtrl::paintRow(QPainter&, int, int) {}

bool ListCtrl::beginPaint(QPainter&) {
    return true;
}

void ListCtrl::afterRows(QPainter&, int) {}

QColor ListCtrl::textColour(int row, int) const {
    return palette().color(QPalette::Active, row == m_state.selectedIndex ? QPalette::HighlightedText : QPalette::Text);
}

QColor ListCtrl::backgroundColour(int row, int) const {
    return palette().color(QPalette::Active, row == m_state.selectedIndex ? QPalette::Highlight : QPalette::Base);
}

bool ListCtrl::separatorBelow(int) const {
    return true;
}

void ListCtrl::columnsChanged() {}

void ListCtrl::scrolledHorizontally() {
    viewport()->update();
}

void ListCtrl::rowsPressed(QMouseEvent*, bool, int) {}

void ListCtrl::drawFocusRect(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen(painter.pen().color());
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.setPen(pen);
    // Shrunk by one pixel, so the 1-pixel pen stays inside the rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void ListCtrl::paintEvent(QPaintEvent*) {
    const QSize client = viewport()->size();
    // The pixmap is at least 5 × 5, so a viewport of zero size still gets a usable buffer.
    const QSize size = client.expandedTo(QSize(5, 5));
    const qreal ratio = devicePixelRatioF();
    const bool first = m_buffer.isNull();
    // Sized in device pixels. The buffer is remade when the viewport size or the device pixel
    // ratio changes.
    if (first || m_buffer.size() != size * ratio) {
        m_buffer = QPixmap(size * ratio);
        m_buffer.setDevicePixelRatio(ratio);
    }
    {
        QPainter p(&m_buffer);
        p.setFont(font());
        if (first) {
            // Runs only for the very first buffer, not when the buffer is remade later.
            bufferCreated(p);
        }
        const QColor window = palette().color(QPalette::Active, QPalette::Base);
        const QColor windowText = palette().color(QPalette::Active, QPalette::Text);
        p.setPen(windowText);
        // When beginPaint returns false, no row is painted, and the buffer's earlier content is
        // copied to the screen.
        if (beginPaint(p)) {
            const int n = count();
            const int h = client.height();
            const int w = client.width();
            const int rh = m_state.rowHeight;
            const int end = m_state.paintEnd(h, n);
            int y = 0;
            for (int row = std::max(m_state.topIndex, 0); row < end; ++row) {
                // rowHasSeparator() reads this flag while paintRow runs, so it must be reset for
                // each row.
                m_rowHasSeparator = false;
                const int visibleRow = row - m_state.topIndex;
                const bool separated = m_separators && separatorBelow(row);
                if (m_colourRows) {
                    p.setPen(textColour(row, visibleRow));
                    const QColor back = backgroundColour(row, visibleRow);
                    if (separated) {
                        // The separator takes the row's last pixel. For example, with rh = 18 the
                        // background fills 17 pixels and the black line falls at y + 17.
                        p.fillRect(0, y, w, rh - 1, back);
                        p.fillRect(0, y + rh - 1, w, 1, Qt::black);
                        m_rowHasSeparator = true;
                    } else {
                        p.fillRect(0, y, w, rh, back);
                    }
                } else if (separated) {
                    p.fillRect(0, y + rh - 1, w, 1, Qt::black);
                    m_rowHasSeparator = true;
                }
                // paintRow always starts with no brush, which the ColListCtrl cell painters rely
                // on.
                p.setBrush(Qt::NoBrush);
                paintRow(p, row, y);
                if (row == m_state.selectedIndex && hasFocus() && m_focusRow) {
                    drawFocusRect(p, QRect(0, y, w - 1, rh));
                }
                y += rh;
            }
            m_rowHasSeparator = false;
            if (y < h) {
                // Clears the space below the last row with the base colour.
                p.fillRect(0, y, w, h - y, window);
            }
            afterRows(p, y);
            // Without separators, a gray line closes the list under the last row.
            if (!m_separators) {
                p.setPen(Qt::gray);
                p.drawLine(0, y, w - 1, y);
            }
        }
    }
    QPainter screen(viewport());
    screen.drawPixmap(0, 0, m_buffer);
}

void ListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void ListCtrl::wheelEvent(QWheelEvent* event) {
    // The event is accepted even when the list does not move, so the wheel never scrolls a parent.
    if (m_state.wheel(event->angleDelta().y(), count(), visibleRows())) {
        syncScrollBar();
        viewport()->update();
    }
    event->accept();
}

void ListCtrl::keyPressEvent(QKeyEvent* event) {
    std::optional<core::ListKey> key;
    switch (event->key()) {
    case Qt::Key_Home:
        key = core::ListKey::Home;
        break;
    case Qt::Key_End:
        key = core::ListKey::End;
        break;
    case Qt::Key_PageUp:
        key = core::ListKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = core::ListKey::PageDown;
        break;
    case Qt::Key_Up:
        key = core::ListKey::Up;
        break;
    case Qt::Key_Down:
        key = core::ListKey::Down;
        break;
    default:
        // Not scrolling keys: left to the parent (QAbstractScrollArea would scroll by them).
        QWidget::keyPressEvent(event);
        return;
    }
    // When keyTarget gives no target, the selection stays, but the key is still accepted.
    if (const auto target = m_state.keyTarget(*key, count(), pageRows())) {
        select(*target);
    }
    event->accept();
}

void ListCtrl::pressed(QMouseEvent* event, bool doubleClick) {
    // Taken before any new selection, so rowsPressed receives what was selected before the click.
    const int previous = m_state.selectedIndex;
    const int row = rowAt(event->position().toPoint().y());
    // A click outside the rows (row < 0), or on the row already selected, leaves the selection
    // unchanged.
    if (row >= 0 && row != m_state.selectedIndex) {
        select(row);
    }
    if (!hasFocus()) {
        // Focus is taken after the selection changes, and the viewport is repainted for the
        // focus-dependent colours.
        setFocus(Qt::MouseFocusReason);
        viewport()->update();
    }
    rowsPressed(event, doubleClick, previous);
}

void ListCtrl::mousePressEvent(QMouseEvent* event) {
    pressed(event, false);
    event->accept();
}

void ListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed(event, true);
    event->accept();
}

void ListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    focusGained();
}

void ListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    focusLost();
}

} // namespace horvik::app
