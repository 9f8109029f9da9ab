/*
 * Reads the detailed time-entry CSV of tracker exports into an ImportSource of sessions and
 * problems. splitCsv first cuts the text into records, honouring quotes and counting lines.
 * readTrackerCsv then finds the columns by lowercased header name, resolves the ColumnRules to
 * column indexes, and turns each row into a SourceSession. The start comes from parseDay plus
 * parseClock, and the stop comes from the end columns or from parseLength. Each value is then
 * routed to a tree, and a row that cannot be read is reported with its line and skipped, so the
 * rest of the file still imports.
 */
#include "core/exchange/CsvReader.h"

#include "core/time/DateTime.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace horvik::core {

namespace {

// Lowercases byte by byte through unsigned char, so bytes above 127 stay as they are.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Trims spaces and tabs only, and gives an empty string when nothing else is there.
std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// The whole text as a number; none when anything else is in it.
std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Rejects empty text, overflow and anything after the digits, so "12a" and " 12" both give
    // none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

/// Splits at every `sep`.
std::vector<std::string_view> parts(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    // Each separator closes a part, and the tail after the last one is always added: "a//b" gives
    // {"a", "", "b"}, and text with no separator gives one part.
    for (std::size_t next; (next = text.find(sep, at)) != std::string_view::npos; at = next + 1) {
        out.push_back(text.substr(at, next - at));
    }
    out.push_back(text.substr(at));
    return out;
}

// ISO dates are tried first. After that, any '/' picks the American order, and otherwise '.' is
// the separator.
std::optional<double> parseDay(const std::string& text) {
    if (auto iso = parseIsoDate(text)) {
        return iso;
    }
    const char sep = text.find('/') != std::string::npos ? '/' : '.';
    const auto p = parts(text, sep);
    if (p.size() != 3) {
        return std::nullopt;
    }
    const auto a = whole(p[0]);
    const auto b = whole(p[1]);
    const auto y = whole(p[2]);
    // The year must be written with exactly four characters, so "11.03.24" is rejected rather than
    // read as year 24.
    if (!a || !b || !y || p[2].size() != 4) {
        return std::nullopt;
    }
    const int month = sep == '/' ? *a : *b; // 03/11/2024 is American, 11.03.2024 European
    const int day = sep == '/' ? *b : *a;
    if (!isValidDate(*y, month, day)) {
        return std::nullopt;
    }
    return encodeDate(*y, month, day);
}

// Accepts "HH:MM" or "HH:MM:SS", optionally followed by AM or PM in any case, with or without a
// space before it.
std::optional<double> parseClock(std::string text) {
    int shift = -1; // none; 0 for AM, 12 for PM
    const std::string low = lower(text);
    // The size check keeps a bare "am" or "pm" from being cut down to an empty time.
    if (low.size() > 2 && (low.ends_with("am") || low.ends_with("pm"))) {
        shift = low.ends_with("pm") ? 12 : 0;
        text = trim(text.substr(0, text.size() - 2));
    }
    const auto p = parts(text, ':');
    if (p.size() < 2 || p.size() > 3) {
        return std::nullopt;
    }
    auto h = whole(p[0]);
    const auto m = whole(p[1]);
    const auto s = p.size() == 3 ? whole(p[2]) : std::optional<int>(0);
    if (!h || !m || !s) {
        return std::nullopt;
    }
    if (shift >= 0) {
        if (*h < 1 || *h > 12) {
            return std::nullopt;
        }
        // The 12-hour clock maps onto 0 to 23: 12 AM gives 12%12+0 = 0, 12 PM gives 0+12 = 12, and
        // 1 PM gives 13.
        h = *h % 12 + shift;
    }
    if (!isValidTime(*h, *m, *s, 0)) {
        return std::nullopt;
    }
    return encodeTime(*h, *m, *s);
}

/// "1:30:00" (hours may pass 24) or decimal hours "1.5".
std::optional<double> parseLength(const std::string& text) {
    // A two-part value like "1:30" matches neither form. It is not H:M:S, and from_chars stops at
    // the ':', so it gives none.
    const auto p = parts(text, ':');
    if (p.size() == 3) {
        const auto h = whole(p[0]);
        const auto m = whole(p[1]);
        const auto s = whole(p[2]);
        if (!h || !m || !s || *h < 0 || *m < 0 || *m > 59 || *s < 0 || *s > 59) {
            return std::nullopt;
        }
        // Hours have no upper bound here, so "30:00:00" is 30 hours. The units are fractions of a
        // day, the same scale as the dates.
        return *h * kOneHour + *m * kOneMinute + *s * kOneSecond;
    }
    double hours = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hours);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || hours < 0) {
        return std::nullopt;
    }
    // Decimal hours are parsed with std::from_chars, which always uses '.' as the decimal point:
    // "1.5" gives 1.5 * kOneHour.
    return hours * kOneHour;
}

} // namespace

