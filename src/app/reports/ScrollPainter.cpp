/*
 * Pairs a canvas with a horizontal scroll bar so an owner can draw a window onto a surface wider
 * than the screen. The canvas passes each paint and mouse move to the owner's onPaint and
 * onMouseMove callbacks. The owner sets the virtual width and offset, and updateScrollBar keeps
 * the offset in range and the bar in step with both. When the user drags the bar, the offset
 * follows through valueChanged and the canvas repaints.
 */
#include "app/reports/ScrollPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace horvik::app {

namespace {

class Canvas : public QWidget {
public:
    explicit Canvas(ScrollPainter* owner) : QWidget(owner), m_owner(owner) {
        // Qt does not clear the canvas before painting, so onPaint must fill every pixel or old
        // contents stay visible.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Mouse moves arrive without a button held, which the owner's read-out needs.
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_owner->onPaint) {
            m_owner->onPaint(painter, size());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_owner->onMouseMove) {
            m_owner->onMouseMove(event->position().toPoint());
        }
    }

private:
    ScrollPainter* m_owner;
};

} // namespace

ScrollPainter::ScrollPainter(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_canvas = new Canvas(this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("scrollBar"));
    m_bar->setSingleStep(20);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_bar);
    // Only the user's own bar moves reach here, because updateScrollBar blocks the bar's signals
    // while it sets the value itself.
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != m_offset) {
            m_offset = value;
            m_canvas->update();
        }
    });
}

QSize ScrollPainter::canvasSize() const {
    return m_canvas->size();
}

void ScrollPainter::setVirtualWidth(int width) {
    m_virtualWidth = std::max(0, width);
    updateScrollBar();
}

void ScrollPainter::setOffset(int offset) {
    // For example, with a virtual width of 1000 and a canvas 300 wide the offset stays within
    // 0..700, so scrollToEnd's 1000 becomes 700.
    m_offset = std::clamp(offset, 0, std::max(0, m_virtualWidth - m_canvas->width()));
    updateScrollBar();
    m_canvas->update();
}

void ScrollPainter::updateScrollBar() {
    const int maximum = std::max(0, m_virtualWidth - m_canvas->width());
    // Clamping again is needed because a wider canvas or a smaller virtual width can lower the
    // maximum below the current offset.
    m_offset = std::clamp(m_offset, 0, maximum);
    // The blocker stops setRange and setValue from emitting valueChanged into the lambda while
    // m_offset is already correct.
    const QSignalBlocker block(m_bar);
    m_bar->setRange(0, maximum);
    m_bar->setPageStep(std::max(1, m_canvas->width()));
    m_bar->setValue(m_offset);
}

void ScrollPainter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new canvas width changes both the maximum offset and the page step.
    updateScrollBar();
}

} // namespace horvik::app
