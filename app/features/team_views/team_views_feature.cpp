#include "app/core/feature/feature_registry.h"
#include "app/core/team/team_tab_views.h"
#include "app/features/performance/performance_api.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_numbers_view.h"
#include "app/features/team_views/views/team_tactics_view.h"
#include "app/features/team_views/views/team_training_board_view.h"

namespace qor {

namespace {

QCoro::Task<std::optional<QHash<QString, RaceRole>>> defaultRoles(QString teamId) {
  const std::optional<TeamTactics> tactics = co_await TeamViewsApi::instance().tactics(teamId);
  if (!tactics) co_return std::nullopt;
  QHash<QString, RaceRole> roles;
  for (const auto& [riderId, role] : tactics->roles()) roles.insert(riderId, role);
  co_return roles;
}

QCoro::Task<std::optional<RacePlan>> stagePlanStart(QString teamId) {
  const std::optional<TeamTactics> tactics = co_await TeamViewsApi::instance().tactics(teamId);
  co_return tactics ? tactics->stagePlanStart() : std::nullopt;
}

}  // namespace

// The team views register no route: My Team hosts them as its "Tactics",
// "Training" and "Numbers" tabs, the data hub embeds the numbers and the
// performance page the training board. New line-ups and stage plans start
// from the team's default tactics.
void installTeamViewsFeature(FeatureRegistry& registry) {
  (void)registry;
  TeamTabViews::install(TeamTabView::tactics,
                        [](const QString& teamId, bool) -> QWidget* { return new TeamTacticsView(teamId); });
  TeamTabViews::install(TeamTabView::training, [](const QString& teamId, bool compact) -> QWidget* {
    return new TeamTrainingBoardView(teamId, compact);
  });
  TeamTabViews::install(TeamTabView::numbers, [](const QString& teamId, bool compact) -> QWidget* {
    return new TeamNumbersView(teamId, compact, 16);
  });
  installPerformanceTeamBoard([](const QString& teamId, QWidget* parent) -> QWidget* {
    return new TeamTrainingBoardView(teamId, true, parent);
  });
  StageLineupSection::installDefaultRolesLoader(defaultRoles);
  StagePlanSection::installDefaultsLoader(stagePlanStart);
}

}  // namespace qor
