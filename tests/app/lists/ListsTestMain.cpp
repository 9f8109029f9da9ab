/*
 * Prepares the process the list tests run in, then hands control to the given runner and returns
 * its failure count. It switches standard paths to test mode, creates one application with a fixed
 * font, and loads and selects a shared English pack from the source tree.
 */
#include "ListsTestMain.h"

#include "core/lang/Languages.h"

#include <QApplication>
#include <QFont>
#include <QStandardPaths>

#include <memory>

namespace horvik::test {

namespace {
std::unique_ptr<core::Languages> g_english;
}

core::Languages& englishPack() {
    return *g_english;
}

std::string englishText(const std::string& key) {
    return g_english->translate(key);
}

int runListTests(int argc, char** argv, int (*run)(int, char**)) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    g_english = std::make_unique<core::Languages>();
    const std::string pack = std::string(HORVIK_SOURCE_DIR) + "/data/languages/english.lng";
    if (!g_english->loadFile(pack)) {
        qFatal("Cannot load the English pack %s: %s", pack.c_str(), g_english->lastError().c_str());
    }
    g_english->select("EN");
    // englishPack and englishText dereference g_english, so they work only between the load above
    // and the reset below.
    const int failed = run(argc, argv);
    g_english.reset();
    return failed;
}

} // namespace horvik::test
