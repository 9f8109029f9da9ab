// formatText: the Delphi-style placeholders of the language texts.
#include "core/lang/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace horvik::core;

TEST(FormatText, FillsPlaceholders) {
    struct Case {
        std::string pattern;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"no placeholders", {"x"}, "no placeholders"},
        {"Cannot open %s.", {"C:\\a.ppe"}, "Cannot open C:\\a.ppe."},
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%d sessions", {"12"}, "12 sessions"},
        {"100%%", {}, "100%"},
        {"%s%%", {"50"}, "50%"},
        {"%%s", {"x"}, "%s"},
        {"%s, %s, %s", {"a"}, "a, , "}, // more placeholders than arguments
        {"%s", {"a", "b"}, "a"},        // more arguments than placeholders
        {"%S %D %u %x", {"1", "2", "3", "4"}, "1 2 3 4"},
        {"%1:s %0:s", {"a", "b"}, "b a"},    // indexed
        {"%1:s %s", {"a", "b", "c"}, "b c"}, // a plain one continues after the indexed one
        {"%0:s-%0:s", {"x"}, "x-x"},
        {"%5:s", {"a"}, ""},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%-5s]", {"ab"}, "[ab   ]"},
        {"[%.2s]", {"abcd"}, "[ab]"},
        {"[%3.1s]", {"abcd"}, "[  a]"},
        {"[%1s]", {"abcd"}, "[abcd]"},
        // Malformed patterns are copied as they stand and take no argument.
        {"50%", {"x"}, "50%"},
        {"%", {}, "%"},
        {"a % b %s", {"x"}, "a % b x"},
        {"%z%s", {"x"}, "%zx"},
        {"%*s", {"3", "x"}, "%*s"},
        {"%5", {"x"}, "%5"},
        {"%1:", {"x"}, "%1:"},
        {"%-", {}, "%-"},
        {"%.", {}, "%."},
        {"%99999999999999999999s", {"x"}, std::string(100000 - 1, ' ') + "x"},
        {"Reach %1 hours", {"4"}, "Reach %1 hours"}, // "%1" is replaced by the caller, not here
        {"\xC3\xA9 %s \xE2\x82\xAC", {"\xC3\xBC"}, "\xC3\xA9 \xC3\xBC \xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatText(c.pattern, c.args), c.out) << c.pattern;
    }
}
