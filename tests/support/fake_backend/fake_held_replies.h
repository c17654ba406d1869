#pragma once

#include <atomic>

namespace qor::test {

// How many requests the fake backends of this process hold back on purpose
// (stalled until the test releases them). The test pump moves virtual time on
// only when no reply but these is on its way; header-only, so that the
// harness reads it without linking the fake backend.
inline std::atomic<int>& heldReplies() {
  static std::atomic<int> count{0};
  return count;
}

}  // namespace qor::test
