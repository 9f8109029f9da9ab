#include "TestMain.h"

#include "app/shell/HorvikApplication.h"
#include "core/lang/Languages.h"

#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace horvik::test {

namespace {
std::unique_ptr<core::Languages> g_english;
}

core::Languages& english() {
    return *g_english;
}

int runTests(int argc, char** argv, int (*run)(int, char**)) {
    // Never the real user folders: every test works below its own temporary folder.
    QStandardPaths::setTestModeEnabled(true);
    app::HorvikApplication application(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setApplicationName(QStringLiteral("Horvik"));

    g_english = std::make_unique<core::Languages>();
    const std::string pack = QCoreApplication::applicationDirPath().toStdString() + "/languages/english.lng";
    if (!g_english->loadFile(pack)) {
        qFatal("Cannot load the English pack %s: %s", pack.c_str(), g_english->lastError().c_str());
    }
    g_english->select("EN");
    const int failed = run(argc, argv);
    g_english.reset();
    return failed;
}

} // namespace horvik::test
