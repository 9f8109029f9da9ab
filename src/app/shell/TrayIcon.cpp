/*
 * Puts a QSystemTrayIcon behind the TrayIcon interface: each override forwards to the Qt icon, and
 * only a click or double-click reaches the interface's activated signal.
 */
#include "app/shell/TrayIcon.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace horvik::app {

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject* parent) : TrayIcon(parent), m_icon(this) {
        QIcon icon = QApplication::windowIcon();
        // Without an application icon the tray would show an empty icon, so the style's computer
        // icon is used instead.
        if (icon.isNull()) {
            icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        }
        m_icon.setIcon(icon);
        connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Context-menu and middle-button activations are dropped, so opening the menu does not
            // also count as activating the icon.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                Q_EMIT activated();
            }
        });
    }

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setVisible(bool visible) override { m_icon.setVisible(visible); }
    bool isVisible() const override { return m_icon.isVisible(); }
    void setToolTip(const QString& text) override { m_icon.setToolTip(text); }
    void setContextMenu(QMenu* menu) override { m_icon.setContextMenu(menu); }
    void showMessage(const QString& title, const QString& text, int msecs) override {
        m_icon.showMessage(title, text, QSystemTrayIcon::Information, msecs);
    }

private:
    QSystemTrayIcon m_icon;
};

} // namespace

TrayIcon* makeSystemTrayIcon(QObject* parent) {
    // The returned icon belongs to parent through the QObject tree.
    return new SystemTrayIcon(parent);
}

} // namespace horvik::app
