#pragma once

#include <QWidget>

#include <functional>

class QScrollBar;

namespace horvik::app {

/// A canvas with a horizontal scroll bar onto a wider virtual surface. The owner paints the visible window of
/// it (the offset says where it starts) and hears the mouse; the canvas never erases its background itself.
class ScrollPainter : public QWidget {
    Q_OBJECT
public:
    explicit ScrollPainter(QWidget* parent = nullptr);

    int virtualWidth() const { return m_virtualWidth; }
    void setVirtualWidth(int width);
    int offset() const { return m_offset; }
    /// Moves the window, kept within [0, virtual width - canvas width].
    void setOffset(int offset);
    void scrollBy(int pixels) { setOffset(m_offset + pixels); }
    void scrollToEnd() { setOffset(m_virtualWidth); }
    /// The width and height of the painted area (without the scroll bar).
    QSize canvasSize() const;
    QWidget* canvas() const { return m_canvas; }

    std::function<void(QPainter&, QSize)> onPaint;
    std::function<void(QPoint)> onMouseMove;

private:
    void updateScrollBar();
    void resizeEvent(QResizeEvent* event) override;

    QWidget* m_canvas;
    QScrollBar* m_bar;
    int m_virtualWidth = 0;
    int m_offset = 0;
};

} // namespace horvik::app
