#pragma once

#include "core/exchange/ImportSource.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

class AdvTimerFile;
class TimeZones;

/// The kinds of file an import reads.
enum class ImportFormat { Timewarrior, TrackerCsv, ICalendar };

/// Sends records to a tree: for Timewarrior a tag position (a number, 1 = first) or a tag prefix, for CSV a
/// column's header name. iCalendar files name their trees themselves and take none.
struct ImportMapping {
    std::string key;
    std::size_t system = 0;
};

/// The format a file's first bytes show: a JSON array or object is Timewarrior's export, "BEGIN:VCALENDAR" an
/// iCalendar file, anything else with a delimiter in its first line a CSV export. None for an empty file.
std::optional<ImportFormat> detectImportFormat(std::string_view text);

/// The first mapping key that reads as a Timewarrior tag position (one or two digits) but names no tag, since
/// positions count from 1; none when every key is usable.
std::optional<std::string> unusableTagPosition(const std::vector<ImportMapping>& mappings);

/// Reads `text` in `format` for the trees of `document`.
ImportSource readImport(const AdvTimerFile& document, std::string_view text, ImportFormat format,
                        const std::vector<ImportMapping>& mappings, const TimeZones& zones);

} // namespace horvik::core
