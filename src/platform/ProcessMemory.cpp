#include "platform/ProcessMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace horvik::platform {

void keepFreedMemoryForReuse() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // glibc maps every block above a threshold on its own and unmaps it on free; the threshold only grows with
    // the blocks freed so far, and free memory at the top of the heap goes back past another. A load builds
    // tables and vectors of a few MB, so each reload took them fresh from the system, and a fresh page costs more
    // than what the load writes into it. Blocks up to 32 MB now come from the heap, and up to 64 MB of freed
    // memory stays there.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace horvik::platform
