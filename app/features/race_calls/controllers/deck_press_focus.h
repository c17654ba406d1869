#pragma once

namespace qor {

// Which of the deck's owners acts on a key press: a process-wide stack of
// owners (race deck links, briefing deck links), compared by identity. The
// one that took the deck last acts; when it leaves, the one below acts again.
class DeckPressFocus {
 public:
  // Puts `owner` on top (out of wherever it was before).
  static void enter(const void* owner);
  // Takes `owner` out; nothing when it is not there.
  static void leave(const void* owner);
  // Whether `owner` is the top-most.
  static bool has(const void* owner);
  // How many owners are on the stack (tests).
  static int size();
};

}  // namespace qor
