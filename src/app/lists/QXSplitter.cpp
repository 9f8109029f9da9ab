/*
 * Implements a bar that resizes the two sibling widgets on either side of it. Every mouse move
 * with the left button held rescans the parent's visible children and lets core::findNeighbours
 * pick the two around the bar. It then clamps the pointer with core::dragRange and
 * core::dragOffset and shows a rubber-band line at the clamped offset. Only the release applies
 * that offset, to the neighbours and, without a layout, to the bar itself; it then signals the
 * notifier. The vertical subclass changes only the orientation, the least size and the painting.
 */
#include "app/lists/QXSplitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace horvik::app {

namespace {
// The bar's fixed width, or height for the vertical bar, in pixels. It is also the size passed to
// the drag range.
constexpr int kThickness = 5;
} // namespace

QXSplitter::QXSplitter(QWidget* parent) : QXSplitter(Qt::Horizontal, 20, parent) {}

QXSplitter::QXSplitter(Qt::Orientation orientation, int least, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_least(least) {
    if (horizontal()) {
        setObjectName(QStringLiteral("QXSplitter"));
        setFixedWidth(kThickness);
        setCursor(Qt::SplitHCursor);
    } else {
        setObjectName(QStringLiteral("QXSplitterVert"));
        setFixedHeight(kThickness);
        setCursor(Qt::SplitVCursor);
    }
}

QXSplitterVert::QXSplitterVert(QWidget* parent) : QXSplitter(Qt::Vertical, 30, parent) {}

core::Span QXSplitter::span(const QWidget* w) const {
    const QRect g = w->geometry();
    // Spans are taken along the drag axis only and in the parent's coordinates, so the bar and its
    // siblings compare directly.
    return horizontal() ? core::Span{g.x(), g.width()} : core::Span{g.y(), g.height()};
}

void QXSplitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // A dark line on the left edge and a light one on the right edge.
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

void QXSplitterVert::paintEvent(QPaintEvent*) {}

void QXSplitter::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps the following move and release events on the bar instead of
    // passing them to the parent.
    event->accept();
}

void QXSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || parentWidget() == nullptr) {
        return;
    }
    std::vector<QWidget*> candidates;
    std::vector<core::Span> spans;
    for (QObject* child : parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Only the visible siblings take part; hidden ones keep stale places.
        if (w == nullptr || w == this || w == m_feedback || w->isWindow() || !w->isVisibleTo(parentWidget())) {
            continue;
        }
        candidates.push_back(w);
        spans.push_back(span(w));
    }
    const core::SplitterNeighbours n = core::findNeighbours(spans, span(this));
    if (!n.found()) {
        return;
    }
    // candidates and spans are filled in the same order, so the indices that findNeighbours
    // returns pick out the matching widgets.
    m_before = candidates[static_cast<std::size_t>(n.before)];
    m_after = candidates[static_cast<std::size_t>(n.after)];
    const int size = horizontal() ? width() : height();
    const core::DragRange range = core::dragRange(size, span(m_before).size, span(m_after).size, m_least);
    // The pointer cannot be held inside the range as on other systems; the bar stops at its ends instead.
    const QPoint p = event->position().toPoint();
    m_offset = core::dragOffset(horizontal() ? p.x() : p.y(), range, size);
    showFeedback(m_offset);
    // The flag is set only once neighbours have been found, so a press and release without such a
    // move changes nothing.
    m_dragging = true;
}

void QXSplitter::showFeedback(int offset) {
    if (m_feedback == nullptr) {
        // Created on the first drag and then reused. It is a child of the parent so that it can be
        // raised over the siblings, which is also why the scan above skips it.
        m_feedback = new QRubberBand(QRubberBand::Line, parentWidget());
    }
    const QRect g = geometry();
    m_feedback->setGeometry(horizontal() ? g.translated(offset, 0) : g.translated(0, offset));
    m_feedback->show();
    m_feedback->raise();
}

void QXSplitter::setExtent(QWidget* w, int pos, int size) {
    // A widget counts as fixed when its minimum and maximum agree. Replacing its fixed size is
    // what makes a layout keep the new extent.
    const bool inLayout = parentWidget()->layout() != nullptr;
    if (horizontal()) {
        if (w->minimumWidth() == w->maximumWidth()) {
            w->setFixedWidth(size);
        }
        if (!inLayout) {
            w->setGeometry(pos, w->y(), size, w->height());
        }
    } else {
        if (w->minimumHeight() == w->maximumHeight()) {
            w->setFixedHeight(size);
        }
        if (!inLayout) {
            w->setGeometry(w->x(), pos, w->width(), size);
        }
    }
}

void QXSplitter::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (m_feedback != nullptr) {
        m_feedback->hide();
    }
    // The drag ends on every release, even when a neighbour has been destroyed in the meantime and
    // its QPointer has turned null.
    const bool dragged = m_dragging;
    m_dragging = false;
    if (!dragged || m_before == nullptr || m_after == nullptr) {
        return;
    }
    const core::Span before = span(m_before);
    const core::Span after = span(m_after);
    const core::Span self = span(this);
    // The offset moves pixels from one neighbour to the other. With an offset of 15, a 200-pixel
    // neighbour before grows to 215, and a 300-pixel neighbour after starts 15 pixels later and
    // shrinks to 285.
    setExtent(m_before, before.pos, before.size + m_offset);
    setExtent(m_after, after.pos + m_offset, after.size - m_offset);
    if (QLayout* layout = parentWidget()->layout()) {
        layout->activate();
    } else if (horizontal()) {
        move(self.pos + m_offset, y());
    } else {
        move(x(), self.pos + m_offset);
    }
    m_offset = 0;
    // The offset is reset before listeners are told, so they see the settled sizes and a zero
    // offset.
    m_notifier.changed();
}

} // namespace horvik::app
