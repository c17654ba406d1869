#include "app/features/data_hub/services/data_hub_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_query.h"

namespace qor::data_hub_api {

QCoro::Task<StandingsLatest> standings(bool force) {
  LeagueCache::StandingsRead read;
  read.force = force;
  read.waitIfStale = true;
  co_return co_await LeagueCache::instance().standingsLatest(read);
}

QCoro::Task<std::optional<QJsonObject>> condition(QString riderId) {
  const backend::RestResult r = co_await SupabaseService::client()
                                    .from(QStringLiteral("rider_condition"))
                                    .select(QStringLiteral("fitness, fatigue, sharpness, morale, match_load"))
                                    .eq(QStringLiteral("rider_id"), riderId)
                                    .order(QStringLiteral("recorded_at"), backend::Order::Desc)
                                    .limit(1)
                                    .maybeSingle();
  if (!r.data.isObject()) co_return std::nullopt;
  co_return r.data.toObject();
}

QCoro::Task<std::optional<QJsonObject>> latestScoredStage(QString seasonId) {
  const backend::RestResult r = co_await SupabaseService::client()
                                    .from(QStringLiteral("stages"))
                                    .select(QStringLiteral("id, name, stage_number"))
                                    .eq(QStringLiteral("season_id"), seasonId)
                                    .not_(backend::RestFilter::is(QStringLiteral("scored_at"), backend::IsValue::Null))
                                    .order(QStringLiteral("stage_number"), backend::Order::Desc)
                                    .limit(1)
                                    .maybeSingle();
  if (!r.data.isObject()) co_return std::nullopt;
  co_return r.data.toObject();
}

QCoro::Task<QJsonArray> stageBoard(QString stageId, QString divisionId, int limit) {
  const backend::RestResult rows = co_await SupabaseService::client()
                                       .from(QStringLiteral("stage_results"))
                                       .select(QStringLiteral("rider_id, position, points, time_seconds"))
                                       .eq(QStringLiteral("stage_id"), stageId)
                                       .eq(QStringLiteral("division_id"), divisionId)
                                       .order(QStringLiteral("position"), backend::Order::Asc)
                                       .limit(limit)
                                       .execute();
  QStringList ids;
  for (const QJsonValue& v : rows.rows()) ids << v.toObject().value(QStringLiteral("rider_id")).toString();
  QHash<QString, QString> names;
  if (!ids.isEmpty()) {
    const backend::RestResult riders = co_await SupabaseService::client()
                                           .from(QStringLiteral("riders"))
                                           .select(QStringLiteral("id, display_name"))
                                           .in(QStringLiteral("id"), backend::RestValues(ids))
                                           .execute();
    for (const QJsonValue& v : riders.rows())
      names.insert(v.toObject().value(QStringLiteral("id")).toString(),
                   v.toObject().value(QStringLiteral("display_name")).toString());
  }
  QJsonArray out;
  for (const QJsonValue& v : rows.rows()) {
    QJsonObject row = v.toObject();
    row.insert(QStringLiteral("rider_name"), names.value(row.value(QStringLiteral("rider_id")).toString(),
                                                         QStringLiteral("Unknown rider")));
    out.append(row);
  }
  co_return out;
}

}  // namespace qor::data_hub_api