std::vector<CsvRecord> splitCsv(std::string_view text, std::optional<ImportProblem>& error) {
    // Drops a UTF-8 byte-order mark so it does not end up in the first header name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const std::string_view first = text.substr(0, text.find('\n'));
    // The delimiter is chosen by counting on the first physical line only. A tie, including no
    // separators at all, picks the comma.
    const char delimiter =
        std::count(first.begin(), first.end(), ';') > std::count(first.begin(), first.end(), ',') ? ';' : ',';
    std::vector<CsvRecord> records;
    // A record always starts with one empty field, so fields.back() is always valid. Its line is
    // the line it starts on, not the line it ends on.
    CsvRecord record{1, {std::string()}};
    int line = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                record.fields.back() += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                // Skipping the CR lets the following LF take the else branch, which stores one
                // '\n' in the field and counts the line.
                continue; // a CR LF inside a field is one line break, as outside
            } else {
                line += ch == '\n' ? 1 : 0;
                record.fields.back() += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == delimiter) {
            record.fields.emplace_back();
        } else if (ch == '\n' || ch == '\r') {
            // CR LF, a lone LF and a lone CR each end a record and count as one line.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++line;
            records.push_back(std::move(record));
            record = CsvRecord{line, {std::string()}};
        } else {
            record.fields.back() += ch;
        }
    }
    if (quoted) {
        error = ImportProblem{record.line, "a quoted field is not closed"};
        // The unfinished record is dropped. The records read so far are still returned next to the
        // error.
        return records;
    }
    // The empty record left after a final line break is not added. Any record holding a delimiter
    // or a character is added.
    if (record.fields.size() > 1 || !record.fields[0].empty()) {
        records.push_back(std::move(record));
    }
    return records;
}

