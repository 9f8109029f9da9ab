/*
 * Decides whether a target to open is a URL rather than a file path, by the scheme before its
 * first colon.
 */
#include "core/shell/OpenTarget.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace horvik::core {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Schemes written without "//" after the colon; with any other scheme a colon alone is more likely part of a
// file name ("Notes: March.txt").
constexpr std::array<std::string_view, 6> kOpaqueSchemes = {"mailto", "file", "news", "tel", "urn", "sms"};

} // namespace

bool opensAsUrl(std::string_view target) {
    const std::string_view text = trimmed(target);
    const std::size_t colon = text.find(':');
    // A scheme needs at least two characters and must start with a letter, so "C:\notes.txt" stays
    // a path.
    if (colon == std::string_view::npos || colon < 2 || !isAsciiLetter(text.front())) {
        return false;
    }
    const std::string_view scheme = text.substr(0, colon);
    // A space or other character outside the scheme set before the colon means a path.
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeChar)) {
        return false;
    }
    if (text.substr(colon + 1).starts_with("//")) {
        return true;
    }
    // The list is matched without regard to case, so "MAILTO:a@b" opens as a URL.
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return std::find(kOpaqueSchemes.begin(), kOpaqueSchemes.end(), lower) != kOpaqueSchemes.end();
}

} // namespace horvik::core
