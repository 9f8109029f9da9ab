/*
 * parseHelpIndex reads lines of a key and a value. A whole-number key maps a help context to a
 * page file, and any other key names a caption. pageFor gives index.html for a context that is not
 * listed, even when the text has no context 0.
 */
#include "core/shell/HelpIndex.h"

#include <gtest/gtest.h>

using namespace horvik::core;

namespace {

TEST(HelpIndex, MapsContextsToPagesAndFallsBackToTheContents) {
    // Covers a '#' comment line, a CRLF ending, padding around a value that keeps the inner space,
    // a blank line, a key that is not a number, and a line with no value.
    const HelpIndex index = parseHelpIndex("# context page\r\n"
                                           "0 index.html\n"
                                           "72   main view.html  \n"
                                           "\n"
                                           "back Zurück\n"
                                           "72x odd.html\n"
                                           "lonely\n");
    EXPECT_EQ(index.pageFor(72), "main view.html");
    EXPECT_EQ(index.pageFor(99), "index.html");
    EXPECT_EQ(index.caption("back", "Back"), "Zurück");
    EXPECT_EQ(index.caption("forward", "Forward"), "Forward");
    // A key that is not a whole number is a caption, never a context.
    EXPECT_EQ(index.caption("72x", ""), "odd.html");
    // Only the keys 0 and 72 became pages: "72x" is a caption, and neither the comment line nor
    // "lonely" added one.
    EXPECT_EQ(index.pages.size(), 2u);
    EXPECT_EQ(parseHelpIndex("5 five.html").pageFor(6), "index.html");
}

} // namespace
