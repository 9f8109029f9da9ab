#pragma once

#include <QObject>
#include <QTest>

#include <initializer_list>
#include <string>

namespace horvik::core {
class Languages;
}

namespace horvik::test {

/// The English pack from the source tree, loaded once by the test main and selected.
core::Languages& englishPack();
/// A translator for documents and dialogs that reads the English pack.
std::string englishText(const std::string& key);
int runListTests(int argc, char** argv, int (*run)(int, char**));

} // namespace horvik::test

/// The main of a Qt Test executable of the lists: a fixed font and the English pack.
#define HORVIK_LISTS_TEST_MAIN(...)                                                                                    \
    int main(int argc, char** argv) {                                                                                  \
        return horvik::test::runListTests(argc, argv, [](int c, char** v) {                                            \
            int failed = 0;                                                                                            \
            for (QObject * t : std::initializer_list<QObject*>{__VA_ARGS__}) {                                         \
                failed += QTest::qExec(t, c, v);                                                                       \
                delete t;                                                                                              \
            }                                                                                                          \
            return failed;                                                                                             \
        });                                                                                                            \
    }
