#pragma once

#include <string>

namespace horvik::core {

class AdvTimerFile;
class TimeZones;

/// An iCalendar file of what passes the document's filter: finished sessions as events, to-do items as to-dos,
/// each with its category in every tree ("Root \ A \ B") under CATEGORIES, times in UTC.
std::string writeIcs(const AdvTimerFile& document, const TimeZones& zones);

/// Escapes a text value: backslash, semicolon, comma and line breaks.
std::string icsEscape(const std::string& text);
/// Folds one content line into lines of at most 75 bytes (never inside a UTF-8 sequence), each ended by CR LF.
std::string icsFold(const std::string& line);

} // namespace horvik::core
