/*
 * Gathers ways to tell that the user is away on a Linux desktop and hands them, in a fixed order,
 * to core::ChosenAwaySource. DBusIdleSource asks a D-Bus method for idle milliseconds on each
 * look, with a short timeout. DesktopAwayWatch keeps three flags: screensaver active, session
 * locked and system asleep. It reads their starting values by blocking queries in its constructor,
 * then updates them from D-Bus signals through its slots. makeDesktopAwaySource decides which
 * candidates exist from the buses that are connected and whether Qt runs on X11.
 */
#include "platform/DesktopAway.h"

#include "core/shell/ChosenAwaySource.h"
#include "platform/X11IdleSource.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>

#include <unistd.h>

namespace horvik::platform {

namespace {

// A look each second must not hang the window on a service that does not reply.
constexpr int kIdleTimeoutMs = 250;
// A longer budget for the one-time queries made while setting up, which happen once rather than
// every second.
constexpr int kSetupTimeoutMs = 1000;

const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments, int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // A desktop without the service must not have it started for us.
    message.setAutoStartService(false);
    // Blocks without running the event loop until a reply, an error or the timeout; callers treat
    // anything but a reply with arguments as no answer.
    return bus.call(message, QDBus::Block, timeoutMs);
}

// This login session's object in logind, or empty when the program runs outside one.
QString loginSessionPath(const QDBusConnection& system) {
    // Empty when logind answered with an error or gave no object path.
    const auto pathOf = [](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return QString();
        }
        return qvariant_cast<QDBusObjectPath>(reply.arguments().front()).path();
    };
    // Looks up the session by this process's id first, and falls back to logind's "auto" session
    // when that finds none.
    QString path = pathOf(call(system, kLogind, kLogindPath, kLogindManager, QStringLiteral("GetSessionByPID"),
                               {static_cast<quint32>(::getpid())}, kSetupTimeoutMs));
    if (path.isEmpty()) {
        path = pathOf(call(system, kLogind, kLogindPath, kLogindManager, QStringLiteral("GetSession"),
                           {QStringLiteral("auto")}, kSetupTimeoutMs));
    }
    return path;
}

// A yes or no the service answered: a method's boolean, or a property's value as Properties.Get wraps it.
bool answeredYes(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    const QVariant value = reply.arguments().front();
    // Properties.Get wraps the value in a variant while a plain method returns the bare boolean;
    // both are accepted. An error reply counts as no, so an absent service reads as not active.
    return value.canConvert<QDBusVariant>() ? qvariant_cast<QDBusVariant>(value).variant().toBool() : value.toBool();
}

} // namespace

DBusIdleSource::DBusIdleSource(QDBusConnection bus, QString service, QString path, QString interface, QString method)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path)), m_interface(std::move(interface)),
      m_method(std::move(method)) {}

// None when the bus is down, the call fails or times out, or the first argument is not a number.
std::optional<double> DBusIdleSource::idleSeconds() {
    if (!m_bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage reply = call(m_bus, m_service, m_path, m_interface, m_method, {}, kIdleTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong ms = reply.arguments().front().toULongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    // Example: a reply of 90500 ms gives 90.5 seconds.
    return static_cast<double>(ms) / 1000.0;
}

DesktopAwayWatch::DesktopAwayWatch(QDBusConnection session, QDBusConnection system) {
    // The screensaver's signal is taken from any sender on its path: the service name may belong to a helper.
    for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
        // The signal subscriptions are made before the GetActive queries below, so a change after
        // a query still reaches the slot.
        session.connect({}, path, kScreenSaverInterface, QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
    }
    session.connect({}, QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                    QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    // A screen locked before the program started signals nothing until it is unlocked: ask how things stand.
    if (session.isConnected()) {
        const struct {
            const char* service;
            const char* path;
        } savers[] = {{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                      {"org.freedesktop.ScreenSaver", "/ScreenSaver"},
                      {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"}};
        for (const auto& saver : savers) {
            // Any saver that reports active sets the flag; once it is set, the short-circuit skips
            // the remaining calls.
            m_screenSaver = m_screenSaver || answeredYes(call(session, QString::fromLatin1(saver.service),
                                                              QString::fromLatin1(saver.path),
                                                              QString::fromLatin1(saver.service),
                                                              QStringLiteral("GetActive"), {}, kSetupTimeoutMs));
        }
    }
    // Without the system bus there is no sleep or lock tracking, only the screensaver state.
    if (!system.isConnected()) {
        return;
    }
    system.connect(kLogind, kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"), this,
                   SLOT(prepareForSleep(bool)));
    const QString sessionPath = loginSessionPath(system);
    if (!sessionPath.isEmpty()) {
        const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
        system.connect(kLogind, sessionPath, sessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLocked()));
        system.connect(kLogind, sessionPath, sessionInterface, QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
        // LockedHint gives the lock state at start, for a session locked before the Lock signal
        // could be seen.
        m_locked = answeredYes(call(system, kLogind, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {sessionInterface, QStringLiteral("LockedHint")},
                                    kSetupTimeoutMs));
    }
}

void DesktopAwayWatch::screenSaverActiveChanged(bool active) {
    m_screenSaver = active;
}

void DesktopAwayWatch::sessionLocked() {
    m_locked = true;
}

void DesktopAwayWatch::sessionUnlocked() {
    m_locked = false;
}

// `start` is true as the system goes to sleep and false when it resumes.
void DesktopAwayWatch::prepareForSleep(bool start) {
    m_asleep = start;
}

// Candidates go in this order: the X11 source, Mutter's idle monitor, the freedesktop
// screensaver's idle time, then the signal watch. Each appears only when its bus or display is
// there.
std::unique_ptr<core::AwaySource> makeDesktopAwaySource(QDBusConnection session, QDBusConnection system, bool x11) {
    std::vector<std::unique_ptr<core::AwaySource>> candidates;
    if (x11) {
        candidates.push_back(X11IdleSource::make());
    }
    if (session.isConnected()) {
        candidates.push_back(std::make_unique<DBusIdleSource>(session, QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                              QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                                                              QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                              QStringLiteral("GetIdletime")));
        candidates.push_back(std::make_unique<DBusIdleSource>(
            session, kScreenSaverInterface, QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaverInterface,
            QStringLiteral("GetSessionIdleTime")));
    }
    if (session.isConnected() || system.isConnected()) {
        // The watch is added when either bus is connected, since each bus feeds only some of its
        // flags.
        candidates.push_back(std::make_unique<DesktopAwayWatch>(session, system));
    }
    return std::make_unique<core::ChosenAwaySource>(std::move(candidates));
}

std::unique_ptr<core::AwaySource> makeDesktopAwaySource() {
    // Qt's platform name is "xcb" on X11; on any other platform the X11 source is not tried.
    return makeDesktopAwaySource(QDBusConnection::sessionBus(), QDBusConnection::systemBus(),
                                 QGuiApplication::platformName() == QStringLiteral("xcb"));
}

} // namespace horvik::platform
