#pragma once

#include "core/exchange/ImportSource.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// Says that the values of a CSV column (its header name, any case) go to a tree.
struct ColumnRule {
    std::string column;
    std::size_t system = 0;
};

/// One CSV record split into fields, with the line it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

/// Splits CSV text into records: fields in double quotes may hold the delimiter, doubled quotes and line
/// breaks. The delimiter is the comma, or the semicolon when the first line holds more of those. A quote left
/// open at the end is an error naming the line of its record.
std::vector<CsvRecord> splitCsv(std::string_view text, std::optional<ImportProblem>& error);

/// Reads the detailed time-entry CSV that Toggl Track and Clockify export. The columns are found by their
/// header names (Project, Client, Task, Tags, User, Description, Start date/time, End date/time, Duration).
/// By default "Client \ Project \ Task" goes to the first tree, the user to `usersTree` (when there is one),
/// and an entry without a project is filed under "Imported" of the first tree by its tags or description;
/// `rules` send a column's value to a tree instead. Dates are YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY, times
/// HH:MM[:SS] with an optional AM/PM, all taken as local time.
ImportSource readTrackerCsv(std::string_view text, const std::vector<ColumnRule>& rules,
                            std::optional<std::size_t> usersTree);

} // namespace horvik::core
