#pragma once

// Makes memory of big buffers go back to the system once they are freed.
// Left to itself the C library raises its threshold for such buffers after
// the first one is freed, and from then on a 4K picture's worth of freed
// encoding buffers stays with the process for good. Call once, first thing
// in main, before anything big is allocated.
void giveFreedBigBuffersBack();
