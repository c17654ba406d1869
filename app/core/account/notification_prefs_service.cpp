#include "app/core/account/notification_prefs_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"

#include <QJsonObject>

namespace qor {

namespace {

// The upsert of one flag on the user's row; throws when nobody is signed in.
backend::RestQuery flagWrite(const QString& column, bool value) {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) throw Error(QStringLiteral("StateError"), QStringLiteral("Sign in required"));
  backend::UpsertOptions options;
  options.onConflict = QStringLiteral("rider_id");
  return SupabaseService::client()
      .from(QStringLiteral("notification_preferences"))
      .upsert(QJsonObject{{QStringLiteral("rider_id"), *rider}, {column, value}}, options);
}

QCoro::Task<> setFlag(QString column, bool value) {
  const backend::RestQuery write = flagWrite(column, value);
  co_await write.execute();
}

}  // namespace

QCoro::Task<> NotificationPrefsService::setDiscordPresenceVisible(bool visible) {
  co_await setFlag(QStringLiteral("discord_presence_visible"), visible);
}

QCoro::Task<> NotificationPrefsService::setDiscordDmEnabled(bool enabled) {
  co_await setFlag(QStringLiteral("discord_dm_enabled"), enabled);
}

}  // namespace qor
