// The main window driven as a user drives it: first start, the start screen, the main view, closing.
#include "AppFixture.h"
#include "TreeFixture.h"

#include "app/shell/HorvikApplication.h"
#include "app/shell/OneInstance.h"
#include "app/shell/ShellOpen.h"
#include "app/shell/ViewFrame.h"
#include "app/views/TMain.h"
#include "app/views/TStartUpF.h"
#include "core/database/Persistence.h"
#include "core/lang/Format.h"
#include "core/lang/Languages.h"
#include "core/model/AdvTimerFile.h"
#include "core/settings/SettingsDat.h"
#include "core/shell/TimeRecording.h"
#include "core/util/Error.h"
#include "platform/DurableFile.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <thread>

using namespace horvik;
using namespace horvik::test;
namespace viewtag = core::viewtag;

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartGeneratesTheExamplesAndShowsTheStartScreen();
    void openingTheExampleBuildsTheMainView();
    void theStartScreenIsShownUntilItIsLeft();
    void aFileGivenAtTheFirstStartOpensInTheMainView();
    void aFileGivenToASecondStartOpensInTheRunningCopy();
    void closingAnUntitledDatabaseWithChangesAsks();
    void cancellingTheSaveAtCloseKeepsTheWindowOpen();
    void closingSavesToTheCurrentFile();
    void closingWithARunningSessionAsks();
    void aCommandLineFileWinsOverTheLastFile();
    void aFileThatCannotBeOpenedAtStartOffersANewDatabase();
    void aStoredPlacementThatNoLongerFitsIsIgnored();
    void fourFailedSynchronisationsGiveOneWarning();
    void aPortableCopyFindsItsLastFileOnTheMovedMedium();
    void exitWithoutStoppingLeavesTheSessionRunning();
    void theEndOfTheDesktopSessionStopsAndSaves();
    void anUncaughtErrorIsShownAfterTheJournalIsPersisted();
    void theDesktopOpensAddressesAsUrlsAndPathsAsFiles();
    void changesSurviveACrashThroughTheJournal();
    void keyboardShortcuts();
};

void MainWindowTest::firstStartGeneratesTheExamplesAndShowsTheStartScreen() {
    AppFixture f;
    app::TATL& w = f.start();
    // A first start opens on the start screen, with the OpenExample button and caption taken from
    // the language texts.
    QCOMPARE(w.currentView(), viewtag::kStartScreen);
    auto* startScreen = child<app::TStartUpF>(&w, "TStartUpF");
    QVERIFY(startScreen->isVisible());
    QCOMPARE(child<QPushButton>(startScreen, "OpenExample")->text().toStdString(), f.text("main.OpenExample"));
    QCOMPARE(w.frame().caption().toStdString(), f.text("views.StartUp"));
    // Three example databases are generated in the settings folder, each over 1000 bytes, and the
    // state records that they exist.
    for (const char* name : {"Air conditioning.ppe", "Plastic.ppe", "Translation.ppe"}) {
        QVERIFY2(std::filesystem::file_size(f.settingsFolder() + "examples/" + name) > 1000, name);
    }
    QVERIFY(w.state().examplesGenerated);
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + f.text("project.DefaultName"));
    QVERIFY2(f.prompter.asked.empty(), "a first start asks nothing");
    // The window carries the launcher's icon at the small size of a title bar and the large one of a switcher.
    const QList<QSize> iconSizes = w.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(256, 256)));
    // Every view has its entry in the View menu.
    for (const char* offered : {"Main1", "Admin1", "TimeRec1", "Manual1", "Calendar1", "Activity1", "Timesheets1",
                                "Stats1", "Todo1", "Session1", "Related1"}) {
        QVERIFY2(w.findChild<QAction*>(QString::fromLatin1(offered)) != nullptr, offered);
    }

    // Another first start on the same day, at another hour, writes the very same files.
    AppFixture other;
    // The second fixture's clock runs five hours ahead. Equal bytes across all three files show
    // the generated examples do not depend on the hour.
    other.clock.advance(5.0 / 24);
    other.start();
    for (const char* name : {"Air conditioning.ppe", "Plastic.ppe", "Translation.ppe"}) {
        QFile a(QString::fromStdString(f.settingsFolder() + "examples/" + name));
        QFile b(QString::fromStdString(other.settingsFolder() + "examples/" + name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), name);
    }
}

