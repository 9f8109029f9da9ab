/*
 * Recognises an import file's format from its first bytes, and reads the text with the reader for
 * that format. Along the way it turns the user's mappings into that reader's rules. Timewarrior
 * mappings become tag positions or tag prefixes, and CSV mappings become column rules plus the
 * index of the users tree. iCalendar takes the document's tree names instead of mappings.
 */
#include "core/exchange/ImportReader.h"

#include "core/exchange/CsvReader.h"
#include "core/exchange/IcsReader.h"
#include "core/exchange/TimewarriorReader.h"
#include "core/model/AdvTimerFile.h"

#include <algorithm>
#include <cctype>

namespace horvik::core {

namespace {

// Exactly one or two decimal digits read as a tag position: "3" gives 3, while "007" or "a1" give
// none and are treated as prefixes.
std::optional<int> positionOf(const std::string& key) {
    if (key.empty() || key.size() > 2 ||
        !std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(key);
}

} // namespace

std::optional<std::string> unusableTagPosition(const std::vector<ImportMapping>& mappings) {
    for (const ImportMapping& m : mappings) {
        // A nullopt never equals 0, so only keys such as "0" or "00" are reported.
        if (positionOf(m.key) == 0) {
            return m.key;
        }
    }
    return std::nullopt;
}

std::optional<ImportFormat> detectImportFormat(std::string_view text) {
    // A leading UTF-8 byte order mark is dropped before the first character is checked.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(first);
    if (text.front() == '[' || text.front() == '{') {
        return ImportFormat::Timewarrior;
    }
    constexpr std::string_view kCalendar = "BEGIN:VCALENDAR";
    // Each text character is upper-cased before comparing, so "begin:vcalendar" is recognised as
    // well.
    if (text.size() >= kCalendar.size() &&
        std::equal(kCalendar.begin(), kCalendar.end(), text.begin(),
                   [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
        return ImportFormat::ICalendar;
    }
    // Only the first line is searched for a delimiter; if it holds neither a comma nor a
    // semicolon, no format is returned.
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.find(',') != std::string_view::npos || line.find(';') != std::string_view::npos) {
        return ImportFormat::TrackerCsv;
    }
    return std::nullopt;
}

ImportSource readImport(const AdvTimerFile& document, std::string_view text, ImportFormat format,
                        const std::vector<ImportMapping>& mappings, const TimeZones& zones) {
    switch (format) {
    case ImportFormat::ICalendar: {
        std::vector<std::string> trees;
        for (const CatSys* system : document.systems()) {
            trees.push_back(system->name());
        }
        return readIcs(text, trees, zones);
    }
    case ImportFormat::Timewarrior: {
        std::vector<TagRule> rules;
        for (const ImportMapping& m : mappings) {
            TagRule rule;
            rule.system = m.system;
            if (const auto position = positionOf(m.key)) {
                rule.position = *position;
            } else {
                rule.prefix = m.key;
            }
            rules.push_back(std::move(rule));
        }
        return readTimewarrior(text, rules, zones);
    }
    // CSV leaves the switch and is read below.
    case ImportFormat::TrackerCsv:
        break;
    }
    std::vector<ColumnRule> rules;
    for (const ImportMapping& m : mappings) {
        rules.push_back({m.key, m.system});
    }
    const CatSys* users = document.usersTree();
    // The users tree, when the document has one, is passed by its index; otherwise none is passed.
    return readTrackerCsv(text, rules,
                          users != nullptr ? std::optional<std::size_t>(document.systemIndex(users)) : std::nullopt);
}

} // namespace horvik::core
