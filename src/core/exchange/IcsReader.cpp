#include "core/exchange/IcsReader.h"

#include "core/time/DateTime.h"
#include "core/time/TimeZones.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace horvik::core {

namespace {

/// One unfolded content line: NAME;PARAM=VALUE:value.
struct Property {
    int line = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    std::string value;

    // Returns the first value stored under the uppercased key, or an empty string when the
    // parameter is missing.
    std::string param(const std::string& key) const {
        for (const auto& [k, v] : params) {
            if (k == key) {
                return v;
            }
        }
        return {};
    }
};

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return text;
}

/// Splits a content line; none when it has no name or no colon.
std::optional<Property> parseProperty(const std::string& line, int number) {
    Property p;
    p.line = number;
    std::size_t at = line.find_first_of(";:");
    if (at == std::string::npos || at == 0) {
        return std::nullopt;
    }
    p.name = upper(line.substr(0, at));
    // at always points at a ';' or ':' inside the line here. The first find guarantees this, and
    // the check at the end of the loop keeps it true.
    while (line[at] == ';') {
        const std::size_t eq = line.find('=', at + 1);
        if (eq == std::string::npos) {
            return std::nullopt;
        }
        std::string key = upper(line.substr(at + 1, eq - at - 1));
        std::string value;
        at = eq + 1;
        // A quoted parameter value may hold ';' and ':', and runs to the next quote with no
        // escapes.
        if (at < line.size() && line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                return std::nullopt;
            }
            value = line.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const std::size_t end = line.find_first_of(";:", at);
            if (end == std::string::npos) {
                return std::nullopt;
            }
            value = line.substr(at, end - at);
            at = end;
        }
        p.params.emplace_back(std::move(key), std::move(value));
        if (at >= line.size() || (line[at] != ';' && line[at] != ':')) {
            return std::nullopt;
        }
    }
    // The value is everything after the colon, and any further colons stay in it.
    p.value = line.substr(at + 1);
    return p;
}

/// Splits a text list at unescaped commas and undoes the escapes.
std::vector<std::string> textList(const std::string& value) {
    // Starts with one empty entry, so an empty value gives {""}. A backslash escapes the next
    // character, with \n or \N meaning a newline, while a lone trailing backslash is kept as is.
    // For example, "a\,b,c" gives {"a,b", "c"}.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        if (ch == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out.back() += (next == 'n' || next == 'N') ? '\n' : next;
        } else if (ch == ',') {
            out.emplace_back();
        } else {
            out.back() += ch;
        }
    }
    return out;
}

// Joins the parts again with commas, so escaped and plain commas both come out as ','.
std::string textValue(const std::string& value) {
    std::string out;
    for (const std::string& part : textList(value)) {
        out += (out.empty() ? "" : ",") + part;
    }
    return out;
}

bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Callers check the digits first. parseDuration caps the count at 9 digits, which keeps the result
// within int.
int number(std::string_view text, std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

struct Moment {
    double local = 0;
    bool dateOnly = false;
};

/// A DATE or DATE-TIME value in local time, or an error text.
std::optional<Moment> parseMoment(const Property& p, const TimeZones& zones, std::string& error) {
    const std::string& v = p.value;
    // The first eight characters must be a real YYYYMMDD date. Exactly eight characters make a
    // DATE value, returned as the start of that day.
    if (!digits(v, 0, 8) || !isValidDate(number(v, 0, 4), number(v, 4, 2), number(v, 6, 2))) {
        error = p.name + " is not a date: \"" + v + "\"";
        return std::nullopt;
    }
    const double date = encodeDate(number(v, 0, 4), number(v, 4, 2), number(v, 6, 2));
    if (v.size() == 8) {
        return Moment{date, true};
    }
    // Past the date, only the 15-character form YYYYMMDDTHHMMSS or the 16-character form with a
    // trailing Z is accepted. Since the first check passed and the size is not 8, v[8] exists.
    const bool utc = v.size() == 16 && v[15] == 'Z';
    if ((v.size() != 15 && !utc) || v[8] != 'T' || !digits(v, 9, 6) ||
        !isValidTime(number(v, 9, 2), number(v, 11, 2), number(v, 13, 2), 0)) {
        error = p.name + " is not a date and time: \"" + v + "\"";
        return std::nullopt;
    }
    const double wall = date + encodeTime(number(v, 9, 2), number(v, 11, 2), number(v, 13, 2));
    // A UTC value ignores any TZID, which is only looked up for local values.
    if (utc) {
        return Moment{zones.utcToLocal(wall), false};
    }
    const std::string zone = p.param("TZID");
    if (zone.empty()) {
        return Moment{wall, false}; // floating: the same wall time wherever it is read
    }
    // A named zone is converted to UTC first and then to the reader's local time, so a meeting
    // written at 09:00 in another zone lands at the local hour it really took place.
    const auto instant = zones.zoneToUtc(zone, wall);
    if (!instant) {
        error = "unknown time zone \"" + zone + "\"";
        return std::nullopt;
    }
    return Moment{zones.utcToLocal(*instant), false};
}

/// An ISO 8601 duration as iCalendar writes it (P1W, P2DT3H, PT90M); none when malformed or negative.
std::optional<double> parseDuration(const std::string& v) {
    std::size_t at = 0;
    // A leading '+' is allowed, while a '-' fails the 'P' check, which is how negative durations
    // are refused.
    if (at < v.size() && v[at] == '+') {
        ++at;
    }
    if (at >= v.size() || v[at] != 'P') {
        return std::nullopt;
    }
    ++at;
    double days = 0;
    bool inTime = false;
    bool any = false;
    while (at < v.size()) {
        if (v[at] == 'T' && !inTime) {
            inTime = true;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < v.size() && v[end] >= '0' && v[end] <= '9') {
            ++end;
        }
        // Each unit needs at least one digit before it and a letter after it. The nine-digit cap
        // keeps number() from overflowing.
        if (end == at || end == v.size() || end - at > 9) {
            return std::nullopt;
        }
        const double n = number(v, at, end - at);
        const char unit = v[end];
        // W and D are only accepted before the 'T', and H, M and S only after it. Repeated units
        // add up. For example, P2DT3H gives 2 + 3*kOneHour days, and PT90M gives 90 minutes.
        if (!inTime && unit == 'W') {
            days += n * 7;
        } else if (!inTime && unit == 'D') {
            days += n;
        } else if (inTime && unit == 'H') {
            days += n * kOneHour;
        } else if (inTime && unit == 'M') {
            days += n * kOneMinute;
        } else if (inTime && unit == 'S') {
            days += n * kOneSecond;
        } else {
            return std::nullopt;
        }
        any = true;
        at = end + 1;
    }
    // "P" or "PT" with no amount gives none.
    if (!any) {
        return std::nullopt;
    }
    return days;
}

/// The destinations of a record's labels; false (with `error`) when they cannot all be placed.
bool placeLabels(const std::vector<std::string>& labels, const std::vector<std::string>& trees,
                 std::vector<Destination>& destinations, std::string& error) {
    static const std::string kSep = " \\ ";
    std::vector<std::string> unmapped;
    for (const std::string& label : labels) {
        if (label.empty()) {
            continue;
        }
        std::vector<std::string> parts;
        std::size_t at = 0;
        for (std::size_t next; (next = label.find(kSep, at)) != std::string::npos; at = next + kSep.size()) {
            parts.push_back(label.substr(at, next - at));
        }
        parts.push_back(label.substr(at));
        const auto tree = std::find(trees.begin(), trees.end(), parts.front());
        const auto system = static_cast<std::size_t>(tree - trees.begin());
        const bool taken = std::any_of(destinations.begin(), destinations.end(),
                                       [system](const Destination& d) { return d.system == system; });
        // A label whose first part names no tree, or names a tree this record already uses, goes
        // to the unmapped labels. These are handed to fileUnmapped together with the destinations.
        if (tree == trees.end() || taken) {
            unmapped.push_back(label);
            continue;
        }
        destinations.push_back({system, {parts.begin() + 1, parts.end()}});
    }
    if (!fileUnmapped(destinations, unmapped)) {
        error = "categories name no tree and the first tree has one already";
        return false;
    }
    return true;
}

/// One VEVENT or VTODO being read.
struct Component {
    std::string kind;
    int line = 0;
    std::vector<Property> properties;
    // While nested is above zero, properties belong to an inner component such as VALARM and are
    // not stored.
    int nested = 0; // depth of VALARM and the like inside it

    const Property* find(const std::string& name) const {
        for (const Property& p : properties) {
            if (p.name == name) {
                return &p;
            }
        }
        return nullptr;
    }
};

class Reader {
public:
    Reader(const std::vector<std::string>& trees, const TimeZones& zones) : m_trees(trees), m_zones(zones) {}

    // Called once for each logical line, in order. At most one VEVENT or VTODO is open at a time.
    void line(const std::string& text, int number) {
        const auto p = parseProperty(text, number);
        if (!p) {
            problem(number, "not a content line: \"" + text.substr(0, 40) + "\"");
            if (m_current) {
                // Clearing kind keeps the record open, so its END still balances, but finish then
                // skips it without a second problem.
                m_current->kind.clear(); // the record is left out
            }
            return;
        }
        if (p->name == "BEGIN") {
            const std::string kind = upper(p->value);
            // Any BEGIN inside an open record only deepens the nesting, whatever its kind. Outside
            // a record, components other than VEVENT and VTODO, such as VCALENDAR, are passed
            // over.
            if (m_current) {
                ++m_current->nested;
            } else if (kind == "VEVENT" || kind == "VTODO") {
                m_current = Component{kind, number, {}, 0};
            }
            return;
        }
        // An END outside a record falls through and is ignored. The END's value is not checked
        // against the BEGIN.
        if (p->name == "END" && m_current) {
            if (m_current->nested > 0) {
                --m_current->nested;
                return;
            }
            finish(*m_current);
            m_current.reset();
            return;
        }
        if (m_current && m_current->nested == 0) {
            m_current->properties.push_back(*p);
        }
    }

    // Moves the result out, so it is meant to be called once, after the last line. A record still
    // open at that point is reported and not imported.
    ImportSource done() {
        if (m_current) {
            problem(m_current->line, "record is not closed (END missing)");
        }
        return std::move(m_out);
    }

private:
    void problem(int line, std::string message) { m_out.problems.push_back({line, std::move(message)}); }

    std::vector<std::string> labels(const Component& c) const {
        std::vector<std::string> out;
        for (const Property& p : c.properties) {
            if (p.name == "CATEGORIES") {
                for (std::string& label : textList(p.value)) {
                    out.push_back(std::move(label));
                }
            }
        }
        if (out.empty()) {
            if (const Property* summary = c.find("SUMMARY")) {
                out.push_back(textValue(summary->value));
            }
        }
        return out;
    }

    void finish(const Component& c) {
        if (c.kind.empty()) {
            return; // already reported
        }
        std::string error;
        // Any kind that is not VEVENT can only be VTODO, since no other kind ever opens a record.
        const bool ok = c.kind == "VEVENT" ? event(c, error) : todo(c, error);
        if (!ok) {
            problem(c.line, error);
        }
    }

    bool event(const Component& c, std::string& error) {
        const Property* start = c.find("DTSTART");
        if (start == nullptr) {
            error = "event without DTSTART";
            return false;
        }
        // Repeating events are refused outright, not imported as a single occurrence.
        if (c.find("RRULE") != nullptr) {
            error = "repeating event (RRULE) is not imported";
            return false;
        }
        const auto from = parseMoment(*start, m_zones, error);
        if (!from) {
            return false;
        }
        if (from->dateOnly) {
            error = "all-day event has no times";
            return false;
        }
        SourceSession s;
        s.line = c.line;
        s.start = from->local;
        // DTEND takes precedence over DURATION when both are present.
        if (const Property* end = c.find("DTEND")) {
            const auto to = parseMoment(*end, m_zones, error);
            if (!to) {
                return false;
            }
            s.stop = to->local;
        } else if (const Property* duration = c.find("DURATION")) {
            const auto length = parseDuration(duration->value);
            if (!length) {
                error = "DURATION is not a duration: \"" + duration->value + "\"";
                return false;
            }
            s.stop = s.start + *length;
        } else {
            error = "event without DTEND or DURATION";
            return false;
        }
        if (s.stop < s.start) {
            error = "event ends before it starts";
            return false;
        }
        if (!placeLabels(labels(c), m_trees, s.destinations, error)) {
            return false;
        }
        m_out.sessions.push_back(std::move(s));
        return true;
    }

    bool todo(const Component& c, std::string& error) {
        SourceItem item;
        item.line = c.line;
        if (const Property* summary = c.find("SUMMARY")) {
            item.text = textValue(summary->value);
        }
        if (const Property* due = c.find("DUE")) {
            const auto when = parseMoment(*due, m_zones, error);
            if (!when) {
                return false;
            }
            // The due moment is stored only as the day number of its local time.
            item.dueDate = dayNumber(when->local);
        }
        if (const Property* priority = c.find("PRIORITY")) {
            if (priority->value.size() != 1 || !digits(priority->value, 0, 1)) {
                error = "PRIORITY is not 0 to 9: \"" + priority->value + "\"";
                return false;
            }
            // Only a single digit from 0 to 9 is accepted, so "10" or "+1" is refused.
            const int value = priority->value[0] - '0';
            item.priority = value == 0 ? 4 : value; // 0 means undefined
        }
        const Property* status = c.find("STATUS");
        const Property* completed = c.find("COMPLETED");
        // A COMPLETED timestamp alone marks the item done. STATUS:COMPLETED, in any case, also
        // marks it done, but gives no finish date.
        item.completed = completed != nullptr || (status != nullptr && upper(status->value) == "COMPLETED");
        if (completed != nullptr) {
            const auto when = parseMoment(*completed, m_zones, error);
            if (!when) {
                return false;
            }
            item.finishDate = when->local;
        }
        std::vector<std::string> names;
        for (const Property& p : c.properties) {
            if (p.name == "CATEGORIES") {
                for (std::string& label : textList(p.value)) {
                    names.push_back(std::move(label));
                }
            }
        }
        // A to-do's summary is its text, never a category.
        if (!placeLabels(names, m_trees, item.destinations, error)) {
            return false;
        }
        m_out.items.push_back(std::move(item));
        return true;
    }

    const std::vector<std::string>& m_trees;
    const TimeZones& m_zones;
    std::optional<Component> m_current;
    ImportSource m_out;
};

} // namespace