void MainWindowTest::openingTheExampleBuildsTheMainView() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    // The example opens in the main view. It becomes the current file, the window title and the
    // first recent file.
    QCOMPARE(w.currentView(), viewtag::kMain);
    const std::string example = f.settingsFolder() + "examples/Air conditioning.ppe";
    QCOMPARE(w.currentFile(), example);
    QCOMPARE(w.windowTitle().toStdString(), "Horvik - " + example);
    QCOMPARE(w.state().recentFiles.front(), example);

    core::AdvTimerFile& doc = w.document();
    // The example data: three systems, more than 300 sessions and seven items.
    QCOMPARE(doc.systemCount(), std::size_t(3));
    QVERIFY(doc.sessions().size() > 300);
    QCOMPARE(doc.items().size(), std::size_t(7));

    auto* mainView = child<app::TMain>(&w, "TMain");
    QVERIFY(mainView->isVisible());
    QCOMPARE(w.frame().caption().toStdString(), f.text("menu.Main1"));
    // Today is Wednesday 13 March: the items due on the 10th (moved to Friday 8th) and today are open and due.
    const QStringList notices = mainView->noticeTexts();
    // Two due notices, each starting with the isdue text. The last ends in "(today).".
    QCOMPARE(notices.size(), 2);
    for (const QString& n : notices) {
        QVERIFY2(n.startsWith(QString::fromStdString(f.text("main.isdue"))), qPrintable(n));
    }
    QVERIFY(
        notices.last().endsWith(QStringLiteral("(") + QString::fromStdString(f.text("today")) + QStringLiteral(").")));
    // isVisibleTo checks visibility relative to the view, so the buttons count as shown within it.
    QVERIFY(child<QPushButton>(mainView, "timerec")->isVisibleTo(mainView));
    QVERIFY(child<QPushButton>(mainView, "todo")->isVisibleTo(mainView));
    QVERIFY(f.prompter.asked.empty());
}

void MainWindowTest::theStartScreenIsShownUntilItIsLeft() {
    AppFixture f;
    f.start();
    // A first close without leaving the start screen brings it back on the next start. Once an
    // example was opened, the third start goes to the main view with that file.
    QVERIFY(f.close());
    QCOMPARE(f.start().currentView(), viewtag::kStartScreen);
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    QVERIFY(f.close());
    app::TATL& w = f.start();
    QCOMPARE(w.currentView(), viewtag::kMain);
    QCOMPARE(w.currentFile(), f.settingsFolder() + "examples/Air conditioning.ppe");
}

void MainWindowTest::aFileGivenAtTheFirstStartOpensInTheMainView() {
    // A double click on a database in the file manager before Horvik ever ran: the examples are made first, so
    // one of them stands for the clicked file.
    AppFixture f;
    const std::string plastic = f.settingsFolder() + "examples/Plastic.ppe";
    // The file is given as a start argument. It opens in the main view and clears the start screen
    // flag in the state.
    app::TATL& w = f.start({plastic});
    QCOMPARE(w.currentView(), viewtag::kMain);
    QCOMPARE(w.currentFile(), plastic);
    QVERIFY(child<app::TMain>(&w, "TMain")->isVisible());
    QCOMPARE(w.frame().caption().toStdString(), f.text("menu.Main1"));
    QVERIFY2(!w.state().showStartScreen, "opening a file leaves the start screen for good");
    QVERIFY(f.close());

    // The next plain start reopens that file instead of greeting again.
    app::TATL& again = f.start();
    QCOMPARE(again.currentView(), viewtag::kMain);
    QCOMPARE(again.currentFile(), plastic);
}

