#pragma once

namespace qor {

class AppRoot;

// For the whole-process start-up benchmark (tools/bench-startup): with
// QOR_QUIT_AFTER_FIRST_FRAME=1 in the environment the app quits once the root
// view's first frame has been drawn. Without it, nothing happens.
void quitAfterFirstFrameIfAsked(AppRoot* root);

}  // namespace qor
