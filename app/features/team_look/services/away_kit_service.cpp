/*
 * Reads and writes a team's away kit in the Supabase backend, using a table query to read and a
 * database function to save. Callers reach it through instance(), which prefers a service set for
 * tests.
 */
#include "app/features/team_look/services/away_kit_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"

#include <QJsonObject>

namespace qor {

namespace {
// Not owned: whoever sets it must keep it alive while it is in use, and null brings back the real
// service.
AwayKitService* gService = nullptr;
}  // namespace

AwayKitService& AwayKitService::instance() {
  if (gService) return *gService;
  // Created on the first call that finds no test service, then kept for the rest of the program.
  static SupabaseAwayKitService service;
  return service;
}

void AwayKitService::setInstanceForTesting(AwayKitService* service) {
  gService = service;
}

QCoro::Task<std::optional<KitSpec>> SupabaseAwayKitService::fetch(QString teamId) {
  QJsonValue row;
  bool unsupported = false;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("teams"))
                            .select(QStringLiteral("kit_away"))
                            .eq(QStringLiteral("id"), teamId)
                            .limit(1)
                            .maybeSingle();
    row = result.data;
  } catch (const std::exception& e) {
    // Only errors that point to the missing column are turned into AwayKitUnsupported; the others
    // are rethrown unchanged.
    const QString text = errorText(e);
    // 42703: the database knows no such column.
    if (!text.contains(QLatin1String("42703")) && !text.contains(QLatin1String("kit_away"))) throw;
    unsupported = true;
  }
  if (unsupported) throw AwayKitUnsupported();
  const QJsonValue kit = row.toObject().value(QStringLiteral("kit_away"));
  // A missing row, a null column and a value that is no object all end here as "no away kit".
  if (!kit.isObject()) co_return std::nullopt;
  co_return KitSpec::fromJson(kit);
}

QCoro::Task<std::optional<KitSpec>> SupabaseAwayKitService::save(QString teamId, std::optional<KitSpec> kit) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  // Removing the kit sends an explicit null, so the argument is present in both cases.
  args.insert(QStringLiteral("p_kit"), kit ? QJsonValue(kit->toJson()) : QJsonValue(QJsonValue::Null));
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_set_team_away_kit"), args);
  const QJsonValue stored = answer.toObject().value(QStringLiteral("kit_away"));
  if (!stored.isObject()) co_return std::nullopt;
  co_return KitSpec::fromJson(stored);
}

}  // namespace qor
