#pragma once

#include "lib/base/notifier.h"

namespace qor {

// The signed-in user's unread official mail (direct messages not counted),
// which the home's desk shows. The mail feature keeps it current; until it
// does, the count stays 0. Cleared on sign-out.
class OfficialMailBadge {
 public:
  static OfficialMailBadge& instance();

  ValueNotifier<int>& unreadOfficial() { return unread_; }
  void reset() { unread_.setValue(0); }

 private:
  ValueNotifier<int> unread_{0};
};

}  // namespace qor
