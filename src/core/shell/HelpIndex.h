#pragma once

#include <map>
#include <string>
#include <string_view>

namespace horvik::core {

/// The help viewer's index file (contexts.dat in a help folder): which page answers which help context, and the
/// viewer's own captions in the folder's language. A line is "<number> <page>" or "<caption key> <text>";
/// blank lines and lines starting with '#' say nothing.
struct HelpIndex {
    std::map<int, std::string> pages;
    std::map<std::string, std::string> captions;

    /// The page of a context: its own, else the page of context 0, else "index.html".
    std::string pageFor(int context) const;
    /// The caption of a key, or `fallback` when the file has none.
    std::string caption(const std::string& key, std::string_view fallback) const;
};

HelpIndex parseHelpIndex(std::string_view text);

/// The help context a view asks for: its tag + 70. The tutorial is context 20, the contents page context 0.
constexpr int helpContextOfView(int tag) {
    return tag + 70;
}
constexpr int kTutorialHelpContext = 20;

} // namespace horvik::core
