#pragma once

#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class Period;

/// The sessions of one day for the manual entry's day list: those that pass the document filter and touch the
/// day (start day <= day <= stop day, a running session ending now), latest start first; equal starts put the
/// one added later first. One pass over the filtered sessions. Sessions whose stop lies before their start are
/// left out.
std::vector<Period*> dayListSessions(const AdvTimerFile& doc, int day);

/// Header texts of the list's text columns: time span, length, one per category system (its root's name).
std::vector<std::string> dayListHeader(const AdvTimerFile& doc);
/// A session's texts in those columns: its whole time-span text, its length and its category path in each
/// system (the root's own name for a session filed on a root).
std::vector<std::string> dayListCells(const AdvTimerFile& doc, const Period& session);

/// The day list as CSV: the header, then one line per listed session.
std::string dayListCsv(const AdvTimerFile& doc, int day);

} // namespace horvik::core
