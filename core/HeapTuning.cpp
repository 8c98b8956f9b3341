#include "core/HeapTuning.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
#if defined(__GLIBC__)
constexpr std::size_t kMB = 1024 * 1024;
constexpr std::size_t kHugePage = 2 * kMB;

// Grows the heap by `size` now, marks that stretch for transparent huge pages and frees it
// again: nothing is touched, so it costs no memory until used, and the memory the program
// takes from it later arrives 2 MB per fault instead of 4 KB.
void reserveHugeHeap(std::size_t size)
{
    mallopt(M_MMAP_MAX, 0); // the block must come from the heap itself
    void* block = std::malloc(size);
    mallopt(M_MMAP_MAX, 65536);
    if (!block) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
}
#endif
} // namespace

void HeapTuning::apply()
{
#if defined(__GLIBC__)
    // Keep up to 256 MB of freed memory at the top of the heap, grow it 64 MB at a time, and
    // serve blocks up to 32 MB from the heap rather than from mappings of their own.
    mallopt(M_TRIM_THRESHOLD, 256 * kMB);
    mallopt(M_TOP_PAD, 64 * kMB);
    mallopt(M_MMAP_THRESHOLD, 32 * kMB);
    // The first 224 MB of the heap (the block and the 64 MB grown beyond it, under the trim
    // threshold so it stays) in huge pages.
    reserveHugeHeap(160 * kMB);
#endif
}