void MainWindowTest::aFileGivenToASecondStartOpensInTheRunningCopy() {
    AppFixture f;
    app::TATL& w = f.start();
    QCOMPARE(w.currentView(), viewtag::kStartScreen);
    // A name that needs its encoding on the way: a space and letters beyond ASCII.
    const std::string team = f.path("Team ÄÖ 2024.ppe");
    // The copy gives the instance a real database behind the encoded name. Plastic has four
    // systems, which is checked below.
    std::filesystem::copy_file(f.settingsFolder() + "examples/Plastic.ppe", team);

    // The second start asks from its own thread, waiting for the answer as a second process would, while this
    // copy's event loop runs.
    bool answered = false;
    // The instance name is derived from the settings folder, so the request reaches this fixture's
    // running window. askRunningToShow blocks its thread until answered.
    std::thread second([&answered, &f, &team] {
        answered = app::OneInstance::askRunningToShow(
            app::OneInstance::instanceName(QString::fromStdString(f.settingsFolder())), QString::fromStdString(team));
    });
    // QTRY_COMPARE runs this copy's event loop, which lets the window receive the request and open
    // the file. Only then is the thread joined.
    QTRY_COMPARE(w.currentFile(), team);
    second.join();
    QVERIFY(answered);
    QCOMPARE(w.currentView(), viewtag::kMain);
    QVERIFY(!w.state().showStartScreen);
    QCOMPARE(w.document().systemCount(), std::size_t(4));
}

void MainWindowTest::closingAnUntitledDatabaseWithChangesAsks() {
    AppFixture f;
    app::TATL& w = f.start();
    QVERIFY(w.currentFile().empty());
    QVERIFY2(f.close(), "the untouched new database is not worth a question");
    QVERIFY(f.prompter.asked.empty());

    app::TATL& again = f.start();
    core::AdvTimerFile& doc = again.document();
    // Once the new database has a change, closing asks once with the save question. No closes
    // without saving.
    doc.addChild(doc.systems()[0]->root(), "Customer A");
    f.prompter.answers = {core::Prompter::Answer::No};
    QVERIFY(f.close());
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("file.save.olddata"));
    QCOMPARE(f.prompter.asked[0].caption, f.text("file.Save"));
}

void MainWindowTest::cancellingTheSaveAtCloseKeepsTheWindowOpen() {
    AppFixture f;
    app::TATL& w = f.start();
    w.document().addChild(w.document().systems()[0]->root(), "Customer A");
    f.prompter.answers = {core::Prompter::Answer::Yes}; // save? yes -- then the file dialog is cancelled
    // Yes leads to Save As, and the empty fake file dialog cancels it. close then fails and the
    // window stays visible.
    QVERIFY(!f.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.prompter.fileDialogs.size(), std::size_t(1));

    // A second close with a file name saves there and closes.
    const std::string target = f.path("kept.ppe");
    f.prompter.answers = {core::Prompter::Answer::Yes};
    f.prompter.fileNames = {target};
    QVERIFY(f.close());
    QVERIFY(std::filesystem::exists(target));
}

void MainWindowTest::closingSavesToTheCurrentFile() {
    AppFixture f;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    core::AdvTimerFile& doc = f.window().document();
    doc.addChild(doc.systems()[0]->root(), "Added before closing");
    QVERIFY(f.close());
    QVERIFY2(f.prompter.asked.empty(), "a database with a file is saved without asking");

    // The restart reopens the last file, which holds the new category and needs no save.
    app::TATL& w = f.start();
    bool found = false;
    for (core::Category* c : w.document().systems()[0]->root()->children()) {
        found = found || c->name() == "Added before closing";
    }
    QVERIFY(found);
    QVERIFY(!w.workspace().needsSave());
}

void MainWindowTest::closingWithARunningSessionAsks() {
    // Both answers run the same scenario, each with its own fixture and settings.
    for (const auto answer : {core::Prompter::Answer::Yes, core::Prompter::Answer::No}) {
        AppFixture f;
        f.start();
        QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
        core::AdvTimerFile& doc = f.window().document();
        // The session is started slightly in the past with one category per tree. Its gid finds
        // the same period after the restart.
        const std::int32_t gid = core::startSession(doc, f.clock.now() - 0.1, onePerTree(doc, PerTree::FirstChild))->gid();

        f.prompter.answers = {answer};
        QVERIFY(f.close());
        QCOMPARE(f.prompter.asked.size(), std::size_t(1));
        QCOMPARE(f.prompter.asked[0].text, f.text("session.running.still.text"));

        // The next start finds it stopped, or still running when the user said No.
        app::TATL& w = f.start();
        // Yes stops the session before closing; No leaves it running in the saved file.
        auto* again = dynamic_cast<core::Period*>(w.document().findObject(gid));
        QVERIFY(again != nullptr);
        QCOMPARE(again->stopped(), answer == core::Prompter::Answer::Yes);
    }
}

