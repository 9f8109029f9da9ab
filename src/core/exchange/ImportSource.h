#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace horvik::core {

/// Where a record goes in one category tree: the tree's position and the names below its root (empty for the
/// root). Missing categories are made on import.
struct Destination {
    std::size_t system = 0;
    std::vector<std::string> path;
    bool operator==(const Destination&) const = default;
};

/// A finished session read from another program's file, in local time.
struct SourceSession {
    int line = 0;
    double start = 0;
    double stop = 0;
    std::vector<Destination> destinations;
};

/// A to-do item read from another program's file.
struct SourceItem {
    int line = 0;
    std::string text;
    double dueDate = 0; // 0 = none
    int priority = 4;
    bool completed = false;
    double finishDate = 0;
    std::vector<Destination> destinations;
};

/// A source record that could not be taken in, by the line it starts on.
struct ImportProblem {
    int line = 0;
    std::string message;
};

/// What a reader made of a file: the records it understood and the ones it could not.
struct ImportSource {
    std::vector<SourceSession> sessions;
    std::vector<SourceItem> items;
    std::vector<ImportProblem> problems;
};

/// The category the records of unmapped labels are filed under, below the first tree's root.
inline constexpr const char* kImportedCategory = "Imported";

/// Joins labels that name no tree into one category under "Imported" of the first tree (`destinations` has
/// no entry for that tree yet, or the labels could not be placed: then false).
bool fileUnmapped(std::vector<Destination>& destinations, const std::vector<std::string>& labels);

} // namespace horvik::core
