#include "platform/freedmemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void giveFreedBigBuffersBack()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // A fixed threshold also stops the raising. Anything from a quarter of a
    // MiB up gets pages of its own, unmapped when freed; smaller blocks stay
    // in the heap, whose free top goes back past the same size.
    const int bigBuffer = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, bigBuffer);
    mallopt(M_TRIM_THRESHOLD, bigBuffer);
#endif
}
