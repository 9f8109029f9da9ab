#pragma once

#include <QApplication>
#include <QObject>
#include <QTest>

#include <initializer_list>
#include <string>

namespace horvik::core {
class Languages;
}

namespace horvik::test {

/// The English pack, loaded once by the test main and selected.
core::Languages& english();
/// A translator for documents and dialogs that reads the English pack.
std::string englishText(const std::string& key);

/// Settings that must hold before the application object exists: QStandardPaths in test mode.
void prepareTestProcess();
/// Runs the tests inside the application object: a fixed font, the application name and the English pack
/// from the languages folder beside the test (as the program finds its own). Returns the failures.
int runInApplication(int argc, char** argv, int (*run)(int, char**));

/// The test main's steps around an application of the given class: a plain QApplication for most tests, the
/// program's own where its event handling is under test.
template <typename Application> int runTests(int argc, char** argv, int (*run)(int, char**)) {
    prepareTestProcess();
    Application application(argc, argv);
    return runInApplication(argc, argv, run);
}

} // namespace horvik::test

/// The main of a Qt Test executable under `Application`: runs each test object in turn, created once the
/// application exists.
#define HORVIK_TEST_MAIN_IN(Application, ...)                                                                          \
    int main(int argc, char** argv) {                                                                                  \
        return horvik::test::runTests<Application>(argc, argv, [](int c, char** v) {                                   \
            int failed = 0;                                                                                            \
            for (QObject * t : std::initializer_list<QObject*>{__VA_ARGS__}) {                                         \
                failed += QTest::qExec(t, c, v);                                                                       \
                delete t;                                                                                              \
            }                                                                                                          \
            return failed;                                                                                             \
        });                                                                                                            \
    }

/// The main of a Qt Test executable under a plain QApplication.
#define HORVIK_TEST_MAIN(...) HORVIK_TEST_MAIN_IN(QApplication, __VA_ARGS__)
