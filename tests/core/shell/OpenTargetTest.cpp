/*
 * opensAsUrl decides whether a link target is handed over as a URL or opened as a local path.
 */
#include "core/shell/OpenTarget.h"

#include <gtest/gtest.h>

using namespace horvik::core;

TEST(OpenTarget, AddressesOpenAsUrlsAndEverythingElseAsAPath) {
    struct Case {
        const char* target;
        bool url;
    };
    // A scheme of letters, possibly with '+', followed by "://" counts in any case, and mailto:
    // and file: count even without slashes; surrounding spaces are ignored. Drive letters, colons
    // inside names, unknown schemes without "//", schemes that start with a digit or contain a
    // space, and empty texts are paths.
    const Case cases[] = {
        {"https://example.org/x", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"ftp://files.example.org/a.zip", true},
        {"svn+ssh://host/repo", true},
        {"mailto:anna@example.org", true},
        {"MailTo:anna@example.org", true},
        {"file:///home/a/b.txt", true},
        {"file:/home/a/b.txt", true},
        {"  https://example.org  ", true},
        {"/home/a/b c.txt", false},
        {"C:\\x", false},
        {"C:/Users/a.txt", false},
        {"c:", false},
        {"notes.txt", false},
        {"../plans/2024.ods", false},
        {"Notes: March.txt", false},
        {"todo:later", false},
        {"1http://example.org", false},
        {"ht tp://example.org", false},
        {"://example.org", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opensAsUrl(c.target), c.url) << '"' << c.target << '"';
    }
}
