/*
 * Holds the English language pack for the whole test process and prepares the application state
 * the tests rely on. runInApplication loads and selects the pack before `run` and drops it
 * afterwards, so english() and englishText work only while the tests execute.
 */
#include "TestMain.h"

#include "core/lang/Languages.h"

#include <QCoreApplication>
#include <QFont>
#include <QStandardPaths>

#include <memory>

namespace horvik::test {

namespace {
std::unique_ptr<core::Languages> g_english;
}

core::Languages& english() {
    return *g_english;
}

std::string englishText(const std::string& key) {
    return g_english->translate(key);
}

void prepareTestProcess() {
    // Never the real user folders: every test works below its own temporary folder.
    QStandardPaths::setTestModeEnabled(true);
}

int runInApplication(int argc, char** argv, int (*run)(int, char**)) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setApplicationName(QStringLiteral("Horvik"));

    g_english = std::make_unique<core::Languages>();
    const std::string pack = QCoreApplication::applicationDirPath().toStdString() + "/languages/english.lng";
    if (!g_english->loadFile(pack)) {
        // A missing or unreadable pack ends the process at once, because every expected caption
        // and message in the tests is read from it.
        qFatal("Cannot load the English pack %s: %s", pack.c_str(), g_english->lastError().c_str());
    }
    g_english->select("EN");
    const int failed = run(argc, argv);
    g_english.reset();
    return failed;
}

} // namespace horvik::test
