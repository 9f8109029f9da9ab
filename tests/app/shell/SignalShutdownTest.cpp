// The program itself, stopped by SIGTERM as a logout without session management stops it: it ends in order
// and in time, and the next start carries on where it was.
#include "AppFixture.h"

#include "app/shell/AwayWatch.h"
#include "app/shell/OneInstance.h"
#include "core/lang/Format.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/ActiveKMem.h"
#include "core/settings/SettingsDat.h"
#include "core/shell/TrayMenu.h"
#include "core/time/DateTime.h"
#include "core/time/DateTimeFormatter.h"
#include "platform/DurableFile.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <filesystem>

using namespace horvik;
using namespace horvik::test;

namespace {

constexpr int kStartTimeout = 60000; // a sanitizer build starts slowly
constexpr int kStopTimeout = 2000;

// The running copy answers a show request from its event loop, so an answer means it is up and waiting.
bool answersFromItsLoop(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(200)) {
        return false;
    }
    socket.write("show\n");
    socket.waitForBytesWritten(1000);
    while (!socket.canReadLine() && socket.waitForReadyRead(1000)) {
    }
    return socket.readLine() == "shown\n";
}

// A home folder whose settings folder has a copy of an example in which a session was left running: the
// window exited without stopping it. The window is gone before the program starts, or the program would
// hand over to it as the one instance of the folder.
struct LeftRunning {
    QTemporaryDir home;
    std::string settings;
    std::string copy;
    std::int32_t gid = -1;
};

void leaveASessionRunning(LeftRunning& left) {
    left.settings = left.home.path().toStdString() + "/Horvik/";
    QDir().mkpath(QString::fromStdString(left.settings));
    left.copy = left.home.path().toStdString() + "/copy of Translation.ppe";
    AppFixture f;
    f.context.settingsFolder = left.settings;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    QVERIFY(f.close());
    std::filesystem::copy_file(left.settings + "examples/Translation.ppe", left.copy);
    app::TATL& w = f.start({left.copy});
    core::AdvTimerFile& doc = w.document();
    left.gid = core::startCombination(doc, core::recentCombinations(doc).front())->gid();
    child<QAction>(&w, "Exitwithoutstoppingthecurrentsession1")->trigger();
    QVERIFY(!w.isVisible());
}

// The program itself on that copy, offscreen, with the home folder's data and configuration.
void startProgramOn(QProcess& program, const LeftRunning& left) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), left.home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), left.home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(HORVIK_PROGRAM));
    program.setArguments({QString::fromStdString(left.copy)});
    program.start();
}

} // namespace

class SignalShutdownTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sigtermStopsInOrderAndTheSessionRunsOn();
    void afterSigkillTheNextStartOffersTheTimeSinceTheLastSignOfLife();
};

void SignalShutdownTest::sigtermStopsInOrderAndTheSessionRunsOn() {
    LeftRunning left;
    leaveASessionRunning(left);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::string& settings = left.settings;
    const std::string& copy = left.copy;
    const std::int32_t gid = left.gid;
    // The program is to name the file itself.
    core::SettingsDat state;
    core::loadSettingsDat(settings + "settings.dat", state);
    QCOMPARE(state.lastFile, copy);
    state.lastFile.clear();
    QVERIFY(core::saveSettingsDat(settings + "settings.dat", state, platform::durableFileWriter()));

    // The program on that copy, stopped by SIGTERM once it is up.
    QProcess program;
    startProgramOn(program, left);
    QVERIFY(program.waitForStarted());
    const QString name = app::OneInstance::instanceName(QString::fromStdString(settings));
    QTRY_VERIFY_WITH_TIMEOUT(answersFromItsLoop(name), kStartTimeout);

    QElapsedTimer stopping;
    stopping.start();
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    QVERIFY2(program.waitForFinished(kStopTimeout), "ended within 2 s");
    QVERIFY(stopping.elapsed() < kStopTimeout);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    core::SettingsDat after;
    core::loadSettingsDat(settings + "settings.dat", after);
    QCOMPARE(after.lastFile, copy);

    // The next start opens it, with the session still running.
    AppFixture f;
    f.context.settingsFolder = settings;
    app::TATL& again = f.start();
    QCOMPARE(again.currentFile(), copy);
    QVERIFY(again.running());
    QCOMPARE(again.document().currentSession()->gid(), gid);
    QVERIFY(f.prompter.asked.empty());
}

void SignalShutdownTest::afterSigkillTheNextStartOffersTheTimeSinceTheLastSignOfLife() {
    LeftRunning left;
    leaveASessionRunning(left);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::string& settings = left.settings;
    const std::string& copy = left.copy;
    const std::int32_t gid = left.gid;

    // The program carries it on and dies without a word: no shutdown, no last heartbeat.
    QProcess program;
    startProgramOn(program, left);
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(answersFromItsLoop(app::OneInstance::instanceName(QString::fromStdString(settings))),
                             kStartTimeout);
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    QVERIFY(program.waitForFinished(kStopTimeout));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    const auto beats = core::ActiveKMem::readHeartbeats(settings);
    const auto beat = beats.find(copy);
    QVERIFY(beat != beats.end());
    QCOMPARE(beat->second.gid, gid);

    // Started again three hours after that sign of life: the question offers the three hours.
    AppFixture f;
    f.context.settingsFolder = settings;
    f.clock.set(beat->second.at + 3.0 / 24);
    app::TATL& again = f.start({copy});
    QCOMPARE(again.document().currentSession()->gid(), gid);
    QVERIFY(child<QWidget>(&again, "AwayPrompt")->isVisible());
    const core::DateTimeFormatter& format = again.formatter();
    const double from = beat->second.at;
    // Late in the evening the stretch runs past midnight and names the day it began.
    const std::string fromText = core::sameDay(from, f.clock.now())
                                     ? format.shortTime(from)
                                     : format.shortDate(from) + " " + format.shortTime(from);
    QCOMPARE(child<QLabel>(&again, "AwayText")->text().toStdString(),
             core::formatText(f.text("session.away.Text"), {fromText, format.shortTime(f.clock.now()), "3:00"}));
    QCOMPARE(again.away().pending().size(), std::size_t(1));
}

HORVIK_TEST_MAIN(new SignalShutdownTest)
#include "SignalShutdownTest.moc"
