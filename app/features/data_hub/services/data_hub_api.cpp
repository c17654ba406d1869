/*
 * Makes the data hub's reads, each a coroutine that ends in a value or passes its failure on to
 * the caller. The standings go through the shared league cache, while the condition and the stage
 * are queried from the backend each time. The ids are taken by value, so they live in the
 * coroutine while it waits.
 */
#include "app/features/data_hub/services/data_hub_api.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/league/league_cache.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_query.h"

namespace qor::data_hub_api {

// Just the force flag differs between loads; waitIfStale is set for quiet and forced ones alike.
QCoro::Task<StandingsLatest> standings(bool force) {
  LeagueCache::StandingsRead read;
  read.force = force;
  read.waitIfStale = true;
  co_return co_await LeagueCache::instance().standingsLatest(read);
}

// Sorting by recorded_at downwards and keeping one row gives the newest. The selected columns are
// those the hub's form tiles read.
QCoro::Task<std::optional<QJsonObject>> condition(QString riderId) {
  const backend::RestResult r = co_await SupabaseService::client()
                                    .from(QStringLiteral("rider_condition"))
                                    .select(QStringLiteral("fitness, fatigue, sharpness, morale, match_load"))
                                    .eq(QStringLiteral("rider_id"), riderId)
                                    .order(QStringLiteral("recorded_at"), backend::Order::Desc)
                                    .limit(1)
                                    .maybeSingle();
  // Without a matching row the answer holds no object, which becomes none here, not an error.
  if (!r.data.isObject()) co_return std::nullopt;
  co_return r.data.toObject();
}

// Latest means the highest stage_number among the stages with a scored_at, not the latest scoring
// time: if stage 3 is scored again after stage 5, stage 5 is still returned.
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

}  // namespace qor::data_hub_api
