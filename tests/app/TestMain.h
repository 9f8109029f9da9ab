#pragma once

#include <QObject>
#include <QTest>

#include <initializer_list>

namespace horvik::core {
class Languages;
}

namespace horvik::test {

/// The English pack, loaded once by the test main and selected.
core::Languages& english();

} // namespace horvik::test

/// The main of a Qt Test executable: a fixed font, QStandardPaths in test mode, the English pack.
#define HORVIK_TEST_MAIN(...)                                                                                          \
    int main(int argc, char** argv) {                                                                                  \
        return horvik::test::runTests(argc, argv, [](int c, char** v) {                                                \
            int failed = 0;                                                                                            \
            for (QObject * t : std::initializer_list<QObject*>{__VA_ARGS__}) {                                         \
                failed += QTest::qExec(t, c, v);                                                                       \
                delete t;                                                                                              \
            }                                                                                                          \
            return failed;                                                                                             \
        });                                                                                                            \
    }

namespace horvik::test {
int runTests(int argc, char** argv, int (*run)(int, char**));
}
