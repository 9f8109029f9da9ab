/*
 * Reads small state files whole and splits text files into converted lines.
 */
#include "core/settings/StateFile.h"

#include "core/util/Text.h"

#include <fstream>
#include <iterator>

namespace horvik::core {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Reading stops at end of file as expected; only badbit marks a failed read.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> splitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // The next start is taken before CR is trimmed. Example: "a\r\n\nb\n" gives "a", "", "b";
        // a final LF adds no empty line, and empty input gives no lines.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text::fromLegacyBytes(bytes.substr(start, end - start)));
        start = next;
    }
    return lines;
}

} // namespace horvik::core
