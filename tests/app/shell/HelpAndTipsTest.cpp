// The HTML page control, the tip of the day, and the help viewer the main window starts.
#include "AppFixture.h"

#include "app/controls/QXHtml.h"
#include "app/help/HelpInstance.h"
#include "app/help/THelpViewer.h"
#include "app/shell/TTipForm.h"
#include "core/settings/AppTips.h"
#include "core/shell/ViewTable.h"
#include "platform/DurableFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace horvik;
using namespace horvik::test;

namespace {

// A failed open is reported and returns from this helper only; the file is closed when QFile goes
// out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The viewport point in the middle of the first fragment linking to `target`.
QPoint pointOfLink(const app::QXHtml& html, const std::string& target) {
    // Fragment coordinates are page coordinates, so the scroll position is subtracted to reach the
    // viewport. A fragment at y 1600, height 20, seen at scroll 1400 gives y 210. If no fragment
    // matches, (-1, -1) is returned.
    for (const core::HtmlFragment& f : html.page().fragments) {
        if (f.kind == core::HtmlFragmentKind::Link && f.link == target) {
            return {f.x + f.width / 2, f.y + f.height / 2 - html.scrollPosition()};
        }
    }
    return {-1, -1};
}

void saveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
    const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
    QVERIFY2(widget.grab().save(file), qPrintable(file));
}

// A start-up that shows a view, not the welcome screen, so the tip of the day may come.
void leaveTheWelcomeScreen(const AppFixture& f) {
    // Written before start(): the next start reads this file, so it shows a view rather than the
    // welcome screen and skips generating the examples.
    core::SettingsDat last;
    last.examplesGenerated = true;
    last.showStartScreen = false;
    QVERIFY(core::saveSettingsDat(f.settingsFolder() + "settings.dat", last, platform::durableFileWriter()));
}

constexpr double kMonday = 45362.0; // 2024-03-11, midnight

} // namespace

class HelpAndTipsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageFollowsALinkAndComesBack();
    void addressesGoToTheDesktopAndBadPagesShowNothing();
    void tipOfTheDayComesOncePerDay();
    void tipWindowWalksTheListAndKeepsTheStartUpChoice();
    void f1StartsTheViewerOnTheContextOfTheView();
    void viewerShowsTheContextAndTheWindowClosesItAtExit();
};

void HelpAndTipsTest::pageFollowsALinkAndComesBack() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.html"));
    QByteArray longText;
    // Eighty lines make the page taller than the 300-pixel control, so it has to scroll.
    for (int i = 0; i < 80; ++i) {
        longText += "line " + QByteArray::number(i) + "<br>";
    }
    writeFile(first, "<html><title>First</title><body><h2>First page</h2>" + longText +
                         "See the <a href=\"sub/second.html\">second page</a>.</body></html>");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeFile(dir.filePath(QStringLiteral("sub/second.html")),
              "<body>Second, back to <a href=\"../first.html\">the first</a></body>");

    app::QXHtml html;
    html.resize(400, 300);
    html.show();
    QSignalSpy changed(&html, &app::QXHtml::documentChanged);
    html.open(first);
    QCOMPARE(html.title(), QStringLiteral("First"));
    QCOMPARE(changed.count(), 1);
    // The page is longer than the control: it scrolls, and the range ends 50 pixels below the text.
    QScrollBar* bar = html.verticalScrollBar();
    // For a page 1800 pixels high shown in a 280-pixel viewport, the maximum is 1800 + 50 - 280 =
    // 1570.
    QCOMPARE(bar->maximum(), html.page().height + 50 - html.viewport()->height());
    QVERIFY(!html.canGoBack());
    QTest::keyClick(&html, Qt::Key_Backspace); // nothing before the first page
    QCOMPARE(html.currentFile(), first);

    bar->setValue(bar->maximum());
    const int scrolled = html.scrollPosition();
    const QPoint link = pointOfLink(html, "sub/second.html");
    QVERIFY(html.viewport()->rect().contains(link));
    QCOMPARE(html.linkAt(link), std::string("sub/second.html"));
    // 40 pixels below the link's centre there is no link, so linkAt returns an empty string.
    QVERIFY(html.linkAt(link + QPoint(0, 40)).empty());
    QTest::mouseClick(html.viewport(), Qt::LeftButton, Qt::NoModifier, link);
    QCOMPARE(QFileInfo(html.currentFile()).fileName(), QStringLiteral("second.html"));
    // A newly followed page opens at the top, whatever the previous scroll position was.
    QCOMPARE(html.scrollPosition(), 0);
    QVERIFY(html.canGoBack());

    // Back returns to the first page where it was left; forward goes on again.
    QTest::keyClick(&html, Qt::Key_Backspace);
    QCOMPARE(html.currentFile(), first);
    QCOMPARE(html.scrollPosition(), scrolled);
    QVERIFY(html.canGoForward());
    // Alt+Right moves forward through the history, just as Backspace moves back.
    QTest::keyClick(&html, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(QFileInfo(html.currentFile()).fileName(), QStringLiteral("second.html"));
    // A link from the sub-folder resolves against it; following it drops the forward entries.
    html.back();
    html.follow("sub/second.html");
    html.follow("../first.html");
    // The path now runs through "sub/..", so both paths are compared in canonical form.
    QCOMPARE(QFileInfo(html.currentFile()).canonicalFilePath(), QFileInfo(first).canonicalFilePath());
    QVERIFY(!html.canGoForward());
}

