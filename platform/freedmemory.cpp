#include "platform/freedmemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void giveFreedBigBuffersBack()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // A fixed threshold also stops the raising. Buffers from 2 MiB up (a
    // picture, its encodings) get pages of their own, unmapped when freed;
    // the many smaller ones a paint makes and frees again stay in the heap,
    // where reusing them costs no page faults.
    const int bigBuffer = 2 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, bigBuffer);
    mallopt(M_TRIM_THRESHOLD, bigBuffer);
#endif
}