void MainWindowTest::aCommandLineFileWinsOverTheLastFile() {
    AppFixture f;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    QVERIFY(f.close());
    const std::string other = f.settingsFolder() + "examples/Translation.ppe";
    app::TATL& w = f.start({other});
    QCOMPARE(w.currentFile(), other);
    // Two systems identify Translation rather than the three of the last-opened example.
    QCOMPARE(w.document().systemCount(), std::size_t(2));
}

void MainWindowTest::aFileThatCannotBeOpenedAtStartOffersANewDatabase() {
    AppFixture f;
    const std::string broken = f.path("gone.ppe"); // a file that was deleted since the last run
    // No to the new database offer aborts the start after one warning that contains the startupnew
    // text.
    f.prompter.answers = {core::Prompter::Answer::No};
    app::TATL& w = f.start({broken});
    QVERIFY(w.startupAborted());
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QVERIFY(f.prompter.asked[0].text.find(f.text("file.open.recover.startupnew")) != std::string::npos);
    QCOMPARE(f.prompter.asked[0].caption, f.text("file.open.error.caption"));
    QCOMPARE(f.prompter.asked[0].icon, core::Prompter::Icon::Warning);

    f.prompter.asked.clear();
    f.prompter.answers = {core::Prompter::Answer::Yes};
    // The missing file is still the last file, so a plain start asks again. Yes gives a new
    // untitled database with three systems, the third being the default users tree.
    app::TATL& second = f.start();
    QVERIFY2(!second.startupAborted(), "the refused file stayed the last file, so it is offered again");
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QVERIFY(second.currentFile().empty());
    QCOMPARE(second.document().systemCount(), std::size_t(3));
    QCOMPARE(second.document().systems()[2]->name(), f.text("catsystems.default3"));
    QCOMPARE(second.document().usersTree(), second.document().systems()[2]);
}

void MainWindowTest::aStoredPlacementThatNoLongerFitsIsIgnored() {
    AppFixture f;
    app::TATL& w = f.start();
    w.setGeometry(40, 50, 700, 500);
    QVERIFY(f.close());
    // A placement that fits is restored exactly: left 40, top 50, 700 by 500.
    QCOMPARE(f.start().state().left, 40);
    QCOMPARE(f.window().geometry(), QRect(40, 50, 700, 500));

    f.window().setGeometry(40, 50, 20000, 500); // as if left on a much larger monitor
    QVERIFY(f.close());
    app::TATL& third = f.start();
    // An oversized stored width is not reused, and the state then records the width actually
    // applied.
    QVERIFY(third.geometry().width() < 20000);
    QCOMPARE(third.state().width, third.geometry().width());
}

void MainWindowTest::fourFailedSynchronisationsGiveOneWarning() {
    AppFixture f;
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());

    core::AdvTimerFile& doc = w.document();
    doc.addChild(doc.systems()[0]->root(), "Synchronised");
    // A successful synchronise saves the change, and the timer runs at 300000 ms, five minutes.
    w.synchronise();
    QVERIFY2(!w.workspace().needsSave(), "the periodic save wrote the change");
    QCOMPARE(w.syncTimerInterval(), 300000);

    // The file goes away (a network drive drops out): three quick retries, then one warning.
    std::filesystem::remove(w.currentFile());
    doc.addChild(doc.systems()[0]->root(), "Not synchronised");
    // Each of the first three failures sets a 2000 ms retry without asking.
    for (int i = 0; i < 3; ++i) {
        w.synchronise();
        QCOMPARE(w.syncTimerInterval(), 2000);
    }
    QVERIFY(f.prompter.asked.empty());
    // The fourth failure asks once: the text starts with the write error message holding the file
    // path plus a newline (rfind at 0 is a prefix test). The timer goes back to 300000 ms.
    w.synchronise();
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    const std::string expected = core::formatText(f.text("file.write.error.msg"), {w.currentFile()}) + "\n";
    QVERIFY(f.prompter.asked[0].text.rfind(expected, 0) == 0);
    QCOMPARE(f.prompter.asked[0].caption, f.text("file.write.error.caption"));
    QCOMPARE(w.syncTimerInterval(), 300000);
    // The count starts over: a fifth failure asks nothing and retries at 2000 ms again.
    w.synchronise();
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(w.syncTimerInterval(), 2000);
}

