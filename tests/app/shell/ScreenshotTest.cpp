// Pictures of the start screen and the main view, written for people to look at (build folder/screenshots/).
#include "AppFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace horvik;
using namespace horvik::test;

class ScreenshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startScreenAndMainView();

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

HORVIK_TEST_MAIN(new ScreenshotTest)
#include "ScreenshotTest.moc"
