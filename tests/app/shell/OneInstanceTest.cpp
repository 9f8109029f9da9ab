// One copy per settings folder, with two real processes: a second start hands over to the first and ends.
#include "TestMain.h"

#include "app/shell/OneInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using horvik::app::OneInstance;

namespace {

// Used both to poll until a copy answers on its socket and to wait for the second copy to end.
constexpr int kStartTimeout = 60000; // a sanitizer build starts slowly

// True when a local server of that name accepts a connection within 200 ms; the socket is
// disconnected right away, so polling it leaves no connection open.
bool answers(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool connected = socket.waitForConnected(200);
    socket.disconnectFromServer();
    return connected;
}

// Sends the show request as a second start does; the reply the running copy gives.
QByteArray askToShow(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000)) {
        return {};
    }
    socket.write("show\n");
    socket.waitForBytesWritten(2000);
    // Waits until a whole line has arrived, or until 5 s pass with no data; readLine then returns
    // whatever came, possibly empty, so a missing reply fails the comparison instead of hanging.
    while (!socket.canReadLine() && socket.waitForReadyRead(5000)) {
    }
    return socket.readLine();
}

// Runs the program with its data and config folders moved under the given folder and with an
// offscreen display, so each start in a test has its own settings folder and needs no screen.
class Program {
public:
    explicit Program(const QString& dataHome) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(QStringLiteral(HORVIK_PROGRAM));
        // The settings folder the test expects under XDG_DATA_HOME; instanceName passes it to
        // OneInstance, so the test polls the same socket name the program uses.
        m_settings = dataHome + QStringLiteral("/Horvik/");
    }
    // Kills a copy that is still running, so a failed check leaves no process behind.
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess& process() { return m_process; }
    QString instanceName() const { return OneInstance::instanceName(m_settings); }

private:
    QProcess m_process;
    QString m_settings;
};

} // namespace

class OneInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartOnTheSameFolderHandsOverAndEnds();
    void namesFitASocketPath();
};

void OneInstanceTest::aSecondStartOnTheSameFolderHandsOverAndEnds() {
    QTemporaryDir dir;
    Program first(dir.path() + QStringLiteral("/data"));
    first.process().start();
    QVERIFY(first.process().waitForStarted());
    // The second copy is started only once the first serves its socket, so there is a running copy
    // for it to find.
    QTRY_VERIFY_WITH_TIMEOUT(answers(first.instanceName()), kStartTimeout);

    Program second(dir.path() + QStringLiteral("/data"));
    second.process().start();
    // Both copies use the same data folder, so the second must end by itself with a normal exit
    // and code 0, while the first keeps running.
    QVERIFY(second.process().waitForFinished(kStartTimeout));
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);
    QCOMPARE(first.process().state(), QProcess::Running);
    // After the handover, the first copy still serves its socket and answers a show request.
    QCOMPARE(askToShow(first.instanceName()), QByteArray("shown\n"));

    // A copy with its own settings folder (a portable copy, another user) runs beside it.
    Program other(dir.path() + QStringLiteral("/other"));
    other.process().start();
    QTRY_VERIFY_WITH_TIMEOUT(answers(other.instanceName()), kStartTimeout);
    QCOMPARE(other.process().state(), QProcess::Running);
    QCOMPARE(first.process().state(), QProcess::Running);
}

void OneInstanceTest::namesFitASocketPath() {
    // A short folder path is kept readable in the name, with its slashes turned into dots.
    QCOMPARE(OneInstance::instanceName(QStringLiteral("/home/anna/.local/share/Horvik/")),
             QStringLiteral("HorvikOI..home.anna..local.share.Horvik."));
    // A folder path of more than 300 characters must still give a name under 60 characters,
    // because Unix socket paths are limited to about a hundred bytes. The name must also be the
    // same each time for the same folder and must differ for another folder.
    const QString deep = QStringLiteral("/mnt/") + QString(300, QLatin1Char('x')) + QStringLiteral("/");
    const QString name = OneInstance::instanceName(deep);
    QVERIFY(name.startsWith(QStringLiteral("HorvikOI.")));
    QVERIFY(name.size() < 60);
    QCOMPARE(OneInstance::instanceName(deep), name);
    QVERIFY(OneInstance::instanceName(deep + QStringLiteral("y/")) != name);
}

HORVIK_TEST_MAIN(new OneInstanceTest)
#include "OneInstanceTest.moc"
