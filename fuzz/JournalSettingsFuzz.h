#pragma once

#include <cstddef>
#include <cstdint>

namespace horvik::fuzz {

/// Feeds the bytes to every reader of the settings folder: as the journal file of a small database (header and
/// records), as settings.dat, options.ini, a language pack, and the active-session store's index and busy files.
/// Whatever the journal makes of the database must write back and load again; damage must end in a clean error.
void readJournalAndSettings(const std::uint8_t* data, std::size_t size);

} // namespace horvik::fuzz
