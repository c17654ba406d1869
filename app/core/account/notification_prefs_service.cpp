/*
 * Reads and writes the signed-in rider's row of notification preferences. load() turns the row
 * into a NotificationPrefs through fromRow(). The writes, whether save() with the page's columns
 * or a setter with a single flag, share rowWrite(), which binds the values to the rider, and
 * runWrite(), which sends them and checks that a row came back.
 */
#include "app/core/account/notification_prefs_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_client.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonObject>

namespace qor {

namespace {

const QString kTable = QStringLiteral("notification_preferences");

// Throws before a request is built, so a signed-out write never reaches the backend.
QString signedInRider() {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) throw Error(QStringLiteral("StateError"), QStringLiteral("Sign in required"));
  return *rider;
}

// The upsert of `values` on the user's row, merging on rider_id, with the
// row asked back.
backend::RestQuery rowWrite(QJsonObject values) {
  // Insert replaces a rider_id already among the values, so the write is for the signed-in rider
  // whatever the caller passed.
  values.insert(QStringLiteral("rider_id"), signedInRider());
  backend::UpsertOptions options;
  options.onConflict = QStringLiteral("rider_id");
  return SupabaseService::client().from(kTable).upsert(values, options).select(QStringLiteral("rider_id"));
}

// A write that came back without the row did not land on it.
QCoro::Task<> runWrite(backend::RestQuery write) {
  const backend::RestResult written = co_await write.execute();
  if (written.rows().isEmpty())
    throw Error(QStringLiteral("StateError"), QStringLiteral("The backend kept no notification preferences."));
}

QCoro::Task<> setFlag(QString column, bool value) {
  const backend::RestQuery write = rowWrite(QJsonObject{{column, value}});
  co_await runWrite(write);
}

}  // namespace

// The defaults here must match the member initialisers of the struct: load() answers a plain
// NotificationPrefs{} when there is no row, and an empty row has to read the same.
NotificationPrefs NotificationPrefs::fromRow(const QJsonObject& row) {
  NotificationPrefs p;
  p.inAppEnabled = strict::boolean(row, u"in_app_enabled", true);
  p.pushEnabled = strict::boolean(row, u"push_enabled", true);
  p.emailDigestEnabled = strict::boolean(row, u"email_digest_enabled", false);
  p.muteDm = strict::boolean(row, u"mute_dm", false);
  p.muteTask = strict::boolean(row, u"mute_task", false);
  p.muteRaceLifecycle = strict::boolean(row, u"mute_race_lifecycle", false);
  p.muteTeam = strict::boolean(row, u"mute_team", false);
  // Kept apart from false: an absent or null column leaves the optional empty, so a reader can
  // tell "never set" from "switched off".
  const QJsonValue discord = row.value(u"discord_dm_enabled");
  if (!discord.isUndefined() && !discord.isNull()) p.discordDmEnabled = strict::boolean(row, u"discord_dm_enabled", false);
  return p;
}

// Leaving out discordDmEnabled keeps an older copy of the preferences from overwriting what
// setDiscordDmEnabled() has stored since.
QJsonObject NotificationPrefs::toJson() const {
  return QJsonObject{{QStringLiteral("in_app_enabled"), inAppEnabled},
                     {QStringLiteral("push_enabled"), pushEnabled},
                     {QStringLiteral("email_digest_enabled"), emailDigestEnabled},
                     {QStringLiteral("mute_dm"), muteDm},
                     {QStringLiteral("mute_task"), muteTask},
                     {QStringLiteral("mute_race_lifecycle"), muteRaceLifecycle},
                     {QStringLiteral("mute_team"), muteTeam}};
}

// Each test asks whether the optional holds a value, not whether that value is true: muteDm set to
// false turns muting off, while an empty muteDm keeps the current setting. Fields that Change
// lacks, such as emailDigestEnabled, are carried over.
NotificationPrefs NotificationPrefs::copyWith(const Change& change) const {
  NotificationPrefs p = *this;
  if (change.inAppEnabled) p.inAppEnabled = *change.inAppEnabled;
  if (change.pushEnabled) p.pushEnabled = *change.pushEnabled;
  if (change.muteDm) p.muteDm = *change.muteDm;
  if (change.muteRaceLifecycle) p.muteRaceLifecycle = *change.muteRaceLifecycle;
  if (change.muteTeam) p.muteTeam = *change.muteTeam;
  return p;
}

QCoro::Task<NotificationPrefs> NotificationPrefsService::load() {
  const std::optional<QString> rider = SupabaseService::currentUserId();
  if (!rider) co_return NotificationPrefs{};
  try {
    const backend::RestQuery read =
        SupabaseService::client().from(kTable).select(QStringLiteral("*")).eq(QStringLiteral("rider_id"), *rider).limit(1);
    const backend::RestResult result = co_await read.execute();
    const QJsonArray rows = result.rows();
    if (rows.isEmpty()) co_return NotificationPrefs{};
    // Inside the try, so a column of the wrong type is logged and passed on like a failed read.
    co_return NotificationPrefs::fromRow(rows.first().toObject());
  } catch (const std::exception& e) {
    log(u"NotificationPrefsService", QStringLiteral("load failed: ") + errorText(e));
    throw;
  }
}

QCoro::Task<> NotificationPrefsService::save(NotificationPrefs prefs) {
  // Built outside the try: the "Sign in required" error reaches the caller without a "save failed"
  // log line.
  const backend::RestQuery write = rowWrite(prefs.toJson());
  try {
    co_await runWrite(write);
  } catch (const std::exception& e) {
    log(u"NotificationPrefsService", QStringLiteral("save failed: ") + errorText(e));
    throw;
  }
}

QCoro::Task<> NotificationPrefsService::setDiscordPresenceVisible(bool visible) {
  co_await setFlag(QStringLiteral("discord_presence_visible"), visible);
}

QCoro::Task<> NotificationPrefsService::setDiscordDmEnabled(bool enabled) {
  co_await setFlag(QStringLiteral("discord_dm_enabled"), enabled);
}

}  // namespace qor
