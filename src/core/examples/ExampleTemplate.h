#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

class AdvTimerFile;

/// The readable source of an example template: category trees written as indented text.
///
///     ; a comment
///     [Projects]            a tree, its root named "Projects"
///     Office tower Hansen   a category below the root
///         Planning          four more spaces: a category below the one above
///     [Staff] users         the users tree
///
/// Blank lines and lines starting with ';' are skipped. The build turns each source into a database file
/// (`examples/<name>.ppx`) that the program fills with made-up sessions on first start.
struct TemplateSource {
    struct Node {
        std::string name;
        int depth = 1; // 1 = directly below the root
    };
    struct Tree {
        std::string name;
        bool users = false;
        std::vector<Node> nodes; // pre-order
    };
    std::vector<Tree> trees;
};

/// Parses the readable source. Throws Error("line N: ...") on a line it cannot place: a category before
/// the first tree, indentation that is not a multiple of four spaces or skips a level, a tab, an empty name,
/// a second users tree, or a source without trees.
TemplateSource parseTemplateSource(std::string_view text);

/// Adds the trees of `source` to `document` (which should be empty), in source order.
void buildTemplate(AdvTimerFile& document, const TemplateSource& source);

/// The bytes of the template database: the full write of a document holding only the trees. Gids are drawn
/// from a fixed seed, so the same source always gives the same file.
std::string templateFileBytes(const TemplateSource& source);

} // namespace horvik::core
