#include "app/core/calendar/calendar_service.h"

#include "app/core/services/supabase_service.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>

namespace qor {

std::optional<Stage> Stage::fromJson(const QJsonObject& row) {
  const QJsonValue id = row.value(QStringLiteral("id"));
  if (!id.isString()) return std::nullopt;
  Stage s;
  s.id = id.toString();
  s.seasonId = readNonBlankString(row.value(QStringLiteral("season_id")));
  s.stageNumber = readIntLoose(row.value(QStringLiteral("stage_number"))).value_or(0);
  if (const auto name = readNonBlankString(row.value(QStringLiteral("name")))) s.name = *name;
  s.raceDate = readLocalDateTime(row.value(QStringLiteral("race_date")));
  s.distanceKm = readDouble(row.value(QStringLiteral("distance_km")));
  s.elevationM = readDouble(row.value(QStringLiteral("elevation_m")));
  s.world = readNonBlankString(row.value(QStringLiteral("world")));
  s.routeName = readNonBlankString(row.value(QStringLiteral("route_name")));
  s.lineupDeadline = readLocalDateTime(row.value(QStringLiteral("lineup_deadline")));
  return s;
}

QCoro::Task<std::optional<Stage>> CalendarService::stageById(QString stageId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("stages"))
                          .select(QStringLiteral("*"))
                          .eq(QStringLiteral("id"), stageId)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty() || !rows.first().isObject()) co_return std::nullopt;
  co_return Stage::fromJson(rows.first().toObject());
}

}  // namespace qor
