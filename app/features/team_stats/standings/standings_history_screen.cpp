/*
 * Sets up a team stats frame whose body is one squad's standings. The frame's builder makes a
 * StandingsLoader for the squad in scope, and the loader's own builder turns each loaded answer
 * into a StandingsView, handing it the refresh function with which a write can ask for a reload.
 */
#include "app/features/team_stats/standings/standings_history_screen.h"

#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/standings/standings_loader.h"
#include "app/features/team_stats/standings/standings_parts.h"
#include "app/features/team_stats/standings/standings_view.h"

namespace qor {

namespace {

TeamStatsFrameOptions historyOptions(std::optional<QString> squadId) {
  TeamStatsFrameOptions o;
  o.title = QStringLiteral("Standings");
  o.subtitle = [](const TeamStatsScope&) { return QStringLiteral("Place after each Tuesday, points per race."); };
  o.builder = [](QWidget*, const TeamStatsScope& scope) -> QWidget* {
    // Without a squad there is no id to load by, so no loader is made.
    if (!scope.squad) return nullptr;
    TeamStatsApi* api = scope.api ? scope.api : &TeamStatsApi::instance();
    // The inner builder keeps its own copy of `scope`, because the loader calls it again after
    // later loads and palette changes, when the outer call has long returned.
    return new StandingsLoader(
        api, scope.teamId, scope.squad->id, QStringLiteral("the standings"),
        [scope](QWidget*, std::shared_ptr<const SquadStandings> standings, StandingsRefresh refresh) -> QWidget* {
          return new StandingsView(scope, std::move(standings), std::move(refresh));
        },
        QStringLiteral("standings-loader"));
  };
  o.squadId = std::move(squadId);
  o.showSwitcher = true;
  o.needsSquad = true;
  o.listKey = QStringLiteral("team-stats-standings");
  return o;
}

}  // namespace

StandingsHistoryScreen::StandingsHistoryScreen(std::optional<QString> squadId, QWidget* parent)
    : TeamStatsFrame(historyOptions(std::move(squadId)), parent) {
  setObjectName(QStringLiteral("standings-history-screen"));
}

}  // namespace qor
