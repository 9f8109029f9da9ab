/*
 * Reads language pack files. splitLines turns the raw bytes into UTF-8 lines. parseInto fills a
 * LanPack from those lines, handling sections, comments, continuations and escapes. iniValue reads
 * single [meta] values from the same lines under looser INI rules before the full parse. LanPack
 * is a sorted map from "section.key" to text; its transparent comparator lets find look up a
 * string_view without building a string.
 */
#include "core/lang/LanPack.h"

#include "core/util/Text.h"

namespace horvik::core {

const std::string* LanPack::find(std::string_view key) const {
    const auto it = m_entries.find(key);
    // The pointer refers to the map's own string, so it lives as long as the entry does.
    return it == m_entries.end() ? nullptr : &it->second;
}

namespace lng {

std::vector<std::string> splitLines(std::string_view bytes) {
    // The byte-order mark is dropped only at the start of the whole file.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::vector<std::string> lines;
    // The loop stops once the bytes are used up, so a final newline adds no empty line: "a\nb\n"
    // gives {"a","b"}, while "a\n\nb" gives {"a","","b"}.
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(text::fromLegacyBytes(line));
    }
    return lines;
}

std::string unescapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
        } else if (i + 1 == value.size()) {
            // A single backslash at the very end is dropped.
        } else if (value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            // The pair is copied unchanged: a backslash before 't' stays a backslash and 't'. Two
            // backslashes followed by 'n' stay two backslashes and an 'n', because the first
            // backslash consumes the second.
            out += value[i];
            out += value[i + 1];
            ++i;
        }
    }
    return out;
}

namespace {

// Examines one (possibly continued) line that is neither a comment nor a section line. Returns false when it
// is an entry line without "=".
bool entryLine(LanPack& pack, const std::string& section, std::string_view trimmed) {
    // The key ends at the first '=', so the value may itself contain '='.
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    const std::string_view key = text::trim(trimmed.substr(0, eq));
    std::string value = unescapeValue(text::trim(trimmed.substr(eq + 1)));
    // Entries before any section line are stored under their bare key.
    if (section.empty()) {
        pack.set(std::string(key), std::move(value));
    } else {
        pack.set(section + "." + std::string(key), std::move(value));
    }
    return true;
}

} // namespace

std::optional<std::string> parseInto(LanPack& pack, const std::vector<std::string>& lines) {
    std::string section;
    std::string pending; // the continued text so far
    bool continuing = false;
    for (const std::string& line : lines) {
        std::string work;
        if (continuing) {
            // The comment and section rules do not apply to a line that continues another.
            work = pending + line;
            continuing = false;
        } else {
            // Comments and sections are recognised only in the first column of the untrimmed line;
            // an indented ';' line is read as an entry.
            if (!line.empty() && line[0] == ';') {
                continue;
            }
            if (line.size() >= 2 && line[0] == '[') {
                // Only the first and last characters are cut, so "[meta]" gives "meta". The line
                // is not trimmed first.
                section = line.substr(1, line.size() - 2);
                continue;
            }
            work = line;
        }
        const std::string_view trimmed = text::trim(work);
        if (trimmed.empty()) {
            continue;
        }
        // Continued lines are joined untrimmed and trimmed only as a whole. "a=b \" followed by "
        // c" becomes "a=b   c", with the value "b   c". A joined line that again ends in a
        // backslash continues further.
        if (trimmed.back() == '\\') {
            pending = std::string(trimmed.substr(0, trimmed.size() - 1));
            continuing = true;
            continue;
        }
        if (!entryLine(pack, section, trimmed)) {
            // Stops here; the entries set so far stay in the pack.
            return std::string(trimmed);
        }
    }
    if (continuing) {
        const std::string_view trimmed = text::trim(pending);
        if (!trimmed.empty() && !entryLine(pack, section, trimmed)) {
            return std::string(trimmed);
        }
    }
    return std::nullopt;
}

std::string iniValue(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const std::string& line : lines) {
        const std::string_view t = text::trim(line);
        if (t.empty() || t[0] == ';') {
            continue;
        }
        if (t[0] == '[') {
            // Without a ']', the rest of the line is taken as the section name.
            const std::size_t close = t.find(']');
            const std::string_view name =
                text::trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            // Every section line resets the flag, so only keys inside the wanted section are
            // looked at.
            inSection = text::compareNoCase(name, section) == 0;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos || text::compareNoCase(text::trim(t.substr(0, eq)), key) != 0) {
            continue;
        }
        std::string_view value = text::trim(t.substr(eq + 1));
        // Quotes are removed only when both ends carry the same kind: 'x' gives x, but "x' stays
        // as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    // Not finding the key gives the same result as an empty value.
    return {};
}

} // namespace lng

} // namespace horvik::core
