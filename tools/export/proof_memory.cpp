#include "proof_memory.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Below this the fixed part of the allowance is most of it.
constexpr std::size_t smallArchive = std::size_t{4} << 20;

#ifdef __GLIBC__
// Blocks up to this size come from the heap, so that they are reused (the largest it allows).
constexpr int heapBlocksUpTo = 32 * 1024 * 1024;
// Free memory at the heap's top is kept up to this much.
constexpr int keptAtTop = 1024 * 1024 * 1024;
#endif

} // namespace

void giveBackFreedMemory(std::size_t bytes) {
    constexpr std::size_t worthIt = std::size_t{4} << 20;
#ifdef __GLIBC__
    if (bytes < smallArchive && mallinfo2().fordblks > worthIt) {
        malloc_trim(0);
    }
#endif
    (void)bytes;
}

void keepFreedMemory(std::size_t bytes) {
#ifdef __GLIBC__
    if (bytes >= smallArchive) {
        mallopt(M_MMAP_THRESHOLD, heapBlocksUpTo);
        mallopt(M_TRIM_THRESHOLD, keptAtTop);
    }
#endif
    (void)bytes;
}

bool stepsMayShare(std::size_t bytes) {
    return bytes >= smallArchive;
}
