#pragma once

#include "core/exchange/ImportSource.h"

#include <cstddef>
#include <string>
#include <vector>

namespace horvik::core {

class AdvTimerFile;

/// What an import would do, worked out without changing the document: the records it would add, the ones
/// already there, the categories it would make and the problems of the source.
struct ImportPlan {
    /// One destination (the category paths in every tree, "Root \ A" joined by "; ") and what lands there.
    struct Target {
        std::string where;
        std::size_t sessions = 0;
        double length = 0;
        std::size_t items = 0;
    };
    std::vector<SourceSession> sessions;
    std::vector<SourceItem> items;
    std::size_t knownSessions = 0;
    std::size_t knownItems = 0;
    std::size_t newCategories = 0;
    std::vector<Target> targets; // ordered by `where`
    std::vector<ImportProblem> problems;
};

/// Plans the import of `source`. A record whose start, stop and category paths (for an item: text, due date
/// and paths) equal those of a session or item already in the document, or of an earlier record of the same
/// source, is counted as known and left out, so importing one file twice adds nothing the second time.
ImportPlan planImport(const AdvTimerFile& document, ImportSource source);

/// Adds what the plan holds: missing categories first, then every session and item, each as one ordinary
/// journal record, bracketed as one undo step. On an exception every record added so far is taken back before
/// it passes on. The caller saves.
void applyImport(AdvTimerFile& document, const ImportPlan& plan);

/// The plan as text lines: totals, then one line per target.
std::string planSummary(const ImportPlan& plan);

} // namespace horvik::core
