#pragma once

#include <qcoro/qcorotask.h>

namespace qor {

// The signed-in user's notification preferences (table
// "notification_preferences", one row a rider). Only the Discord switches
// are written here so far; the settings screen adds the rest.
class NotificationPrefsService {
 public:
  // Upserts "discord_presence_visible" on the user's row. Signed out: fails
  // with the state error "Sign in required"; backend failures reach the caller.
  static QCoro::Task<> setDiscordPresenceVisible(bool visible);
  // The same with "discord_dm_enabled".
  static QCoro::Task<> setDiscordDmEnabled(bool enabled);
};

}  // namespace qor
