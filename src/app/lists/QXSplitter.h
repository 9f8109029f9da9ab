#pragma once

#include "core/lists/SplitterGeometry.h"
#include "core/model/DocView.h"

#include <QPointer>
#include <QWidget>

class QRubberBand;

namespace horvik::app {

/// A thin bar between two side-by-side panels, dragged sideways. It keeps no reference to the panels: at every
/// move of a drag it finds its neighbours among its parent's children by their edges, and after a finished drag
/// the one before it grows by the distance and the one after shrinks by it. Each neighbour keeps at least 20
/// pixels unless it already had less. The layout records the new sizes when `notifier()` signals.
/// In a parent with a layout, a neighbour of fixed width takes its new width and one that stretches takes what
/// is left; without a layout the neighbours and the splitter are placed directly.
class QXSplitter : public QWidget {
    Q_OBJECT
public:
    explicit QXSplitter(QWidget* parent = nullptr);

    core::doc& notifier() { return m_notifier; }
    bool dragging() const { return m_dragging; }
    int offset() const { return m_offset; }
    int leastSize() const { return m_least; }

protected:
    QXSplitter(Qt::Orientation orientation, int least, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool horizontal() const { return m_orientation == Qt::Horizontal; }
    core::Span span(const QWidget* w) const;
    /// Gives a neighbour a new extent along the drag axis.
    void setExtent(QWidget* w, int pos, int size);
    void showFeedback(int offset);

    Qt::Orientation m_orientation;
    int m_least;
    core::doc m_notifier;
    bool m_dragging = false;
    int m_offset = 0;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
    QRubberBand* m_feedback = nullptr;
};

/// The bar between the upper and the lower content area, dragged up and down; each neighbour keeps at least 30
/// pixels. Paints nothing: the parent's background shows.
class QXSplitterVert : public QXSplitter {
    Q_OBJECT
public:
    explicit QXSplitterVert(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace horvik::app
