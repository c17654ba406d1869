/*
 * Hands the season overview screen its data by forwarding each read to a shared service, through
 * an interface whose instance a test can swap.
 */
#include "app/features/season_overview/services/season_overview_api.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/zrl/zrl_api.h"

namespace qor {

namespace {
SeasonOverviewApi* testInstance = nullptr;
}

SeasonOverviewApi& SeasonOverviewApi::instance() {
  if (testInstance) return *testInstance;
  static LiveSeasonOverviewApi live;
  return live;
}

void SeasonOverviewApi::setInstanceForTesting(SeasonOverviewApi* api) { testInstance = api; }

QCoro::Task<std::optional<LeagueSeason>> LiveSeasonOverviewApi::season() {
  co_return co_await LeagueCache::instance().leagueSeason();
}

QCoro::Task<QList<LeagueStage>> LiveSeasonOverviewApi::stages(QString seasonId) {
  co_return co_await LeagueDataService::instance().stagesForSeason(std::move(seasonId));
}

QCoro::Task<LeagueSettings> LiveSeasonOverviewApi::settings() {
  LeagueSettingsService& service = LeagueSettingsService::instance();
  // Loads only while the settings are not marked loaded, so later calls reuse the held value. The
  // value is read again after the load, since the first look came before it.
  if (!service.settings().value().loaded) co_await service.load();
  co_return service.settings().value();
}

QCoro::Task<ZrlBoard> LiveSeasonOverviewApi::zrl() {
  co_return co_await ZrlApi::instance().board(std::nullopt, 10);
}

}  // namespace qor
