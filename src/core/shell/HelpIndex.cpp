/*
 * Parses the help index into a page map and a caption map, and looks both up with fallbacks.
 */
#include "core/shell/HelpIndex.h"

#include "core/util/Text.h"

#include <charconv>

namespace horvik::core {

// Example: context 75 with no line of its own and "0 start.html" present gives "start.html"; with
// neither line it gives "index.html".
std::string HelpIndex::pageFor(int context) const {
    auto it = pages.find(context);
    if (it == pages.end()) {
        it = pages.find(0);
    }
    return it == pages.end() ? std::string("index.html") : it->second;
}

std::string HelpIndex::caption(const std::string& key, std::string_view fallback) const {
    const auto it = captions.find(key);
    return it == captions.end() ? std::string(fallback) : it->second;
}

HelpIndex parseHelpIndex(std::string_view text) {
    HelpIndex index;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text::trim(text.substr(0, end));
        // The last line is read even without a trailing LF.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The key ends at the first space or tab, so values may contain spaces; a line holding
        // only a key is skipped.
        const std::size_t gap = line.find_first_of(" \t");
        if (gap == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, gap);
        const std::string value(text::trim(line.substr(gap)));
        int context = 0;
        // Only a key that parses wholly as an int is a page number: "-5" is one, while "12a" and
        // numbers out of int range become caption keys. For a repeated key the later line wins.
        const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), context);
        if (ec == std::errc{} && ptr == key.data() + key.size()) {
            index.pages[context] = value;
        } else {
            index.captions[std::string(key)] = value;
        }
    }
    return index;
}

} // namespace horvik::core
