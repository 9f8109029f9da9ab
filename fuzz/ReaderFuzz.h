#pragma once

#include <cstddef>
#include <cstdint>

namespace horvik::fuzz {

/// Loads the bytes as a database (and the second half of them as a journal of unsaved changes replayed over it);
/// whatever loads must write back, load again the same, and export. Damage must end in a clean error.
void readDatabase(const std::uint8_t* data, std::size_t size);

} // namespace horvik::fuzz
