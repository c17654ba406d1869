#pragma once

#include <functional>

class QWidget;

namespace qor {

// Runs `step` once, from the event loop, after the first paint of `root` or
// of anything inside it: by then that frame has gone to the window system.
// An opaque child that covers the whole of `root` leaves `root` itself
// nothing to paint, so a paint of any descendant counts. Nothing runs when
// `root` is destroyed first. Main thread only.
void afterFirstPaint(QWidget* root, std::function<void()> step);

}  // namespace qor
