#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// One language pack: its abbreviation and the map full key -> text.
class LanPack {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    explicit LanPack(std::string abbreviation = {}) : m_abbreviation(std::move(abbreviation)) {}

    /// The value of [meta] LanguageAbbreviation, read when the file was loaded.
    const std::string& abbreviation() const { return m_abbreviation; }

    /// Adds or replaces (a later entry with the same full key replaces the earlier one).
    void set(std::string key, std::string text) { m_entries.insert_or_assign(std::move(key), std::move(text)); }
    /// The text of `key`, or null when the pack does not hold it.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return m_entries.size(); }
    const Entries& entries() const { return m_entries; }

private:
    std::string m_abbreviation;
    Entries m_entries;
};

namespace lng {

/// Splits the bytes of a pack file into lines: LF or CR LF line ends, a UTF-8 byte-order mark at the start is
/// dropped, and every line that is not valid UTF-8 is read as Windows-1252 (so each line comes back as UTF-8).
std::vector<std::string> splitLines(std::string_view bytes);

/// Decodes a trimmed value: backslash + "n" becomes a line break, a backslash before any other character stays
/// together with that character, a single backslash at the very end is dropped.
std::string unescapeValue(std::string_view value);

/// Parses the lines of a pack file into `pack` (comments, sections, blank lines, continuation lines, entries).
/// Stops at the first line that is no comment, section, blank or continued line and holds no "="; then the
/// pack keeps the entries read so far and the offending line (as continued, trimmed) is returned.
/// A file that ends inside a continuation ends that line there: it is examined like any other entry line.
std::optional<std::string> parseInto(LanPack& pack, const std::vector<std::string>& lines);

/// The value of `key` in `[section]` under the INI rules that read a pack's [meta] entries before parsing:
/// section and key names compared without regard to case and trimmed, ';' comment lines, the first
/// occurrence counts, the value trimmed and freed of one pair of enclosing quotes; default empty.
std::string iniValue(const std::vector<std::string>& lines, std::string_view section, std::string_view key);

} // namespace lng

} // namespace horvik::core
