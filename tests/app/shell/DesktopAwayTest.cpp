// The desktop's away sources against a private message bus: fake idle monitor, screensaver and logind services
// answer and signal as the real ones do, so what is read off the bus and which source is chosen are tested
// without a desktop.
#include "TestMain.h"

#include "core/shell/ChosenAwaySource.h"
#include "platform/DesktopAway.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace horvik;

namespace {

// GNOME's idle monitor: idle time in milliseconds.
class FakeIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    std::atomic<quint64> idleMs = 0;
public Q_SLOTS:
    quint64 GetIdletime() { return idleMs; }
};

// logind's manager: names this process's login session.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public Q_SLOTS:
    QDBusObjectPath GetSessionByPID(quint32) {
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31"));
    }
};

// A login session whose screen was locked before the program started.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    bool lockedHint() const { return true; }
};

// A screensaver already running.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public Q_SLOTS:
    bool GetActive() { return true; }
};

const QString kConfig = QStringLiteral(R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");

} // namespace

class DesktopAwayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void idleTimeComesFromTheFirstServiceOnTheBus();
    void screensaverLockAndSleepSignalsMakeTheUserAway();
    void aLockOrScreensaverFromBeforeTheStartCountsAtOnce();

private:
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& args);
    QDBusConnection client() const { return QDBusConnection(QStringLiteral("client")); }
    QDBusConnection services() const { return QDBusConnection(QStringLiteral("services")); }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QThread m_fakes; // the fake services answer there: the sources wait for replies on the main thread
};

// Runs once before the test functions: if dbus-daemon is not on the PATH, QSKIP here skips every
// test function in this class rather than failing them.
void DesktopAwayTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        QSKIP("dbus-daemon is not installed");
    }
    QVERIFY(m_dir.isValid());
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The template's %1 becomes the temporary directory, so the daemon's socket is created there.
    // The file must be written and closed before the daemon starts, because the daemon reads it
    // through --config-file.
    file.write(kConfig.arg(m_dir.path()).toUtf8());
    file.close();
    // --nofork keeps the daemon as this QProcess's own child, so terminate() in cleanupTestCase
    // reaches it. --print-address makes the daemon write its bus address as the first line of its
    // output.
    m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                            QStringLiteral("--config-file=") + config});
    QVERIFY(m_daemon.waitForStarted());
    // Polls, within QTRY's timeout, until a whole line of output has arrived, so readLine never
    // returns a partial address.
    QTRY_VERIFY(m_daemon.canReadLine());
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // Both named connections go to the same private bus: "client" for the code under test and
    // "services" for the fakes. Replies and signals between them therefore pass through the daemon
    // as they would between separate programs.
    QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("client")).isConnected());
    QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("services")).isConnected());
    // Started only once the bus is reachable; each test function moves its fakes into this thread
    // before registering them.
    m_fakes.start();
}

void DesktopAwayTest::cleanupTestCase() {
    // The fakes' thread is stopped and joined first; only then are both connections closed and the
    // daemon ended.
    m_fakes.quit();
    m_fakes.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("services"));
    // Terminated only if the daemon is still running; waitForFinished then waits for it to exit,
    // so no daemon outlives the test run.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
}

void DesktopAwayTest::emitSignal(const QString& path, const QString& interface, const QString& name,
                                 const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
    message.setArguments(args);
    // A failed QVERIFY here returns only from this helper, not from the calling test, but the
    // failure is still recorded. Delivery is asynchronous, which is why callers check the outcome
    // with QTRY_VERIFY.
    QVERIFY(services().send(message));
}