void HelpAndTipsTest::addressesGoToTheDesktopAndBadPagesShowNothing() {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("p.html"));
    writeFile(page, "<body><a href=\"https://example.org/x\">site</a> <a href=\"file:///bin/sh\">run</a></body>");
    app::QXHtml html;
    html.resize(300, 200);
    std::vector<std::string> opened;
    // Records each address it is handed and reports success, without opening anything.
    html.setExternalOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    html.open(page);
    QTest::mouseClick(html.viewport(), Qt::LeftButton, Qt::NoModifier, pointOfLink(html, "https://example.org/x"));
    QTest::mouseClick(html.viewport(), Qt::LeftButton, Qt::NoModifier, pointOfLink(html, "file:///bin/sh"));
    QCOMPARE(opened, std::vector<std::string>{"https://example.org/x"});
    QCOMPARE(html.currentFile(), page);
    QVERIFY(!html.canGoBack());

    html.open(dir.filePath(QStringLiteral("missing.html")));
    QVERIFY(html.page().fragments.empty());
    // A missing file leaves an empty page, yet it still becomes a history entry, so going back is
    // possible.
    QVERIFY(html.canGoBack());
}

void HelpAndTipsTest::tipOfTheDayComesOncePerDay() {
    AppFixture f;
    f.context.tipsAtStart = true;
    leaveTheWelcomeScreen(f);
    // The clock counts days with fractions: 23/24 is 23:00 on the same day.
    f.clock.set(kMonday + 23.0 / 24); // Monday 23:00
    {
        app::TATL& w = f.start();
        QTRY_VERIFY(w.tipForm() != nullptr && w.tipForm()->isVisible());
        // This start shows entry 0; the nextTip checks of the later starts show which entry each
        // of them showed.
        QCOMPARE(w.tips().state().nextTip, 0);
        QCOMPARE(QFileInfo(w.tipForm()->viewer()->currentFile()).fileName(),
                 QString::fromStdString(w.tips().entries().at(0)));
        QVERIFY(f.close());
    }
    // Later the same evening: no tip.
    f.clock.set(kMonday + 23.5 / 24);
    {
        app::TATL& w = f.start();
        QTest::qWait(400); // twice the tip's delay: a tip that was going to come has come
        QVERIFY(w.tipForm() == nullptr);
        QVERIFY(f.close());
    }
    // Past midnight the next tip comes.
    f.clock.set(kMonday + 1 + 0.5 / 24);
    {
        app::TATL& w = f.start();
        QTRY_VERIFY(w.tipForm() != nullptr && w.tipForm()->isVisible());
        QCOMPARE(w.tips().state().nextTip, 1);
        QCOMPARE(QFileInfo(w.tipForm()->viewer()->currentFile()).fileName(),
                 QString::fromStdString(w.tips().entries().at(1)));
        QVERIFY(f.close());
    }
    // Not at the welcome screen: that start leaves the tip for another day.
    core::SettingsDat state;
    core::loadSettingsDat(f.settingsFolder() + "settings.dat", state);
    // lastShown records the clock time of the third start, the last one that showed a tip.
    QCOMPARE(state.tip.lastShown, kMonday + 1 + 0.5 / 24);
    state.showStartScreen = true;
    QVERIFY(core::saveSettingsDat(f.settingsFolder() + "settings.dat", state, platform::durableFileWriter()));
    // Two and a half days after the Monday midnight, later than a day after lastShown, yet the
    // start screen is set, so no tip appears.
    f.clock.set(kMonday + 2.5);
    {
        app::TATL& w = f.start();
        QCOMPARE(w.currentView(), core::viewtag::kStartScreen);
        QTest::qWait(400);
        QVERIFY(w.tipForm() == nullptr);
    }
}

