#pragma once

#include <functional>

class QWidget;

namespace qor {

// What a signed-in session opened over the pages ends with that session: on
// a sign-out every layer of every window's overlay stack (sheets, dialogs,
// pop-overs, the drawer) closes as its own content would close it (no hold,
// no unsaved-changes question: the session they belong to is gone), and so
// does every other overlay held for the session (a broadcast page over the
// whole window, a ceremony). The sign-in page that follows is never covered
// by what the last user left open, and takes the keyboard.
void closeSessionOverlays();

// `overlay` stands over its window for the session now signed in; a sign-out
// calls `close` (once, while the overlay lives) to take it away.
void holdForSession(QWidget* overlay, std::function<void()> close);

// Counts the sessions ended in this run: an overlay that a page started
// under one session (a ceremony's band plays before its page opens) opens
// only if the count is still the one it started under.
int sessionsEnded();

}  // namespace qor
