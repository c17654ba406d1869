#pragma once

#include <functional>

class QWidget;

namespace qor {

// Pictures a widget keeps between paints (its layers drawn once, say) that
// only matter while it shows. Pages of a kept-alive branch stay built while
// another branch is in front, and so would their pictures: once the app
// settles after a burst, every such widget that is hidden lets go of them,
// and its next paint draws them again. A widget registers once, in its
// constructor; it leaves the table when destroyed.
void releasePaintCacheWhileHidden(QWidget* owner, std::function<void()> release);

// Runs the release of every registered widget not shown now (its window
// or an ancestor hidden); widgets on screen keep theirs. The count released.
int releaseHiddenPaintCaches();

}  // namespace qor
