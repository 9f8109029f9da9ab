#pragma once

#include <string_view>

namespace horvik::core {

/// Whether a related file is an address to open as a URL ("https://…", "mailto:…", "file:…") rather than a
/// path on disk. A URL starts with a scheme of two or more characters (a letter, then letters, digits, "+",
/// "-" or ".") and a colon, followed by "//" unless the scheme is one that never has it; a one-letter
/// "scheme" is a drive ("C:\x"). Blanks around the text do not count.
bool opensAsUrl(std::string_view target);

} // namespace horvik::core
