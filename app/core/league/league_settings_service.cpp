/*
 * Reads the league-wide switches from one backend row into a shared notifier, and writes two of
 * them back. A load fills a separate record first and publishes it in one step, so a field that
 * can't be read leaves the held value whole. A save marks the held value as not loaded, which is
 * what makes a recovery pass read the row again.
 */
#include "app/core/league/league_settings_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/checked_number.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <stdexcept>

namespace qor {

namespace {

// Absent or null: the default; any other type than the one expected fails the read.
bool boolField(const QJsonObject& row, const char* key, bool fallback) {
  const QJsonValue v = row.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return fallback;
  if (!v.isBool()) throw std::runtime_error(std::string("league_settings.") + key + " is not a boolean");
  return v.toBool();
}

// A whole number within 64 bits; a fraction or a number past the range is no
// integer and fails the read like a wrong type.
qint64 intField(const QJsonObject& row, const char* key, qint64 fallback) {
  const QJsonValue v = row.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return fallback;
  const auto n = jsonWholeInteger(v, OutOfRange::refuse);
  if (!n) throw std::runtime_error(std::string("league_settings.") + key + " is not an integer");
  return *n;
}

}  // namespace

LeagueSettingsService& LeagueSettingsService::instance() {
  static LeagueSettingsService service;
  return service;
}

void LeagueSettingsService::resetForTesting() {
  loadedThisRun_ = false;
  settings_.setValue(LeagueSettings());
}

QCoro::Task<> LeagueSettingsService::load() {
  try {
    auto& client = SupabaseService::client();
    const auto result = co_await client.from(QStringLiteral("league_settings"))
                            .select()
                            .eq(QStringLiteral("id"), QStringLiteral("default"))
                            .maybeSingle();
    // A missing row is no error: the held value stays, and if nothing was loaded before, `loaded`
    // remains false, so a later recovery tries again.
    if (!result.data.isObject()) co_return;
    const QJsonObject row = result.data.toObject();
    LeagueSettings s;
    s.maintenanceMode = boolField(row, "maintenance_mode", false);
    s.transferWindowOpen = boolField(row, "transfer_window_open", false);
    try {
      // A boolean answer overrides the row's column: false in the row and true from the function
      // give true. An answer of another type leaves the row's value and doesn't fail the load.
      const QJsonValue open = co_await client.rpc(QStringLiteral("fn_league_transfer_window_open"));
      if (open.isBool()) s.transferWindowOpen = open.toBool();
    } catch (...) {
      // The row's value stands.
    }
    s.prizePool = intField(row, "prize_pool", 5000);
    s.seasonsOnHold = boolField(row, "seasons_on_hold", false);
    s.loaded = true;
    // Set before the value is published, so a listener run by setValue already finds it true.
    loadedThisRun_ = true;
    settings_.setValue(s);
  } catch (const std::exception& e) {
    log(u"LeagueSettingsService", u"load failed: " + errorText(e));
  }
}

QCoro::Task<> LeagueSettingsService::saveAll(bool maintenanceMode, qint64 prizePool) {
  const QJsonObject row{{"id", "default"},
                        {"maintenance_mode", maintenanceMode},
                        {"prize_pool", prizePool},
                        {"updated_at", clock().nowDateTime().toString(Qt::ISODateWithMs)}};
  co_await SupabaseService::client().from(QStringLiteral("league_settings")).upsert(row).execute();
  // Taken after the write has finished, so a load that completed meanwhile isn't undone. The
  // transfer window and the seasons' hold aren't part of the write and keep their held values.
  LeagueSettings s = settings_.value();
  s.maintenanceMode = maintenanceMode;
  s.prizePool = prizePool;
  s.loaded = false;  // the next recovery pass reads the row again
  settings_.setValue(s);
}

}  // namespace qor
