#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"

namespace qor {

SupabaseLeagueDataService::Sources SupabaseLeagueDataService::defaultSources() {
  Sources s;
  // The rider -> team map and the results season are shared league cache
  // entries, so every roster-based read uses the same 120 s map.
  s.currentTeams = [] { return LeagueCache::instance().currentTeams().task(); };
  s.resultsSeason = [] { return LeagueCache::instance().resultsSeason().task(); };
  s.rosterSalaries = [](QString teamId) { return fetchRosterSalaries(std::move(teamId)); };
  return s;
}

}  // namespace qor
