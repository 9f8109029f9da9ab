#pragma once

#include "core/records/ZolMem.h"

namespace horvik::core {

class AdvTimerFile;

/// The full write of a database: for each category system its record and its categories in pre-order, then
/// every session, then every to-do item. The records go into `out`'s payload (a file holds exactly that
/// payload, without the container's header).
void writeFull(const AdvTimerFile& document, ZolMem& out);

/// The filtered write of "Save to new database": per system the ancestors of its filter category and the
/// filter subtree, then the sessions and to-do items that pass the filter.
void writeFiltered(const AdvTimerFile& document, ZolMem& out);

} // namespace horvik::core