// Lines end in LF or CR LF, and the first physical line of a logical line gives that line's
// number. A logical line goes to the reader only once the next non-continuation line shows that no
// more folded parts follow.
ImportSource readIcs(std::string_view text, const std::vector<std::string>& trees, const TimeZones& zones) {
    Reader reader(trees, zones);
    std::string logical;
    int logicalLine = 0;
    int number = 0;
    std::size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        at = 3;
    }
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view physical = text.substr(at, end - at);
        if (!physical.empty() && physical.back() == '\r') {
            physical.remove_suffix(1);
        }
        ++number;
        at = end + 1;
        // A folded line drops its single leading space or tab and joins the pending logical line.
        // With nothing pending, it is read as a line of its own.
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && logicalLine > 0) {
            logical.append(physical.substr(1)); // a folded continuation
            continue;
        }
        if (logicalLine > 0) {
            reader.line(logical, logicalLine);
        }
        logical.assign(physical);
        // An empty physical line leaves nothing pending, so it is never passed to the reader.
        logicalLine = physical.empty() ? 0 : number;
    }
    // The last logical line is flushed here, because no later line arrives to trigger it.
    if (logicalLine > 0) {
        reader.line(logical, logicalLine);
    }
    return reader.done();
}

} // namespace horvik::core
