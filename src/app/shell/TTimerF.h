#pragma once

#include <QPoint>
#include <QWidget>

class QFrame;
class QLabel;
class QMenu;

namespace horvik::app {

/// The timer window: a small borderless window above every other that shows how long the running session has
/// run. It has no taskbar button and no owner, so it stays where it is while the main window is minimised or in
/// the notification area. Dragging it anywhere moves it; its context menu is the notification-area menu.
class TTimerF : public QWidget {
    Q_OBJECT
public:
    TTimerF();

    /// Sets the text; the window widens to fit it but never shrinks, so it does not jump as the digits change.
    void setTime(const QString& text);
    QString time() const;
    void setContextMenu(QMenu* menu) { m_menu = menu; }
    /// The hint over the time: the program's title with the running session.
    void setHint(const QString& text);
    /// Puts it above windows that were raised since (some desktops lower tool windows on focus changes).
    void keepOnTop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QFrame* m_panel;
    QLabel* m_timeL;
    QMenu* m_menu = nullptr;
    QPoint m_dragOrigin; // where the button went down, relative to the window
};

} // namespace horvik::app
