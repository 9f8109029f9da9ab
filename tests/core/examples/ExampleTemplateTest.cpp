/*
 * Tests the example template format. parseTemplateSource reads tree headers in brackets, each with
 * an optional users mark, nests categories by four-space indentation and skips ';' comments and
 * blank lines. Each error message names its line. buildTemplate turns the parsed trees into a
 * document, and templateFileBytes gives the same bytes for the same source. The last test parses
 * the example files shipped under the source folder.
 */
#include "core/examples/ExampleTemplate.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace horvik::core;

namespace {

// Depth-first over the children from last to first, joining names with '/', one path per line.
std::string pathsOf(const Category* c, const std::string& prefix = {}) {
    std::string out;
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
        const std::string path = prefix + (*it)->name();
        out += path + "\n" + pathsOf(*it, path + "/");
    }
    return out;
}

} // namespace

TEST(ExampleTemplate, ParsesTreesNestingAndTheUsersMark) {
    // Comment and blank lines are skipped, a trailing \r is dropped, spaces inside the brackets
    // are trimmed, and depth starts at 1 for a category directly under the tree.
    const auto source = parseTemplateSource("; a comment\n"
                                            "\n"
                                            "[Projects]\n"
                                            "Hansen office\n"
                                            "    Planning\n"
                                            "        Drawings\n"
                                            "    Installation\r\n"
                                            "Clinic\n"
                                            "   ; indented comment\n"
                                            "[ Staff ]  users\n"
                                            "Anna\n");
    ASSERT_EQ(source.trees.size(), 2u);
    EXPECT_EQ(source.trees[0].name, "Projects");
    EXPECT_FALSE(source.trees[0].users);
    EXPECT_EQ(source.trees[1].name, "Staff");
    EXPECT_TRUE(source.trees[1].users);
    std::vector<std::pair<std::string, int>> nodes;
    for (const auto& n : source.trees[0].nodes) {
        nodes.emplace_back(n.name, n.depth);
    }
    EXPECT_EQ(nodes, (std::vector<std::pair<std::string, int>>{
                         {"Hansen office", 1}, {"Planning", 2}, {"Drawings", 3}, {"Installation", 2}, {"Clinic", 1}}));
}

TEST(ExampleTemplate, RejectsWhatItCannotPlaceNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each source has exactly one fault, and the message names its 1-based line.
    const Case cases[] = {
        {"Orphan\n", "line 1: a category before the first tree"},
        {"[A]\n  Two spaces\n", "line 2: indentation must be a multiple of four spaces"},
        {"[A]\nTop\n        Skipped a level\n", "line 3: indented more than one level below the category above"},
        {"[A]\n    First is too deep\n", "line 2: indented more than one level below the category above"},
        {"[A]\n\tTabbed\n", "line 2: tabs are not allowed; indent with four spaces"},
        {"[A\n", "line 1: a tree line needs a closing ']'"},
        {"[ ]\n", "line 1: a tree needs a name"},
        {"[A] user\n", "line 1: only \"users\" may follow the tree name"},
        {"[A] users\n[B] users\n", "line 2: only one tree can be the users tree"},
        {"[A]\nCaf\xe9\n", "line 2: the source must be UTF-8"},
        {"; nothing\n", "line 1: no category tree in the source"},
    };
    for (const Case& c : cases) {
        try {
            parseTemplateSource(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            // text() is the full message, line prefix included.
            EXPECT_EQ(e.text(), c.message) << c.text;
        }
    }
}

TEST(ExampleTemplate, BuildsTheTreesIntoADocument) {
    FixedClock clock;
    AdvTimerFile d(clock);
    buildTemplate(d, parseTemplateSource("[Projects]\nB\n    B1\nA\n[Staff] users\nAnna\nBen\n"));
    ASSERT_EQ(d.systemCount(), 2u);
    EXPECT_EQ(d.systems()[0]->name(), "Projects");
    EXPECT_EQ(pathsOf(d.systems()[0]->root()), "A\nB\nB/B1\n");
    EXPECT_EQ(pathsOf(d.systems()[1]->root()), "Anna\nBen\n");
    // The tree marked users becomes the document's users tree.
    EXPECT_EQ(d.usersTree(), d.systems()[1]);
}

TEST(ExampleTemplate, SameSourceGivesTheSameBytes) {
    const auto source = parseTemplateSource("[Projects]\nB\n    B1\nA\n[Staff] users\nAnna\n");
    const std::string first = templateFileBytes(source);
    EXPECT_FALSE(first.empty());
    // The same source gives the same bytes each time, and a different source gives different ones.
    EXPECT_EQ(templateFileBytes(source), first);
    EXPECT_NE(templateFileBytes(parseTemplateSource("[Projects]\nB\n[Staff] users\nAnna\n")), first);
}

// The shipped sources: each parses, has the number of trees its menu entry promises, and ends in the users tree
// (the generator books one session per leaf of the last tree each day, so that tree holds the people).
TEST(ExampleTemplate, ShippedSourcesHaveTheirTrees) {
    // HORVIK_SOURCE_DIR is defined by the build, so the files are read from the source tree.
    const std::filesystem::path folder = std::filesystem::path(HORVIK_SOURCE_DIR) / "data" / "examples";
    const std::pair<const char*, std::size_t> expected[] = {
        {"Air conditioning.txt", 3}, {"Plastic.txt", 4}, {"Translation.txt", 2}};
    for (const auto& [name, trees] : expected) {
        SCOPED_TRACE(name);
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto source = parseTemplateSource(text);
        ASSERT_EQ(source.trees.size(), trees);
        EXPECT_TRUE(source.trees.back().users);
        for (const auto& tree : source.trees) {
            EXPECT_GE(tree.nodes.size(), 3u) << tree.name;
        }
    }
}
