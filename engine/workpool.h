// A small pool of worker threads for the epochs that split their patterns:
// the calling thread and up to n - 1 workers take items 0 .. count-1 from a
// shared counter, so which thread does an item is left to chance and
// nothing may depend on it but the speed.
#ifndef ENGINE_WORKPOOL_H
#define ENGINE_WORKPOOL_H

#include "base/talven.h"

// fn(ctx, worker, item) for every item; worker is 0 .. threads-1 and no two
// calls with the same worker overlap. Returns when all items are done.
// threads < 2 or count < 2 runs everything on the calling thread.
void fnworkrun(long32 threads, long32 count, void (*fn)(void* ctx, long32 worker, long32 item),
               void* ctx);
// The number of cores the machine reports, at least 1.
long32 fnworkcores();

#endif
