/*
 * Turns a Timewarrior JSON export into an ImportSource. readTimewarrior walks the top-level array
 * with JsonReader one element at a time and hands each element to interval, which checks start and
 * end, converts both from UTC to local time and maps tags to trees through ruleFor. Every refused
 * element and every JSON fault becomes a problem with its line, and nothing is added for it. After
 * a JSON fault, reading resumes at the next line that starts with '{', so one broken element costs
 * only that element.
 */
#include "core/exchange/TimewarriorReader.h"

#include "core/exchange/JsonReader.h"
#include "core/time/DateTime.h"
#include "core/time/TimeZones.h"

#include <algorithm>
#include <optional>

namespace horvik::core {

namespace {

/// "20240310T081500Z" as a UTC date-time.
std::optional<double> parseUtc(const std::string& v) {
    // Only the fixed 16-character form passes; offsets or fractional seconds are refused.
    if (v.size() != 16 || v[8] != 'T' || v[15] != 'Z') {
        return std::nullopt;
    }
    int f[6] = {};
    // Start and length of each field: year at 0 (4 digits), month at 4, day at 6, then hour,
    // minute and second after the 'T'. "20240310T081500Z" gives f = {2024, 3, 10, 8, 15, 0}.
    const std::size_t at[6] = {0, 4, 6, 9, 11, 13};
    const std::size_t len[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        for (std::size_t k = at[i]; k < at[i] + len[i]; ++k) {
            if (v[k] < '0' || v[k] > '9') {
                return std::nullopt;
            }
            f[i] = f[i] * 10 + (v[k] - '0');
        }
    }
    // The digit scan alone accepts any two digits, so the fields go through isValidDate and
    // isValidTime before they are encoded.
    if (!isValidDate(f[0], f[1], f[2]) || !isValidTime(f[3], f[4], f[5], 0)) {
        return std::nullopt;
    }
    return encodeDateTime({f[0], f[1], f[2], f[3], f[4], f[5], 0});
}

// The first matching rule in list order wins. A prefix matches only when it is strictly shorter
// than the tag, so a tag equal to the prefix does not match, and an empty prefix never matches. A
// rule with position 0 can match only by prefix, because positions start at 1.
const TagRule* ruleFor(const std::vector<TagRule>& rules, const std::string& tag, int position) {
    for (const TagRule& r : rules) {
        if (r.position == position ||
            (!r.prefix.empty() && tag.size() > r.prefix.size() && tag.compare(0, r.prefix.size(), r.prefix) == 0)) {
            return &r;
        }
    }
    return nullptr;
}

/// One interval; an error text when it cannot be taken in.
std::optional<std::string> interval(const JsonValue& v, const std::vector<TagRule>& rules, const TimeZones& zones,
                                    ImportSource& out) {
    if (v.kind != JsonValue::Kind::Object) {
        return "interval is not an object";
    }
    const JsonValue* start = v.member("start");
    const JsonValue* end = v.member("end");
    if (start == nullptr || start->kind != JsonValue::Kind::String) {
        return "interval without \"start\"";
    }
    // A missing "end" means the interval is still running. An "end" that exists but is not a
    // string falls through to the time-format error below.
    if (end == nullptr) {
        return "open interval (still running) is not imported";
    }
    const auto from = parseUtc(start->text);
    const auto to = end->kind == JsonValue::Kind::String ? parseUtc(end->text) : std::nullopt;
    if (!from || !to) {
        return "start or end is not a UTC time like 20240310T081500Z";
    }
    // Equal start and end pass as a zero-length interval. The comparison is made in UTC, before
    // the conversion to local time.
    if (*to < *from) {
        return "interval ends before it starts";
    }
    SourceSession s;
    s.line = v.line;
    s.start = zones.utcToLocal(*from);
    s.stop = zones.utcToLocal(*to);
    std::vector<std::string> unmapped;
    if (const JsonValue* tags = v.member("tags")) {
        if (tags->kind != JsonValue::Kind::Array) {
            return "\"tags\" is not an array";
        }
        // Counts every tag from 1, mapped or not, so a rule's position refers to the tag's place
        // in the whole list.
        int position = 0;
        for (const JsonValue& tag : tags->items) {
            ++position;
            if (tag.kind != JsonValue::Kind::String) {
                return "a tag is not a string";
            }
            const TagRule* rule = ruleFor(rules, tag.text, position);
            if (rule == nullptr) {
                unmapped.push_back(tag.text);
                continue;
            }
            // At most one tag may map to each tree; a second one rejects the whole interval.
            if (std::any_of(s.destinations.begin(), s.destinations.end(),
                            [rule](const Destination& d) { return d.system == rule->system; })) {
                return "two tags map to one tree: \"" + tag.text + "\"";
            }
            // When the rule's position is this tag's position, the whole tag becomes the category.
            // Otherwise the prefix is cut off: prefix "client:" with tag "client:acme" gives
            // "acme".
            s.destinations.push_back({rule->system, {tag.text.substr(rule->position == position ? 0 : rule->prefix.size())}});
        }
    }
    if (!fileUnmapped(s.destinations, unmapped)) {
        return "unmapped tags and a mapped tag both go to the first tree";
    }
    // Only an interval that passed every check is added.
    out.sessions.push_back(std::move(s));
    return std::nullopt;
}

} // namespace

ImportSource readTimewarrior(std::string_view text, const std::vector<TagRule>& rules, const TimeZones& zones) {
    ImportSource out;
    JsonReader json(text);
    try {
        // A text that does not open with '[' gives a single problem and an empty source.
        json.expect('[');
    } catch (const JsonError& e) {
        out.problems.push_back({e.line, "not a Timewarrior export: " + e.message});
        return out;
    }
    if (json.peek() == ']') {
        return out;
    }
    for (;;) {
        try {
            const JsonValue v = json.value();
            // A refused interval does not stop the reading. Its problem carries the line on which
            // the element starts.
            if (auto error = interval(v, rules, zones, out)) {
                out.problems.push_back({v.line, *error});
            }
            const char next = json.peek();
            if (next == ']') {
                return out;
            }
            // Any character other than ',' or ']' throws and lands in the handler below.
            json.expect(',');
        } catch (const JsonError& e) {
            out.problems.push_back({e.line, "malformed JSON: " + e.message});
            // Timewarrior writes one interval per line: go on with the next line that starts one.
            json.skipToLineStartingWith('{');
            // When no such line is left, the reader is at the end. Otherwise the loop reads the
            // next value from that '{'.
            if (json.atEnd()) {
                return out;
            }
        }
    }
}

} // namespace horvik::core
