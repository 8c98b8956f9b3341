#include "core/HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTuning::apply()
{
#if defined(__GLIBC__)
    // Keep up to 256 MB of freed memory at the top of the heap, grow it 64 MB at a time, and
    // serve blocks up to 32 MB from the heap rather than from mappings of their own.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}