void DesktopAwayTest::idleTimeComesFromTheFirstServiceOnTheBus() {
    // Nothing on the bus yet, and no X server: no idle time.
    auto none = platform::makeDesktopAwaySource(client(), client(), false);
    // With no idle service on the bus and the X fallback turned off by the last argument, the
    // source has nothing to ask, so it reports no idle time instead of zero.
    QCOMPARE(none->idleSeconds(), std::nullopt);

    // Deleted in its thread once it has left the bus.
    auto* monitor = new FakeIdleMonitor;
    monitor->moveToThread(&m_fakes);
    // qScopeGuard runs on every exit from this function, including the early return of a failed
    // QVERIFY, so the next test function never finds this object path still registered.
    const auto done = qScopeGuard([monitor] {
        QDBusConnection(QStringLiteral("services"))
            .unregisterObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
        monitor->deleteLater();
    });
    // The fake answers in milliseconds; 61500 ms must come back as 61.5 seconds, which shows the
    // fraction of a second is kept rather than cut off.
    monitor->idleMs = 61500;
    QVERIFY(services().registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), monitor,
                                      QDBusConnection::ExportAllSlots));
    // The object is registered before the well-known name, so the name never points at a
    // connection that lacks the object.
    QVERIFY(services().registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    auto source = platform::makeDesktopAwaySource(client(), client(), false);
    QCOMPARE(source->idleSeconds(), std::optional<double>(61.5));
    // The value changes without re-registering anything, and the next call already returns 0.0:
    // idleSeconds asks the bus on every call instead of keeping the first answer.
    monitor->idleMs = 0;
    QCOMPARE(source->idleSeconds(), std::optional<double>(0.0));
    // The monitor leaves the bus: nothing else tells idle time here.
    QVERIFY(services().unregisterService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    QCOMPARE(source->idleSeconds(), std::nullopt);
}

void DesktopAwayTest::screensaverLockAndSleepSignalsMakeTheUserAway() {
    auto* logind = new FakeLogind;
    logind->moveToThread(&m_fakes);
    const auto done = qScopeGuard([logind] {
        QDBusConnection(QStringLiteral("services")).unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        logind->deleteLater();
    });
    QVERIFY(
        services().registerObject(QStringLiteral("/org/freedesktop/login1"), logind, QDBusConnection::ExportAllSlots));
    // The login manager fake only answers GetSessionByPID with session _31, which lets the watch
    // tell its own session's signals apart from another session's. No session object and no
    // screensaver service are exported here.
    QVERIFY(services().registerService(QStringLiteral("org.freedesktop.login1")));
    // Built after the fakes are on the bus, so the lookups the watch makes when it is constructed
    // can reach them.
    platform::DesktopAwayWatch watch(client(), client());
    QVERIFY(!watch.away());

    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    // ActiveChanged(true) makes the user away and ActiveChanged(false) brings them back; QTRY
    // waits because each signal is delivered through the daemon.
    emitSignal(QStringLiteral("/org/freedesktop/ScreenSaver"), saver, QStringLiteral("ActiveChanged"), {true});
    QTRY_VERIFY(watch.away());
    emitSignal(QStringLiteral("/org/freedesktop/ScreenSaver"), saver, QStringLiteral("ActiveChanged"), {false});
    QTRY_VERIFY(!watch.away());

    const QString session = QStringLiteral("/org/freedesktop/login1/session/_31");
    const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
    // Lock and Unlock are sent on _31, the path GetSessionByPID returned, so they count as this
    // session's lock and unlock.
    emitSignal(session, sessionInterface, QStringLiteral("Lock"), {});
    QTRY_VERIFY(watch.away());
    emitSignal(session, sessionInterface, QStringLiteral("Unlock"), {});
    QTRY_VERIFY(!watch.away());
    // Another login session's lock is not ours: once the sleep that follows it is over, the user is back.
    emitSignal(QStringLiteral("/org/freedesktop/login1/session/_32"), sessionInterface, QStringLiteral("Lock"), {});
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    // PrepareForSleep(true) makes the user away on its own. PrepareForSleep(false) then brings
    // them back, which shows that the ignored Lock on session _32 left no away state behind.
    emitSignal(QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {true});
    QTRY_VERIFY(watch.away());
    emitSignal(QStringLiteral("/org/freedesktop/login1"), manager, QStringLiteral("PrepareForSleep"), {false});
    QTRY_VERIFY(!watch.away());
    // Only the name is released here; the qScopeGuard unregisters the object and deletes the fake
    // when the function returns.
    services().unregisterService(QStringLiteral("org.freedesktop.login1"));
}

void DesktopAwayTest::aLockOrScreensaverFromBeforeTheStartCountsAtOnce() {
    auto* logind = new FakeLogind;
    auto* lockedSession = new FakeSession;
    for (QObject* fake : std::initializer_list<QObject*>{logind, lockedSession}) {
        fake->moveToThread(&m_fakes);
    }
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");
    // Captures by value, so the guard holds its own copies of both pointers and of the path and
    // stays valid until the end of the function.
    const auto done = qScopeGuard([=] {
        QDBusConnection(QStringLiteral("services")).unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection(QStringLiteral("services")).unregisterObject(sessionPath);
        logind->deleteLater();
        lockedSession->deleteLater();
    });
    QVERIFY(
        services().registerObject(QStringLiteral("/org/freedesktop/login1"), logind, QDBusConnection::ExportAllSlots));
    // Exported with ExportAllProperties rather than slots, because the session is read only for
    // its LockedHint property, which is always true here.
    QVERIFY(services().registerObject(sessionPath, lockedSession, QDBusConnection::ExportAllProperties));
    QVERIFY(services().registerService(QStringLiteral("org.freedesktop.login1")));
    {
        platform::DesktopAwayWatch watch(client(), client());
        // Away immediately, before any signal has been sent: the watch read the session's
        // LockedHint when it was constructed.
        QVERIFY(watch.away());
        // A later Unlock on the same session overrides the locked state read at the start.
        emitSignal(sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"), {});
        QTRY_VERIFY(!watch.away());
    }
    services().unregisterService(QStringLiteral("org.freedesktop.login1"));

    auto* saver = new FakeScreenSaver;
    saver->moveToThread(&m_fakes);
    const auto gone = qScopeGuard([saver] {
        QDBusConnection(QStringLiteral("services")).unregisterObject(QStringLiteral("/ScreenSaver"));
        saver->deleteLater();
    });
    QVERIFY(services().registerObject(QStringLiteral("/ScreenSaver"), saver, QDBusConnection::ExportAllSlots));
    QVERIFY(services().registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    platform::DesktopAwayWatch watch(client(), client());
    // With no logind left on the bus, only the screensaver's GetActive, which always answers true,
    // can make the user away here.
    QVERIFY(watch.away());
    services().unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

HORVIK_TEST_MAIN(new DesktopAwayTest)
#include "DesktopAwayTest.moc"
