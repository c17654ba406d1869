/*
 * Fetches a team's League readiness by calling a backend function and turning its JSON answer into
 * a record; callers reach the reader through one access point that a test can redirect.
 */
#include "app/core/league/league_readiness_api.h"

#include "app/core/backend/supabase_service.h"

namespace qor {

namespace {
LeagueReadinessApi* testInstance = nullptr;

// Takes the task by value, so the coroutine's own frame keeps it alive until the answer arrives.
QCoro::Task<LeagueReadiness> readinessFrom(QCoro::Task<QJsonValue> answer) {
  co_return LeagueReadiness::fromResponse(co_await std::move(answer));
}
}  // namespace

LeagueReadinessApi& LeagueReadinessApi::instance() {
  if (testInstance) return *testInstance;
  static SupabaseLeagueReadinessApi api;
  return api;
}

void LeagueReadinessApi::setInstanceForTesting(LeagueReadinessApi* api) {
  testInstance = api;
}

QCoro::Task<LeagueReadiness> SupabaseLeagueReadinessApi::lines(QString teamId) {
  return readinessFrom(
      SupabaseService::client().rpc(QStringLiteral("fn_league_readiness_lines"), {{QStringLiteral("p_team"), teamId}}));
}

}  // namespace qor
