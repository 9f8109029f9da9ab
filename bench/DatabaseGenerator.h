#pragma once

#include "core/database/FileAccess.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace horvik::bench {

/// "Now" for every document the benchmarks build: the first working morning after the generated years.
double benchNow();

/// What generateTeamDatabase wrote.
struct GeneratedDatabase {
    std::size_t sessions = 0;
    std::size_t categories = 0; // roots included
    std::size_t todos = 0;
    std::size_t changes = 0; // renames, moves, related files and to-do changes
    std::size_t saves = 0;   // appends after the first full write
    std::int64_t bytes = 0;
};

/// Writes a database at path as a team's file looks after years of use: three category trees (projects by
/// customer, activities, users by office; 60 categories up to three levels below the roots), `sessions`
/// finished sessions on the working days of five years, a few to-do items, and a handful of renames, moves and
/// to-do changes. It is built through the document and written with the real writer: one full write of the
/// trees, then a save (an append) every few weeks of sessions, so the file is an append log like a real one.
/// The same arguments always give the same file.
GeneratedDatabase generateTeamDatabase(const std::string& path, std::size_t sessions, core::FileAccess& files);

} // namespace horvik::bench
