/*
 * Backs the filter editor: builds its preview text from the document's category filter and a time
 * span, checks the six custom-range edits and encodes their first and last days, splits a date
 * back into edit texts, and applies the confirmed edit under one notifier hold.
 */
#include "core/lists/FilterEditing.h"

#include "core/model/AdvTimerFile.h"
#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"

#include <charconv>

namespace horvik::core {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;

// Only a whole, non-empty decimal integer filling the string passes: from_chars rejects leading
// spaces and a plus sign, and the end check rejects trailing text, so " 12" and "12a" fail.
bool readInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end;
}

} // namespace

std::string editedFilterText(const AdvTimerFile& doc, bool removed, int kind, double from, double to) {
    TimeSpan span;
    span.kind = kind;
    span.from = from;
    span.to = to;
    const std::string spanText = spanName(
        span, [&doc](const std::string& key) { return doc.translate(key); }, doc.formatter());
    if (removed) {
        return spanText;
    }
    std::string out = doc.categoryFilterText();
    if (!spanText.empty()) {
        // The category text comes first with the span after a comma; either may be empty.
        out = out.empty() ? spanText : out + ", " + spanText;
    }
    return out;
}

RangeCheck checkCustomRange(const RangeEdits& edits) {
    RangeCheck check;
    std::array<int, 6> numbers{};
    // All six are parsed before any date check, so a non-number in the last day is reported ahead
    // of a bad first year.
    for (int i = 0; i < 6; ++i) {
        if (!readInt(edits[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(i)])) {
            check.problem = RangeCheck::Problem::NotANumber;
            check.field = i;
            return check;
        }
    }
    for (int half = 0; half < 2; ++half) {
        const int year = numbers[static_cast<std::size_t>(half * 3)];
        const int month = numbers[static_cast<std::size_t>(half * 3 + 1)];
        const int day = numbers[static_cast<std::size_t>(half * 3 + 2)];
        // A year or date problem focuses that half's year edit, 0 or 3, even when the month or day
        // is at fault.
        check.field = half * 3;
        if (year < kFirstYear || year > kLastYear) {
            check.problem = RangeCheck::Problem::OutOfRange;
            return check;
        }
        if (!isValidDate(year, month, day)) {
            check.problem = RangeCheck::Problem::NoSuchDate;
            return check;
        }
        (half == 0 ? check.first : check.last) = encodeDate(year, month, day);
    }
    // Equal first and last days pass as a one-day range.
    if (check.first > check.last) {
        check.problem = RangeCheck::Problem::Reversed;
        check.field = 0;
        return check;
    }
    check.field = -1;
    return check;
}

std::array<std::string, 3> dateEdits(double date) {
    const CivilDateTime c = decodeDateTime(date);
    return {std::to_string(c.year), std::to_string(c.month), std::to_string(c.day)};
}

void applyFilterEdit(AdvTimerFile& doc, bool removeAll, int kind, double from, double to) {
    // The hold spans both the filter resets and the span change.
    const core::doc::Hold hold(doc.notifier());
    if (removeAll) {
        for (CatSys* system : doc.systems()) {
            doc.setFilterCategory(system, system->root());
        }
    }
    doc.setTimeSpan(kind, from, to);
}

} // namespace horvik::core