void MainWindowTest::aPortableCopyFindsItsLastFileOnTheMovedMedium() {
    // A portable copy (settings beside the program) last ran from a stick mounted at /media/stick; now the
    // stick is mounted at the scratch folder.
    AppFixture f;
    const std::string program = f.path("program/");
    std::filesystem::create_directories(program);
    // Settings beside the program make this copy portable, with both folders set to the same
    // directory.
    f.context.programFolder = program;
    f.context.settingsFolder = program;
    {
        QFile ini(QString::fromStdString(program + "options.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Portable]\nAppDir=/media/stick/program/\n");
    }
    // The last file lies under the old program folder's parent. Seen from the new program folder,
    // /media/stick/data/work.ppe maps to the scratch folder's data/work.ppe.
    core::SettingsDat last;
    last.lastFile = "/media/stick/data/work.ppe";
    // With the examples marked as made and the start screen off, the start goes straight to the
    // last file.
    last.examplesGenerated = true;
    last.showStartScreen = false;
    QVERIFY(core::saveSettingsDat(program + "settings.dat", last, platform::durableFileWriter()));
    const std::string moved = f.path("data/work.ppe");
    std::filesystem::create_directories(f.path("data"));
    std::filesystem::copy_file(QCoreApplication::applicationDirPath().toStdString() + "/examples/Translation.ppx",
                               moved);

    app::TATL& w = f.start();
    QCOMPARE(w.currentFile(), moved);
    QCOMPARE(w.document().systemCount(), std::size_t(2));
    QVERIFY(f.prompter.asked.empty());
}

void MainWindowTest::exitWithoutStoppingLeavesTheSessionRunning() {
    AppFixture f;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    core::AdvTimerFile& doc = f.window().document();
    core::Period* session = core::startSession(doc, f.clock.now() - 0.1, onePerTree(doc, PerTree::Root));
    const std::int32_t gid = session->gid();
    // The store must be available; the test then checks that the exit action closes without a
    // question.
    QVERIFY(f.window().storeAvailable());
    child<QAction>(&f.window(), "Exitwithoutstoppingthecurrentsession1")->trigger();
    QVERIFY(!f.window().isVisible());
    QVERIFY2(f.prompter.asked.empty(), "no question");
    // After the restart the session is still running under the same gid.
    auto* again = dynamic_cast<core::Period*>(f.start().document().findObject(gid));
    QVERIFY(again != nullptr);
    QVERIFY(!again->stopped());
}

void MainWindowTest::theEndOfTheDesktopSessionStopsAndSaves() {
    AppFixture f;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    core::AdvTimerFile& doc = f.window().document();
    core::Period* session = core::startSession(doc, f.clock.now() - 0.1, onePerTree(doc, PerTree::Root));
    // Ending the desktop session stops the running session, saves the database and writes
    // settings.dat, all without a question.
    f.window().endOfSession();
    QVERIFY(session->stopped());
    QVERIFY(!f.window().workspace().needsSave());
    QVERIFY(f.prompter.asked.empty());
    QVERIFY(std::filesystem::exists(f.settingsFolder() + "settings.dat"));
}

void MainWindowTest::anUncaughtErrorIsShownAfterTheJournalIsPersisted() {
    // Throws the given error when it receives a User event, so the error leaves an event handler.
    class Throwing : public QObject {
    public:
        explicit Throwing(core::Error error) : m_error(std::move(error)) {}
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) {
                throw m_error;
            }
            return QObject::event(e);
        }

    private:
        core::Error m_error;
    };
    // The hooks exist only on the program's own application class, which the test main below
    // creates.
    auto* application = qobject_cast<app::HorvikApplication*>(qApp);
    QVERIFY(application != nullptr);
    std::vector<std::string> steps;
    // The hooks record their order, so the check below can show the journal is persisted before
    // each message is shown.
    application->setBeforeErrorShown([&] { steps.push_back("persist"); });
    application->setShowError([&](const QString& text) { steps.push_back("show " + text.toStdString()); });
    application->setTranslate([](const std::string& key) { return english().translate(key); });
    // sendEvent delivers the event synchronously through the application. The test carries on only
    // if the application's last-resort handler catches the throw.
    const auto raise = [](const core::Error& error) {
        Throwing target(error);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
    };
    raise(core::Error("Something broke"));
    // A keyed error reads as the message box of a command shows it: the language text with the detail in it.
    raise(core::Error::keyed("file.open.openerror.msg", "/data/work.ppe").withSuffix(" (disk full)"));
    // A key the pack lacks still shows the detail.
    raise(core::Error::keyed("no.such.key", "/data/work.ppe"));
    // The hooks are reset to empty so no later code reaches the captured local steps.
    application->setBeforeErrorShown({});
    application->setShowError({});
    application->setTranslate({});
    // The translated text must contain the path and be more than the path, so the second expected
    // message is really the language text.
    const std::string openError = core::formatText(english().translate("file.open.openerror.msg"), {"/data/work.ppe"});
    QVERIFY(openError.find("/data/work.ppe") != std::string::npos && openError != "/data/work.ppe");
    // Each error gives persist then show. A keyed error shows its translation with the suffix
    // appended, and an unknown key shows only its detail.
    QCOMPARE(steps, (std::vector<std::string>{"persist", "show Something broke", "persist",
                                              "show " + openError + " (disk full)", "persist", "show /data/work.ppe"}));
}

