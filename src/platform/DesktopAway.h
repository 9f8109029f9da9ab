#pragma once

#include "core/shell/AwayDetector.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

namespace horvik::platform {

/// Idle time from a D-Bus method that answers in milliseconds: GNOME's idle monitor, or the freedesktop
/// screensaver of KDE and others. None while the service does not answer.
class DBusIdleSource final : public core::AwaySource {
public:
    DBusIdleSource(QDBusConnection bus, QString service, QString path, QString interface, QString method);
    std::optional<double> idleSeconds() override;

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
    QString m_method;
};

/// The desktop's word that the user is away: the screensaver turned on (it locks the screen), logind's lock of
/// this login session, and logind's notice that the machine goes to sleep. Tells no idle time.
class DesktopAwayWatch final : public QObject, public core::AwaySource {
    Q_OBJECT
public:
    /// Listens on the session bus for the screensaver and on the system bus for logind.
    DesktopAwayWatch(QDBusConnection session, QDBusConnection system);

    std::optional<double> idleSeconds() override { return std::nullopt; }
    bool away() override { return m_screenSaver || m_locked || m_asleep; }

private Q_SLOTS:
    void screenSaverActiveChanged(bool active);
    void sessionLocked();
    void sessionUnlocked();
    void prepareForSleep(bool start);

private:
    bool m_screenSaver = false;
    bool m_locked = false;
    bool m_asleep = false;
};

/// Every source this desktop may have, in the order they are preferred: the X server's screensaver extension
/// (on X11 only), GNOME's idle monitor, the freedesktop screensaver, and the lock and sleep watch. The first
/// that answers tells idle time; with none, only the clocks find away time.
std::unique_ptr<core::AwaySource> makeDesktopAwaySource(QDBusConnection session, QDBusConnection system, bool x11);
/// The same on the user's session and system buses, with the X server when the program runs on one.
std::unique_ptr<core::AwaySource> makeDesktopAwaySource();

} // namespace horvik::platform
