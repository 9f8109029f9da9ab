#pragma once

namespace horvik::platform {

/// Keeps the memory a closed or reloaded database frees for the next load, instead of handing it back to the
/// system only to fault it in again page by page. Called once, first thing in a program's main.
void keepFreedMemoryForReuse();

} // namespace horvik::platform
