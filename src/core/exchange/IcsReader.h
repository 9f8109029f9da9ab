#pragma once

#include "core/exchange/ImportSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

class TimeZones;

/// Reads an iCalendar file: events become sessions (DTSTART with DTEND or DURATION), to-dos become to-do items
/// (SUMMARY, DUE, PRIORITY, STATUS/COMPLETED). Times in UTC or in a named zone are converted to local time,
/// floating times are taken as local. A CATEGORIES entry "Root \ A \ B" whose root names one of `trees` goes
/// to that tree; the other entries (or, without CATEGORIES, the SUMMARY) are filed under "Imported" of the
/// first tree. A record that cannot be read is left out and reported by its first line.
ImportSource readIcs(std::string_view text, const std::vector<std::string>& trees, const TimeZones& zones);

} // namespace horvik::core
