/*
 * Turns the indented template text into category trees and those trees into database bytes.
 * parseTemplateSource reads the text line by line into a TemplateSource: each tree line opens a
 * Tree, and each other line becomes a Node of the latest tree, with its depth taken from the
 * leading spaces. buildTemplate replays the nodes in pre-order into a document, keeping the latest
 * category at each depth. templateFileBytes runs that build on a fresh document whose gids are
 * seeded first, then writes the document out in full.
 */
#include "core/examples/ExampleTemplate.h"

#include "core/model/AdvTimerFile.h"
#include "core/database/DatabaseWriter.h"
#include "core/records/RecordTags.h"
#include "core/time/Clock.h"
#include "core/util/Error.h"
#include "core/util/Text.h"

namespace horvik::core {

namespace {

constexpr int kIndent = 4;
// The seed is handed to seedGids before any tree is added, so the categories get the same gids on
// every build.
constexpr std::uint32_t kTemplateGidSeed = 20240607;

// Every parse error carries the 1-based source line as "line N: ...". Because the function never
// returns, callers need no return statement after calling it.
[[noreturn]] void fail(std::size_t line, const std::string& what) {
    throw Error("line " + std::to_string(line) + ": " + what);
}

// Strips only spaces and carriage returns at both ends. Tabs never get this far, because a line
// holding a tab is rejected first.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

// lineNo counts every physical line, blank and comment lines included, so an error names the line
// as an editor shows it.
TemplateSource parseTemplateSource(std::string_view text) {
    TemplateSource source;
    std::size_t lineNo = 0;
    bool haveUsers = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, the last line is taken and text becomes empty, which ends the
        // loop. A trailing newline leaves text empty too, so it adds no extra line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!text::isValidUtf8(line)) {
            fail(lineNo, "the source must be UTF-8");
        }
        if (line.find('\t') != std::string_view::npos) {
            fail(lineNo, "tabs are not allowed; indent with four spaces");
        }
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == ';') {
            continue;
        }
        if (content.front() == '[') {
            const std::size_t close = content.find(']');
            if (close == std::string_view::npos) {
                fail(lineNo, "a tree line needs a closing ']'");
            }
            TemplateSource::Tree tree;
            tree.name = std::string(trimmed(content.substr(1, close - 1)));
            const std::string_view rest = trimmed(content.substr(close + 1));
            if (tree.name.empty()) {
                fail(lineNo, "a tree needs a name");
            }
            if (rest == "users") {
                if (haveUsers) {
                    fail(lineNo, "only one tree can be the users tree");
                }
                // Sets the tree's flag and haveUsers together, so any later "[...] users" line
                // fails.
                tree.users = haveUsers = true;
            } else if (!rest.empty()) {
                fail(lineNo, "only \"users\" may follow the tree name");
            }
            source.trees.push_back(std::move(tree));
            continue;
        }
        if (source.trees.empty()) {
            fail(lineNo, "a category before the first tree");
        }
        // Measured on the untrimmed line so the indentation counts. Content is non-empty here, so
        // a non-space character exists. For example, 8 spaces give depth 8/4+1 = 3.
        const std::size_t spaces = line.find_first_not_of(' ');
        if (spaces % kIndent != 0) {
            fail(lineNo, "indentation must be a multiple of four spaces");
        }
        const int depth = static_cast<int>(spaces / kIndent) + 1;
        auto& nodes = source.trees.back().nodes;
        // A node may go at most one level deeper than the node before it, and a tree's first node
        // must be at depth 1. It may come back up any number of levels: depth 3 followed by depth
        // 1 is fine, but depth 1 followed by depth 3 fails.
        const int deepestAllowed = nodes.empty() ? 1 : nodes.back().depth + 1;
        if (depth > deepestAllowed) {
            fail(lineNo, "indented more than one level below the category above");
        }
        // The name is the trimmed content. A ';' after the start of the line stays part of the
        // name, because only a leading ';' marks a comment.
        nodes.push_back({std::string(content), depth});
    }
    if (source.trees.empty()) {
        fail(lineNo, "no category tree in the source");
    }
    return source;
}

void buildTemplate(AdvTimerFile& document, const TemplateSource& source) {
    for (const TemplateSource::Tree& tree : source.trees) {
        CatSys* system = document.addCategorySystem(tree.name, tree.users);
        std::vector<Category*> path{system->root()}; // path[d] = the latest category at depth d
        for (const TemplateSource::Node& node : tree.nodes) {
            // Cutting path to node.depth entries leaves the ancestors at depths 0 to depth-1, so
            // path.back() is the parent. For example, a depth-2 node after a depth-3 node shrinks
            // path from 4 entries to 2, and the new child goes under the latest depth-1 category.
            path.resize(static_cast<std::size_t>(node.depth));
            path.push_back(document.addChild(path.back(), node.name));
        }
    }
}

std::string templateFileBytes(const TemplateSource& source) {
    FixedClock clock;
    AdvTimerFile document(clock);
    // Must come before buildTemplate so the categories draw their gids from the fixed seed.
    document.seedGids(kTemplateGidSeed);
    buildTemplate(document, source);
    ZolMem out(tags::kRoot);
    writeFull(document, out);
    // The string copies the payload bytes of out.
    return {reinterpret_cast<const char*>(out.payload()), out.payloadSize()};
}

} // namespace horvik::core
