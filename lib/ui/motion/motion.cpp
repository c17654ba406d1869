#include "lib/ui/motion/motion.h"

#include "lib/ui/reduce_motion.h"

namespace qor {

// The answer is app-wide today; the view parameter keeps callers ready for a
// per-window answer.
bool qorReduceMotion(const QWidget* /*view*/) {
  return platformReduceMotion().value_or(false);
}

bool qorAnimate(const QWidget* view) {
  return !qorReduceMotion(view);
}

std::chrono::milliseconds qorMotion(const QWidget* view, std::chrono::milliseconds duration) {
  return qorReduceMotion(view) ? std::chrono::milliseconds(0) : duration;
}

}  // namespace qor
