/*
 * Decides whose objective belongs with a stage and shows its panel when there is one. The
 * constructor hides the card and starts load, which awaits resolve; that reads the team context
 * and the owned team, wraps the services as two lookups and leaves the decision to
 * resolveStageObjectiveTarget. The outcome comes back to load, which stores it, renders and
 * signals the end. A missing team, division or race is a normal outcome without a target, not an
 * error.
 */
#include "app/features/stage_page/views/objective/stage_race_objective_card.h"

#include "app/core/league/league_data_service.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/features/race_meta/race_meta_api.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

#include <utility>

namespace qor {

QCoro::Task<std::optional<StageObjectiveTarget>> resolveStageObjectiveTarget(
    std::optional<TeamContext> context, DivisionLookup divisionOf, std::optional<QString> divisionId,
    std::optional<QString> teamId, std::optional<QString> ownedTeamId, RaceLookup raceOf, QDateTime now) {
  // True only when there is a context, so the uses of context guarded by this flag need no test of
  // their own.
  const bool viewingAs = context && context->viewAsTeamId.has_value();
  std::optional<QString> team;
  if (viewingAs) team = context->viewAsTeamId;
  else if (ownedTeamId) team = ownedTeamId;
  else if (teamId) team = teamId;
  else if (context) team = context->ownTeamId();
  if (!team) co_return std::nullopt;
  std::optional<QString> division = divisionId;
  // The given division belongs to the given team and is kept only when that team was chosen. With
  // team A in division D1 given but team B owned, the choice is B, so D1 is dropped and B's
  // division is looked up. A missing teamId also differs from the chosen team.
  if (viewingAs || team != teamId || !divisionId) {
    auto lookup = divisionOf(*team);
    division = co_await std::move(lookup);
  }
  if (!division) co_return std::nullopt;
  auto raceRead = raceOf(*division);
  const std::optional<Race> race = co_await std::move(raceRead);
  // The lookup's result is checked again here, so a race of another tier or another division never
  // reaches the panel.
  if (!race || race->tier != u"league" || race->divisionId != division || race->cancelledAt) co_return std::nullopt;
  // The comparison is strict: a race scheduled for exactly this moment counts as started.
  const bool upcoming = race->scheduledAt > now;
  StageObjectiveTarget target;
  target.teamId = *team;
  target.race = *race;
  TeamCanOptions options;
  options.ownedTeamId = ownedTeamId;
  target.maySet = teamCan(context, team, QStringLiteral("objective.race.set"), options);
  // Set only when the team right is missing, so the two flags are never both true.
  target.adminMaySet = !target.maySet && viewingAs && context->isLeagueAdmin;
  if (!upcoming) {
    target.maySet = false;
    target.adminMaySet = false;
  }
  co_return target;
}

StageRaceObjectiveCard::StageRaceObjectiveCard(Stage stage, std::optional<QString> teamId,
                                               std::optional<QString> divisionId, QWidget* parent)
    : QWidget(parent), stage_(std::move(stage)), teamId_(std::move(teamId)), divisionId_(std::move(divisionId)) {
  setObjectName(QStringLiteral("stage-race-objective"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Hidden from the start, so the card takes no room in its parent's layout while the lookups run.
  hide();
  startDetached(load(QPointer<StageRaceObjectiveCard>(this)));
}

QCoro::Task<std::optional<StageObjectiveTarget>> StageRaceObjectiveCard::resolve(Stage stage,
                                                                                 std::optional<QString> teamId,
                                                                                 std::optional<QString> divisionId) {
  // Ends before any service is asked; the later read of seasonId relies on this test.
  if (stage.cancelledAt || !stage.seasonId) co_return std::nullopt;
  // Held by reference across the awaits and inside raceOf, so the service must outlive this
  // coroutine.
  EconomyService& economy = economyServiceProvider();
  const std::optional<QString> userId = currentUserIdProvider();
  auto contextRead = myTeamContext();
  const std::optional<TeamContext> context = co_await std::move(contextRead);
  std::optional<QString> owned;
  if (userId) {
    try {
      auto ownedRead = economy.ownedTeamId(*userId);
      owned = co_await std::move(ownedRead);
    } catch (...) {
      // A failed read counts as owning no team, so the choice falls back to the given team or the
      // context's own. A failing context or division read is not caught here and travels up to
      // load.
      owned.reset();
    }
  }
  const QString seasonId = *stage.seasonId;
  const QString stageId = stage.id;
  DivisionLookup divisionOf = [seasonId](QString team) {
    return LeagueDataService::instance().enrolledDivisionId(std::move(team), seasonId);
  };
  RaceLookup raceOf = [&economy, stageId](QString division) {
    return economy.raceForStage(stageId, std::optional<QString>(std::move(division)));
  };
  auto resolving = resolveStageObjectiveTarget(context, divisionOf, divisionId, teamId, owned, raceOf,
                                               clock().nowDateTime());
  co_return co_await std::move(resolving);
}

QCoro::Task<> StageRaceObjectiveCard::load(QPointer<StageRaceObjectiveCard> self) {
  std::optional<StageObjectiveTarget> target;
  try {
    // The three values are copied into resolve, which is static, so nothing touches the card while
    // the lookups are suspended.
    auto pending = resolve(self->stage_, self->teamId_, self->divisionId_);
    target = co_await std::move(pending);
  } catch (const std::exception& e) {
    log(u"StageRaceObjectiveCard", errorText(e));
    target.reset();
  }
  // The card may have been destroyed during the await; self is then null and nothing may be
  // written or signalled.
  if (!self) co_return;
  self->target_ = std::move(target);
  // Set after a failure too: it says that the attempt ended, not that a target was found.
  self->resolved_ = true;
  self->render();
  Q_EMIT self->resolveEnded();
}

// Adds a panel without removing an earlier one, so it must run at most once for each card, as it
// does now through the constructor's single load.
void StageRaceObjectiveCard::render() {
  if (!target_) {
    hide();
    return;
  }
  layout()->setContentsMargins(0, 16, 0, 0);
  auto* panel = makeRaceObjectivePanel(target_->teamId, target_->race.id, target_->maySet, target_->adminMaySet);
  panel->setObjectName(QStringLiteral("objective-") + target_->teamId + QLatin1Char('-') + target_->race.id);
  layout()->addWidget(panel);
  show();
}

}  // namespace qor
