#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace horvik::core::text {

/// True when `s` is well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view s);

/// Reads bytes from a file written by us or by a Western Windows system: valid UTF-8 stays as it is,
/// anything else is taken as Windows-1252 and converted to UTF-8.
std::string fromLegacyBytes(std::string_view s);

/// Strips spaces, tabs and other control characters from both ends (as the language packs trim).
std::string_view trim(std::string_view s);

/// Case-insensitive comparison of two UTF-8 texts: <0, 0, >0. Folds ASCII, Latin-1 and Latin Extended-A
/// letters, which covers the names people give to categories in Western languages.
int compareNoCase(std::string_view a, std::string_view b);

std::string lower(std::string_view s);

/// Whether a new text may be stored: it holds no character an XML export cannot carry (control characters
/// other than tab, line feed and carriage return; U+FFFE; U+FFFF).
bool isStorable(std::string_view s);
/// The length in bytes of such a character when one starts at byte `i` of `s`, else 0.
std::size_t unstorableAt(std::string_view s, std::size_t i);

} // namespace horvik::core::text