void HelpAndTipsTest::tipWindowWalksTheListAndKeepsTheStartUpChoice() {
    AppFixture f;
    app::TATL& w = f.start();
    // Needs at least two tips so that Next tip can reach a different file.
    QVERIFY(w.tips().entries().size() >= 2);
    QAction* showTip = w.findChild<QAction*>(QStringLiteral("Showtip1"));
    QVERIFY(showTip != nullptr);
    showTip->trigger();
    app::TTipForm* form = w.tipForm();
    QVERIFY(form != nullptr && form->isVisible());
    QCOMPARE(form->windowTitle(), QString::fromStdString(f.text("tips.hvk")));
    QVERIFY(form->ShowAtStartUp->isChecked());
    const QString firstTip = form->viewer()->currentFile();
    QVERIFY(!form->viewer()->page().fragments.empty());
    form->resize(660, 380);
    QCoreApplication::processEvents();
    saveScreenshot(*form, QStringLiteral("tip-window.png"));

    QTest::mouseClick(form->NextTipButton, Qt::LeftButton);
    QVERIFY(form->viewer()->currentFile() != firstTip);
    QCOMPARE(w.tips().state().nextTip, 1);
    form->ShowAtStartUp->setChecked(false);
    // Unchecking the box changes the tips state right away, not only when the window closes.
    QVERIFY(!w.tips().state().showAtStart);
    // Ctrl+O on "Next tip" makes the tip due again.
    QVERIFY(!w.tips().dueToday(f.clock.now()));
    form->ShowAtStartUp->setChecked(true);
    QTest::keyClick(form->NextTipButton, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.tips().dueToday(f.clock.now()));
    QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    QVERIFY(!form->isVisible());

    // The choice and the place in the list outlive the program.
    form->ShowAtStartUp->setChecked(false);
    QVERIFY(f.close());
    core::SettingsDat state;
    core::loadSettingsDat(f.settingsFolder() + "settings.dat", state);
    QCOMPARE(state.tip.nextTip, 1);
    QVERIFY(!state.tip.showAtStart);
}

void HelpAndTipsTest::f1StartsTheViewerOnTheContextOfTheView() {
    AppFixture f;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    // Replaces starting a real process: each launch is recorded as a program and its arguments.
    f.context.startProgram = [&started](const std::string& program, const std::vector<std::string>& args) {
        started.emplace_back(program, args);
        return true;
    };
    app::TATL& w = f.start();
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QTRY_COMPARE(w.currentView(), core::viewtag::kMain);
    const std::string pages = f.context.programFolder + "hlp/";

    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(started.size(), std::size_t(1));
    QCOMPARE(QFileInfo(QString::fromStdString(started[0].first)).fileName(), QStringLiteral("horvik-help"));
    // The viewer gets two arguments: the help context number of the main view, then the hlp/ pages
    // folder under the program folder.
    QCOMPARE(started[0].second, (std::vector<std::string>{"72", pages}));

    w.goToView(core::viewtag::kTimeRecording);
    QTRY_COMPARE(w.currentView(), core::viewtag::kTimeRecording);
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(started.back().second.at(0), std::string("71"));

    // A control with help of its own answers for itself and the controls inside it.
    auto* own = new QWidget(&w);
    // The inner button has no help context of its own, so openHelpForFocus uses the parent's 33.
    own->setProperty("helpContext", 33);
    auto* inner = new QPushButton(own);
    own->show();
    inner->setFocus();
    // Makes the main window active so that the focus request can take effect.
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(inner->hasFocus());
    w.openHelpForFocus();
    QCOMPARE(started.back().second.at(0), std::string("33"));

    w.findChild<QAction*>(QStringLiteral("Opentutorial1"))->trigger();
    QCOMPARE(started.back().second, (std::vector<std::string>{"20", pages}));

    // A viewer that cannot start is reported.
    f.context.startProgram = [](const std::string&, const std::vector<std::string>&) { return false; };
    w.openHelp(0);
    QVERIFY(f.prompter.wasAsked(f.text("help.error.start")));
}

