/*
 * Turns menu captions into plain text: accelerator marks are dropped, and dialogTitle also cuts
 * one trailing ellipsis and the spaces before it.
 */
#include "core/shell/DialogTitle.h"

namespace horvik::core {

std::string withoutAccelerators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

std::string dialogTitle(std::string_view menuCaption) {
    std::string title = withoutAccelerators(menuCaption);
    // Only the first form that matches is cut, three dots or the single ellipsis character.
    // Example: "Options …" loses "…" and then its space, giving "Options".
    for (std::string_view ellipsis : {std::string_view("..."), std::string_view("\u2026")}) {
        if (title.size() >= ellipsis.size() && title.ends_with(ellipsis)) {
            title.erase(title.size() - ellipsis.size());
            break;
        }
    }
    while (!title.empty() && title.back() == ' ') {
        title.pop_back();
    }
    return title;
}

} // namespace horvik::core
