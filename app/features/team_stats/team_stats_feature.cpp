#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/features/team_stats/attendance/attendance_install.h"
#include "app/features/team_stats/club/club_install.h"
#include "app/features/team_stats/compare/compare_install.h"
#include "app/features/team_stats/my_squad/my_squad_install.h"
#include "app/features/team_stats/overview/overview_install.h"
#include "app/features/team_stats/recruiting/recruiting_install.h"
#include "app/features/team_stats/roster/roster_install.h"
#include "app/features/team_stats/settings/zrl_config_screen.h"
#include "app/features/team_stats/standings/standings_install.h"
#include "app/features/team_stats/state/team_stats_state.h"
#include "app/features/team_stats/strengths/strengths_install.h"
#include "app/features/team_stats/watchlist/watchlist_install.h"

namespace qor {

// Team stats and ZRL squads: the records, the service and the memory of each
// team's squads, whose club flag the shell's navigation follows; the
// watchlist's page and the watch toggle of other areas' rider lists.
void installTeamStatsFeature(FeatureRegistry& registry) {
  installTeamStatsOverview(registry);
  installStrengthsScreen(registry);
  installAttendanceScreen(registry);
  installZrlConfigScreen(registry);
  installMySquadCards();
  installTeamStatsStandings(registry);
  installWatchlistPieces(registry);
  installClubScreen(registry);
  installCompareSquads(registry);
  installRecruitingScreen(registry);
  installRosterLimitPieces();
  ShellHooks::instance().bindSeveralSquads = [] { TeamStatsMemory::instance().bindTeamContext(); };
}

}  // namespace qor
