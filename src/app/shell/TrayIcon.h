#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace horvik::app {

/// The notification-area icon as the window drives it. The desktop's icon in the program; a test puts in its
/// own, which also stands in on a platform without a notification area.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Whether the desktop has a notification area; without one the window minimises as usual.
    virtual bool available() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setContextMenu(QMenu* menu) = 0;
    /// A balloon with the information icon, withdrawn by the desktop after `msecs`.
    virtual void showMessage(const QString& title, const QString& text, int msecs) = 0;

Q_SIGNALS:
    /// The icon was clicked or double-clicked (not its menu).
    void activated();
};

/// The desktop's notification-area icon, with the program's icon.
TrayIcon* makeSystemTrayIcon(QObject* parent);

} // namespace horvik::app
