#pragma once

namespace qor {

// Hands the allocator's free pages back to the system once the app has been
// quiet for a moment after a burst of work (the first frame, a sign-in, a
// navigation). The allocator keeps what such a burst freed (answers parsed,
// pages built and dropped, layouts) mapped for reuse: a few megabytes of a
// signed-in start that stay resident while nothing asks for them. Each call
// puts the trim off again, so a burst ends in one trim, not one a step.
// The code and read-only pages of the module and its libraries that the
// burst touched go at the same moment (dropSettledPages).
void trimHeapWhenSettled();

// How long the app must be quiet before the trim.
inline constexpr int kHeapTrimQuietMs = 2000;

// The trims done so far.
int heapTrimsDone();

}  // namespace qor
