#pragma once

#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The user's row of "notification_preferences" as the settings page shows
// it. The backend's delivery of mail, push and Discord messages reads the
// row; the client only reads and writes it.
struct NotificationPrefs {
  bool inAppEnabled = true;
  bool pushEnabled = true;
  bool emailDigestEnabled = false;
  bool muteDm = false;
  bool muteTask = false;
  bool muteRaceLifecycle = false;
  bool muteTeam = false;
  std::optional<bool> discordDmEnabled;  // read only here

  // Absent or null columns take their defaults; a value of another type
  // throws a format error.
  static NotificationPrefs fromRow(const QJsonObject& row);
  // The seven columns the page writes (never the Discord ones).
  QJsonObject toJson() const;

  struct Change {
    std::optional<bool> inAppEnabled, pushEnabled, muteDm, muteRaceLifecycle, muteTeam;
  };
  NotificationPrefs copyWith(const Change& change) const;

  bool operator==(const NotificationPrefs&) const = default;
};

// The signed-in user's notification preferences (table
// "notification_preferences", one row a rider keyed by rider_id). Every
// write is an upsert that merges on rider_id, so the columns it leaves out
// keep their stored values, and asks for the row back: a write the backend
// kept no row of is a failure, never a quiet success.
class NotificationPrefsService {
 public:
  // Signed out, or no row yet: the defaults. Failures are logged and reach the caller.
  static QCoro::Task<NotificationPrefs> load();
  // Writes the seven page columns. Signed out: the state error "Sign in required".
  static QCoro::Task<> save(NotificationPrefs prefs);
  // Upserts "discord_presence_visible" on the user's row. Signed out: fails
  // with the state error "Sign in required"; backend failures reach the caller.
  static QCoro::Task<> setDiscordPresenceVisible(bool visible);
  // The same with "discord_dm_enabled".
  static QCoro::Task<> setDiscordDmEnabled(bool enabled);
};

}  // namespace qor
