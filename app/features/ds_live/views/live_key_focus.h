#pragma once

class QWidget;

namespace qor {

// Keeps a live view's keys with it when its window comes back to the front.
// The app's frame hands the focus to its content view as the window is
// activated (as a native frame does for its child window), which would leave
// the keys with a view that ignores them until a click on the live view.
// While `view` shows in the active window with no sheet or dialog over it,
// the focus given to one of its ancestors goes on to `view`.
void keepKeysWhenActivated(QWidget* view);

}  // namespace qor
