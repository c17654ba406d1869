#include "app/main/heap_trim.h"

#include "app/main/load_time_pages.h"
#include "lib/base/clock.h"
#include "lib/ui/hidden_paint_caches.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qor {

namespace {

// Kept for the life of the process: a pending trim is not cancelled on the
// way out, after the clock that holds it may be gone.
TimerHandle& pending() {
  static auto* handle = new TimerHandle;
  return *handle;
}

int& trims() {
  static int count = 0;
  return count;
}

}  // namespace

void settleMemory() {
  releaseHiddenPaintCaches();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  // What the burst ran and read of the code leaves with it.
  dropSettledPages();
}

void trimHeapWhenSettled() {
  pending() = clock().singleShot(Micros(qint64(kHeapTrimQuietMs) * 1000), [] {
    settleMemory();
    ++trims();
  });
}

void useOneHeapArena() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

int heapTrimsDone() {
  return trims();
}

}  // namespace qor
