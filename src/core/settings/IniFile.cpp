/*
 * Parses INI text into an ordered list of sections of key/value lines, looks values up by section
 * and key name regardless of case, and writes the text back. Lines that are not key=value, such as
 * comments, are stored with an empty key and their trimmed text as the value, so text() puts them
 * back in place. Lines before the first header go into a head section that lookups skip. A lookup
 * takes the first matching key across all sections of that name; a write changes that line in
 * place or appends a new one.
 */
#include "core/settings/IniFile.h"

#include "core/util/Text.h"

#include <charconv>

namespace horvik::core {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return text::compareNoCase(a, b) == 0;
}

// A value or key must stay on its line, or it would split into lines of its own at the next read.
std::string oneLine(std::string_view s) {
    std::string out(text::trim(s));
    for (char& c : out) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

IniFile IniFile::parse(std::string_view bytes) {
    IniFile ini;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        // Each line is converted from the legacy encoding on its own, before it is trimmed.
        const std::string raw = text::fromLegacyBytes(bytes.substr(start, end - start));
        start = end + 1;

        const std::string_view line = text::trim(raw);
        if (line.empty()) {
            continue;
        }
        // A line starting with '[' but lacking ']' is not a header. It falls through and is kept
        // as a plain line, or as a key if it holds '='. For example, "[abc=1" becomes key "[abc"
        // with value "1".
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close != std::string_view::npos) {
                // The name is the text between '[' and the first ']'; anything after ']' is
                // dropped, so "[Tray] x" opens section "Tray".
                ini.m_sections.push_back({std::string(text::trim(line.substr(1, close - 1))), false, {}});
                continue;
            }
        }
        if (ini.m_sections.empty()) {
            ini.m_sections.push_back({{}, true, {}});
        }
        auto& lines = ini.m_sections.back().lines;
        const auto eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view{} : text::trim(line.substr(0, eq));
        // A line with no '=', with nothing before '=' (as in "=5"), or starting with ';' or '#' is
        // kept verbatim.
        if (key.empty() || line.front() == ';' || line.front() == '#') {
            lines.push_back({{}, std::string(line)});
        } else {
            lines.push_back({std::string(key), std::string(text::trim(line.substr(eq + 1)))});
        }
    }
    return ini;
}

std::string IniFile::text() const {
    std::string out;
    for (const Section& section : m_sections) {
        // Parsing drops blank lines, so the only blank lines written are these, one before each
        // section except the first.
        if (!out.empty()) {
            out += '\n';
        }
        // The head section gets no header line.
        if (!section.head) {
            out += '[' + section.name + "]\n";
        }
        for (const Line& line : section.lines) {
            out += line.key.empty() ? line.value : line.key + '=' + line.value;
            out += '\n';
        }
    }
    return out;
}

const IniFile::Line* IniFile::find(std::string_view section, std::string_view key) const {
    for (const Section& s : m_sections) {
        // Sections with a repeated name are all searched in order, so a key missing from the first
        // one can still be found in a later one.
        if (s.head || !sameName(s.name, section)) {
            continue;
        }
        for (const Line& line : s.lines) {
            if (!line.key.empty() && sameName(line.key, key)) {
                return &line;
            }
        }
    }
    return nullptr;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const Line* line = find(section, key);
    if (line == nullptr) {
        return std::nullopt;
    }
    return line->value;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Line* line = find(section, key);
    return line == nullptr ? std::string(fallback) : line->value;
}

std::int32_t IniFile::readInt(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const Line* line = find(section, key);
    if (line == nullptr) {
        return fallback;
    }
    std::string_view v = line->value;
    // from_chars does not accept a leading '+', so it is removed here: "+7" reads as 7, while "+"
    // alone leaves nothing and gives the fallback.
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
    }
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Trailing text such as "12abc" leaves `end` short, and "99999999999" gives
    // result_out_of_range; both return the fallback.
    if (ec != std::errc{} || end != v.data() + v.size() || v.empty()) {
        return fallback;
    }
    return n;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    // A text such as "yes" is not a number, so it gives the fallback.
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // The key and value are trimmed and their line breaks turned into spaces before matching, so "
    // Lang " finds "Lang".
    const std::string k = oneLine(key);
    const std::string v = oneLine(value);
    Section* target = nullptr;
    for (Section& s : m_sections) {
        if (s.head || !sameName(s.name, section)) {
            continue;
        }
        for (Line& line : s.lines) {
            if (!line.key.empty() && sameName(line.key, k)) {
                line.value = v;
                return;
            }
        }
        // Remembers the first section of that name, so a new key goes there even when later
        // sections share the name. A new section is added only when no section has the name.
        if (target == nullptr) {
            target = &s;
        }
    }
    if (target == nullptr) {
        m_sections.push_back({oneLine(section), false, {}});
        target = &m_sections.back();
    }
    target->lines.push_back({k, v});
}

void IniFile::writeInt(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

} // namespace horvik::core