ImportSource readTrackerCsv(std::string_view text, const std::vector<ColumnRule>& rules,
                            std::optional<std::size_t> usersTree) {
    ImportSource out;
    std::optional<ImportProblem> error;
    std::vector<CsvRecord> records = splitCsv(text, error);
    if (error) {
        out.problems.push_back(*error);
    }
    // An empty file yields neither sessions nor problems.
    if (records.empty()) {
        return out;
    }
    std::vector<std::string> header;
    for (const std::string& name : records[0].fields) {
        header.push_back(lower(trim(name)));
    }
    // Tries the names in order and returns the first header column that matches; none when no
    // column matches any of them.
    auto column = [&header](std::initializer_list<const char*> names) -> std::optional<std::size_t> {
        for (const char* name : names) {
            const auto it = std::find(header.begin(), header.end(), name);
            if (it != header.end()) {
                return static_cast<std::size_t>(it - header.begin());
            }
        }
        return std::nullopt;
    };
    const auto project = column({"project"});
    const auto client = column({"client"});
    const auto task = column({"task"});
    const auto tags = column({"tags"});
    const auto user = column({"user"});
    const auto description = column({"description"});
    const auto startDate = column({"start date"});
    const auto startTime = column({"start time"});
    const auto endDate = column({"end date"});
    const auto endTime = column({"end time"});
    const auto duration = column({"duration", "duration (h)"});
    // A start is always needed, and for the end either both end columns or a duration column.
    if (!startDate || !startTime || ((!endDate || !endTime) && !duration)) {
        out.problems.push_back({records[0].line, "no Start date, Start time and End date, End time or Duration "
                                                 "columns in the header"});
        return out;
    }
    std::vector<std::pair<std::size_t, std::size_t>> ruled; // column, tree
    for (const ColumnRule& rule : rules) {
        // A rule naming a column the header lacks stops the whole import, not just one row.
        const auto at = column({lower(rule.column).c_str()});
        if (!at) {
            out.problems.push_back({records[0].line, "no column \"" + rule.column + "\" in the header"});
            return out;
        }
        ruled.emplace_back(*at, rule.system);
    }
    auto isRuled = [&ruled](std::optional<std::size_t> c) {
        return c && std::any_of(ruled.begin(), ruled.end(), [c](const auto& r) { return r.first == *c; });
    };

    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() == 1 && trim(record.fields[0]).empty()) {
            continue; // a blank line
        }
        // Extra fields beyond the header are allowed. A short row is reported, because field()
        // indexes by header position.
        if (record.fields.size() < header.size()) {
            out.problems.push_back({record.line, "has " + std::to_string(record.fields.size()) +
                                                     " fields, the header " + std::to_string(header.size())});
            continue;
        }
        auto field = [&record](std::optional<std::size_t> c) { return c ? trim(record.fields[*c]) : std::string(); };
        const auto day = parseDay(field(startDate));
        const auto time = parseClock(field(startTime));
        if (!day || !time) {
            out.problems.push_back({record.line, "start is not a date and time: \"" + field(startDate) + " " +
                                                     field(startTime) + "\""});
            continue;
        }
        SourceSession s;
        s.line = record.line;
        s.start = *day + *time;
        // The end columns win whenever the end date is filled in. Otherwise the duration is used,
        // and a missing duration column reads as an empty field, which parseLength rejects.
        if (endDate && endTime && !field(endDate).empty()) {
            const auto endDay = parseDay(field(endDate));
            const auto endClock = parseClock(field(endTime));
            if (!endDay || !endClock) {
                out.problems.push_back({record.line, "end is not a date and time: \"" + field(endDate) + " " +
                                                         field(endTime) + "\""});
                continue;
            }
            s.stop = *endDay + *endClock;
        } else {
            const auto length = parseLength(field(duration));
            if (!length) {
                out.problems.push_back({record.line, "duration is not H:MM:SS: \"" + field(duration) + "\""});
                continue;
            }
            s.stop = s.start + *length;
        }
        // Zero-length entries pass, and only a stop earlier than the start is refused.
        if (s.stop < s.start) {
            out.problems.push_back({record.line, "entry ends before it starts"});
            continue;
        }

        // taken tells whether a tree already has a destination in this session. Each tree may take
        // at most one.
        auto taken = [&s](std::size_t system) {
            return std::any_of(s.destinations.begin(), s.destinations.end(),
                               [system](const Destination& d) { return d.system == system; });
        };
        bool conflict = false;
        auto place = [&](std::size_t system, std::vector<std::string> path) {
            if (taken(system)) {
                conflict = true;
                return;
            }
            s.destinations.push_back({system, std::move(path)});
        };
        // The project path: its client above it and its task below it, unless those go elsewhere.
        auto projectPath = [&] {
            std::vector<std::string> path;
            // A client or task that has its own rule is left out of the path here and placed by
            // that rule instead. For example, Client "Acme", Project "Site", Task "Survey" gives
            // {"Acme", "Site", "Survey"}, or {"Site", "Survey"} once Client is ruled.
            if (!isRuled(client) && !field(client).empty()) {
                path.push_back(field(client));
            }
            path.push_back(field(project));
            if (!isRuled(task) && !field(task).empty()) {
                path.push_back(field(task));
            }
            return path;
        };
        // Ruled columns are placed first, in rule order. A rule on the project column places the
        // whole project path in the rule's tree.
        for (const auto& [c, system] : ruled) {
            if (!field(c).empty()) {
                place(system, c == project ? projectPath() : std::vector<std::string>{field(c)});
            }
        }
        if (!isRuled(project) && !field(project).empty()) {
            // The unruled project goes to tree 0. If a rule already filled tree 0, this sets
            // conflict and the row is refused.
            place(0, projectPath());
        }
        // Unlike the project, the user is simply dropped when its tree is already filled, so it
        // never causes a conflict.
        if (usersTree && !isRuled(user) && !field(user).empty() && !taken(*usersTree)) {
            place(*usersTree, {field(user)});
        }
        if (conflict) {
            out.problems.push_back({record.line, "two columns go to one tree"});
            continue;
        }
        // Only when tree 0 is still free does the entry get a label, taken from its tags, or else
        // from its description. That label is passed to fileUnmapped together with the
        // destinations so far.
        if (!taken(0)) {
            std::vector<std::string> labels;
            if (!isRuled(tags) && !field(tags).empty()) {
                labels.push_back(field(tags));
            } else if (!isRuled(description) && !field(description).empty()) {
                labels.push_back(field(description));
            }
            fileUnmapped(s.destinations, labels);
        }
        out.sessions.push_back(std::move(s));
    }
    return out;
}

} // namespace horvik::core