void HelpAndTipsTest::viewerShowsTheContextAndTheWindowClosesItAtExit() {
    const QString pages = QCoreApplication::applicationDirPath() + QStringLiteral("/hlp/");
    {
        // The viewer runs inside the test process and reads the hlp/ pages next to the test
        // binary.
        app::THelpViewer viewer;
        viewer.show();
        viewer.showContext(core::helpContextOfView(core::viewtag::kTimeRecording), pages);
        QCOMPARE(QFileInfo(viewer.viewer()->currentFile()).fileName(), QStringLiteral("recording.html"));
        QVERIFY(viewer.windowTitle().startsWith(QStringLiteral("Time recording")));
        viewer.findChild<QAction*>(QStringLiteral("Contents"))->trigger();
        QCOMPARE(QFileInfo(viewer.viewer()->currentFile()).fileName(), QStringLiteral("index.html"));
        QAction* back = viewer.findChild<QAction*>(QStringLiteral("Back"));
        QVERIFY(back->isEnabled());
        back->trigger();
        QCOMPARE(QFileInfo(viewer.viewer()->currentFile()).fileName(), QStringLiteral("recording.html"));
        // Back is disabled again because the context page was the first entry in the history.
        QVERIFY(!back->isEnabled());
        viewer.resize(720, 560);
        QCoreApplication::processEvents();
        saveScreenshot(viewer, QStringLiteral("help-viewer.png"));
    }

    // The real viewer: one instance that a second start hands its context to, closed with the main window. A
    // copy of its own keeps other tests' windows, which close the viewer beside the tests, away from it.
    QTemporaryDir programDir;
    const QString copy = programDir.filePath(QStringLiteral("horvik-help"));
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/horvik-help"), copy));
    AppFixture f;
    f.context.helpProgram = copy.toStdString();
    // Starts a real detached process, turning the argument strings into a QStringList.
    f.context.startProgram = [](const std::string& program, const std::vector<std::string>& args) {
        QStringList list;
        for (const std::string& a : args) {
            list << QString::fromStdString(a);
        }
        return QProcess::startDetached(QString::fromStdString(program), list);
    };
    app::TATL& w = f.start();
    // The instance name is computed from the path of the copied program.
    const QString name = app::HelpInstance::instanceName(QString::fromStdString(w.helpProgram()));
    QProcess viewer;
    viewer.setProgram(QString::fromStdString(w.helpProgram()));
    viewer.setArguments({QStringLiteral("0"), pages});
    // The first viewer is started by the test itself, so the test can check its state and its exit
    // code.
    viewer.start();
    QVERIFY(viewer.waitForStarted());
    // The probe connects only once the first viewer's local server is listening, waiting up to 100
    // ms per try; QTRY repeats it for up to ten seconds.
    const auto viewerListens = [&name] {
        QLocalSocket probe;
        probe.connectToServer(name);
        return probe.waitForConnected(100);
    };
    QTRY_VERIFY_WITH_TIMEOUT(viewerListens(), 10000);
    w.openTutorial(); // a second viewer hands over and ends; the first stays
    QTest::qWait(300);
    // 300 ms after the handover the first viewer is still running, so the second start did not
    // replace it.
    QCOMPARE(viewer.state(), QProcess::Running);
    QVERIFY(f.close());
    // Closing the main window must end the first viewer within five seconds with exit code 0.
    QVERIFY(viewer.waitForFinished(5000));
    QCOMPARE(viewer.exitCode(), 0);
}

HORVIK_TEST_MAIN_IN(QApplication, new HelpAndTipsTest)

#include "HelpAndTipsTest.moc"
