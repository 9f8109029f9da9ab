// The command table and the option parser that every command shares, tested without starting the tool.
#include "cli/CliOptions.h"
#include "cli/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

using namespace horvik::cli;

namespace {

// cat, text and now take a value; summary, marked false, is a flag that takes none.
const std::vector<OptionSpec> kAccepted = {{"cat"}, {"text"}, {"summary", false}, {"now"}};

CliOptions parse(const std::vector<std::string>& args) {
    return CliOptions::parse("demo", args, kAccepted);
}

// Returns the UsageError's message, or "(no error)" so that a missing error shows up as a
// mismatch; other exceptions pass through.
std::string usageError(const std::function<void()>& f) {
    try {
        f();
    } catch (const UsageError& e) {
        return e.message;
    }
    return "(no error)";
}

} // namespace

TEST(CliOptions, RefusesWhatNoCommandDeclares) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Option names are case-sensitive, so --Cat is unknown; a value option given last, with
    // nothing after it, lacks its value.
    const Case cases[] = {
        {{"FILE", "--bogus"}, "unknown option --bogus for demo"},
        {{"--now", "x", "--summary", "--Cat", "y"}, "unknown option --Cat for demo"},
        {{"FILE", "--cat"}, "--cat needs a value"},
        {{"--text"}, "--text needs a value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usageError([&] { parse(c.args); }), c.message) << c.args.back();
    }
}

TEST(CliOptions, SeparatesPositionalsFlagsAndRepeatedValues) {
    const CliOptions o =
        parse({"db.ppe", "--cat", "A \\ B", "-x", "--summary", "--cat", "7", "--", "--text", "--cat", "out.xml"});
    EXPECT_EQ(o.command(), "demo");
    // A single dash and a bare "--" are positional; the word after a value option is its value, dashes or not.
    EXPECT_EQ(o.positional(), (std::vector<std::string>{"db.ppe", "-x", "--", "out.xml"}));
    EXPECT_EQ(o.all("cat"), (std::vector<std::string>{"A \\ B", "7"}));
    EXPECT_EQ(o.one("text"), "--cat");
    EXPECT_TRUE(o.flag("summary"));
    EXPECT_FALSE(o.flag("cat"));
    // An option that is absent gives nullopt from one and an empty list from all; one on a
    // repeated option throws instead.
    EXPECT_EQ(o.one("now"), std::nullopt);
    EXPECT_TRUE(o.all("now").empty());
    EXPECT_EQ(usageError([&] { o.one("cat"); }), "--cat is given more than once");
}

TEST(CommandTable, HelpListsEveryCommandWithItsSynopsisAndSummary) {
    std::ostringstream help;
    printHelp(help);
    const std::string text = help.str();
    std::set<std::string_view> names;
    for (const Command& c : commands()) {
        EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
        EXPECT_EQ(findCommand(c.name), &c);
        // Each command's line starts with two spaces, its name, one space and its synopsis.
        const std::string line = "\n  " + std::string(c.name) + " " + std::string(c.synopsis);
        const auto at = text.find(line);
        ASSERT_NE(at, std::string::npos) << c.name;
        // The summary follows in the summary column, on the same line or on the next.
        const auto summaryAt = text.find(c.summary, at);
        ASSERT_NE(summaryAt, std::string::npos) << c.name;
        // The summary starts at column 34 of its line.
        EXPECT_EQ(summaryAt - (text.rfind('\n', summaryAt) + 1), 34u) << c.name;
        // At most one line break may separate the synopsis from its summary, which is how long
        // synopses wrap onto the next line.
        EXPECT_LE(std::count(text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                             text.begin() + static_cast<std::ptrdiff_t>(summaryAt), '\n'),
                  1)
            << c.name;
        // Every command must declare operands and have a handler.
        EXPECT_FALSE(c.operands.empty()) << c.name;
        EXPECT_NE(c.run, nullptr) << c.name;
    }
    // Each of these names must be in the table exactly once.
    for (std::string_view name : {"check", "tree", "export-xml", "status", "start", "stop", "add-session", "add-todo",
                                  "stats", "timesheet", "sessions", "edit-session", "delete-session",
                                  "add-category", "rename-category", "move-category", "delete-category", "set-link",
                                  "export-html", "todo", "complete", "edit-todo", "delete-todo"}) {
        EXPECT_EQ(names.count(name), 1U) << name;
    }
    // An unknown name finds nothing.
    EXPECT_EQ(findCommand("frobnicate"), nullptr);
}