void MainWindowTest::theDesktopOpensAddressesAsUrlsAndPathsAsFiles() {
    // A web address keeps its scheme, host, path, query and fragment unchanged.
    const QUrl web = app::shellOpenUrl("https://example.org/x?q=1#top");
    QVERIFY(!web.isLocalFile());
    QCOMPARE(web.scheme(), QStringLiteral("https"));
    QCOMPARE(web.host(), QStringLiteral("example.org"));
    QCOMPARE(web.toString(), QStringLiteral("https://example.org/x?q=1#top"));
    QCOMPARE(app::shellOpenUrl("mailto:anna@example.org").scheme(), QStringLiteral("mailto"));

    // Paths, even ones that look like an address to a URL parser, stay the files they name.
    for (const char* path : {"/home/a/b c.txt", "/home/a/100% #1.txt", "notes: march.txt"}) {
        // Each path, including spaces, "%", "#" and a colon, becomes a local file URL whose local
        // path reads back exactly.
        const QUrl file = app::shellOpenUrl(path);
        QVERIFY2(file.isLocalFile(), path);
        QCOMPARE(file.toLocalFile(), QString::fromUtf8(path));
    }
    // A drive letter is no scheme: a path from Windows is a path too.
    QVERIFY(app::shellOpenUrl("C:\\x").isLocalFile());
}

void MainWindowTest::changesSurviveACrashThroughTheJournal() {
    AppFixture f;
    f.start();
    QTest::mouseClick(child<QPushButton>(&f.window(), "OpenExample"), Qt::LeftButton);
    core::AdvTimerFile& doc = f.window().document();
    doc.addChild(doc.systems()[0]->root(), "Made just before the crash");

    // The window goes away without closing, as when the process is killed; the next start offers the changes.
    const std::string file = f.window().currentFile();
    // A start without a close finds the journal's changes. The one merge question, answered Yes,
    // brings back the category, and the database still needs a save.
    f.prompter.answers = {core::Prompter::Answer::Yes};
    app::TATL& w = f.start({file});
    QCOMPARE(f.prompter.asked.size(), std::size_t(1));
    QCOMPARE(f.prompter.asked[0].text, f.text("merge.BackupQ"));
    bool found = false;
    w.document().systems()[0]->root()->forSubtree(
        [&](core::Category* c) { found = found || c->name() == "Made just before the crash"; });
    QVERIFY(found);
    QVERIFY(w.workspace().needsSave());
}

void MainWindowTest::keyboardShortcuts() {
    AppFixture f;
    app::TATL& w = f.start();
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    // Ctrl+Alt+Y sets the window to 640 by 480.
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(w.size(), QSize(640, 480));

    // Ctrl+1 leaves the start screen for the main view; Ctrl+S saves an untitled database through Save As.
    QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
    QTRY_COMPARE(w.currentView(), viewtag::kMain);
    w.document().addChild(w.document().systems()[0]->root(), "Saved with Ctrl+S");
    const std::string target = f.path("keys.ppe");
    // The name the fake file dialog returns becomes the current file once Ctrl+S has saved.
    f.prompter.fileNames = {target};
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.currentFile(), target);
}

// The last-resort handler of the program's application is under test here.
HORVIK_TEST_MAIN_IN(app::HorvikApplication, new MainWindowTest)
#include "MainWindowTest.moc"
