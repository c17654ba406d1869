#pragma once

#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The signed-in rider's own presence.
enum class UserPresence { online, away, busy, offline };

// The word stored for a presence ("dnd" for busy).
QString statusWord(UserPresence presence);
// The presence of a stored word; unknown words and none read as online.
UserPresence presenceOf(const QString& word);

class UserStatusService {
 public:
  static UserStatusService& instance();

  ValueNotifier<UserPresence>& presence() { return presence_; }

  // Reads the rider's stored status; errors are swallowed.
  QCoro::Task<> loadStatus();
  // Shows the presence at once, then stores it; errors are swallowed.
  QCoro::Task<> persistStatus(UserPresence presence);

 private:
  ValueNotifier<UserPresence> presence_{UserPresence::online};
};

}  // namespace qor
