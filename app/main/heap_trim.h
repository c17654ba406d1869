#pragma once

namespace qor {

// Hands the allocator's free pages back to the system once the app has been
// quiet for a moment after a burst of work (the first frame, a sign-in, a
// navigation). The allocator keeps what such a burst freed (answers parsed,
// pages built and dropped, layouts) mapped for reuse: a few megabytes of a
// signed-in start that stay resident while nothing asks for them. Each call
// puts the trim off again, so a burst ends in one trim, not one a step.
// The code and read-only pages of the module and its libraries that the
// burst touched go at the same moment (dropSettledPages), and hidden pages'
// paint caches before both (releaseHiddenPaintCaches).
void trimHeapWhenSettled();

// What the settled trim does, at once: hidden widgets let go of their paint
// caches, the allocator hands back its free pages, the code and read-only
// pages leave.
void settleMemory();

// One allocator arena for every thread. The pool threads decode the big
// pictures (plates, photos) each in an arena of its own, where what a
// decode frees between pictures stays mapped beside what it keeps: megabytes
// the trim cannot hand back. Sharing one arena costs the start about 2 ms of
// waiting on it. Called first thing at start: set later it saves nothing, as
// the threads of the start keep the arenas they have.
void useOneHeapArena();

// How long the app must be quiet before the trim.
inline constexpr int kHeapTrimQuietMs = 2000;

// The trims done so far.
int heapTrimsDone();

}  // namespace qor
