// Pictures of the start screen, the main view and the views with category trees, written for people to look at
// (build folder/screenshots/).
#include "AppFixture.h"

#include "app/lists/TCatTree.h"
#include "core/model/AdvTimerFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace horvik;
using namespace horvik::test;

class ScreenshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startScreenAndMainView();
    void viewsWithCategoryTrees();
    void treesInASmallWindow();
    void viewsInEachLanguage_data();
    void viewsInEachLanguage();

private:
    static void save(QWidget& window, const QString& name) {
        QDir().mkpath(QStringLiteral(HORVIK_SCREENSHOT_DIR));
        const QString file = QStringLiteral(HORVIK_SCREENSHOT_DIR) + QLatin1Char('/') + name;
        QVERIFY2(window.grab().save(file), qPrintable(file));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

void ScreenshotTest::startScreenAndMainView() {
    AppFixture f;
    app::TATL& w = f.start();
    w.resize(900, 640);
    QCoreApplication::processEvents();
    save(w, QStringLiteral("start-screen.png"));
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QCOMPARE(w.currentView(), core::viewtag::kMain);
    QCoreApplication::processEvents();
    save(w, QStringLiteral("main-view.png"));
}

void ScreenshotTest::viewsWithCategoryTrees() {
    AppFixture f;
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    const auto show = [&w](int tag) {
        w.goToView(tag);
        QTRY_COMPARE(w.currentView(), tag);
        QCoreApplication::processEvents();
    };
    show(core::viewtag::kAdmin);
    // Open the first categories of every tree, so the pictures show some depth.
    for (int i = 0; i < 3; ++i) {
        auto* tree = w.findChild<app::TCatTree*>(QStringLiteral("TCatTree%1").arg(i));
        QVERIFY(tree != nullptr);
        tree->select(1);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Right);
    }
    QCoreApplication::processEvents();
    save(w, QStringLiteral("view-administration.png"));

    show(core::viewtag::kManualEntry);
    save(w, QStringLiteral("view-manual-entry.png"));

    show(core::viewtag::kTimeRecording);
    save(w, QStringLiteral("view-time-recording.png"));
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    f.clock.advance(1.25 / 24);
    QTRY_COMPARE(child<QLabel>(&w, "TimeLabelRunning")->text(), QStringLiteral("1:15:00"));
    save(w, QStringLiteral("view-time-recording-running.png"));

    // At the size "Restore default layout" gives, the bars must still fit.
    show(core::viewtag::kManualEntry);
    child<QAction>(&w, "Defaultlayout")->trigger();
    QCoreApplication::processEvents();
    save(w, QStringLiteral("view-manual-entry-default-layout.png"));
}

void ScreenshotTest::treesInASmallWindow() {
    AppFixture f;
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    w.goToView(core::viewtag::kAdmin);
    QTRY_COMPARE(w.currentView(), core::viewtag::kAdmin);
    QCoreApplication::processEvents();
    // Made small after the trees took their widths in the large window: they keep them and scroll sideways.
    w.resize(500, 350);
    QCoreApplication::processEvents();
    save(w, QStringLiteral("view-administration-500x350.png"));
}

void ScreenshotTest::viewsInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << QStringLiteral("DE");
    QTest::newRow("fr") << QStringLiteral("FR");
}

// The translated texts are longer than the English ones: the pictures show whether the bars still hold them.
void ScreenshotTest::viewsInEachLanguage() {
    QFETCH(QString, language);
    const QString suffix = QLatin1Char('-') + language.toLower() + QStringLiteral(".png");
    AppFixture f;
    f.useAllLanguages(language.toStdString());
    app::TATL& w = f.start();
    w.resize(900, 640);
    QTest::mouseClick(child<QPushButton>(&w, "OpenExample"), Qt::LeftButton);
    QCOMPARE(w.currentView(), core::viewtag::kMain);
    QCoreApplication::processEvents();
    save(w, QStringLiteral("main-view") + suffix);

    w.goToView(core::viewtag::kTimeRecording);
    QTRY_COMPARE(w.currentView(), core::viewtag::kTimeRecording);
    QTest::mouseClick(child<QPushButton>(&w, "Start2"), Qt::LeftButton);
    QTRY_VERIFY(child<QWidget>(&w, "RunningPanel")->isVisible());
    QCoreApplication::processEvents();
    save(w, QStringLiteral("view-time-recording-running") + suffix);

    // The longest menu entries, shown as the menus open.
    for (const char* name : {"File", "Extra1"}) {
        auto* menu = child<QMenu>(&w, name);
        menu->popup(w.mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu->isVisible());
        save(*menu, QStringLiteral("menu-") + QString::fromLatin1(name).toLower() + suffix);
        menu->close();
    }
}

HORVIK_TEST_MAIN(new ScreenshotTest)
#include "ScreenshotTest.moc"
