/*
 * Gathers what the tactics screen needs in two rounds of paired reads: season and roster season
 * first, then stages and team, which need the ids from the first round. Both reads of a pair are
 * awaited before either failure is rethrown. The results end up in one value, with the stage
 * picked from the list by number and date.
 */
#include "app/features/tactics/models/next_stage_tactics.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <exception>

namespace qor {

std::optional<Stage> nextUpcomingStage(const QList<Stage>& stages, const QDateTime& now) {
  const Stage* best = nullptr;
  for (const Stage& stage : stages) {
    if (stage.isCompleted()) continue;
    // Strict comparison: a stage whose race date equals `now` still counts.
    if (stage.raceDate && *stage.raceDate < now) continue;
    if (stage.isCancelled()) continue;
    // Numbers decide, not list order or dates: open stages 7, 5, 6 give 5.
    if (!best || stage.stageNumber < best->stageNumber) best = &stage;
  }
  if (!best) return std::nullopt;
  return *best;
}

QCoro::Task<NextStageTactics> loadNextStageTactics() {
  // The season and the roster season are asked together; only the season's
  // failure fails the load (the team is then looked up for the season).
  QCoro::Task<std::optional<LeagueSeason>> seasonRead = LeagueCache::instance().leagueSeason();
  QCoro::Task<std::optional<QString>> rosterRead = LeagueCache::instance().rosterSeasonId();
  auto seasonDone = settle(std::move(seasonRead));
  auto rosterDone = settle(std::move(rosterRead));
  const Settled<std::optional<LeagueSeason>> season = co_await std::move(seasonDone);
  const Settled<std::optional<QString>> roster = co_await std::move(rosterDone);
  if (season.failure) std::rethrow_exception(season.failure);
  // The outer optional is the read's result, the inner one the season itself, so this must follow
  // the failure check.
  if (!*season.value) co_return NextStageTactics::noSeason();
  // Refers into `season`, which lives in the coroutine frame and so outlasts the awaits below.
  const LeagueSeason& current = **season.value;
  const std::optional<QString> rosterSeason = roster.failure ? std::nullopt : *roster.value;

  // The stages and the team, together; asked even while the season is on
  // hold, so their failures fail the load then too.
  QCoro::Task<QList<Stage>> stagesRead = CalendarService::instance().stagesForSeason(current.id);
  QCoro::Task<std::optional<QString>> teamRead =
      LeagueDataService::instance().myTeamId(rosterSeason.value_or(current.id));
  auto stagesDone = settle(std::move(stagesRead));
  auto teamDone = settle(std::move(teamRead));
  const Settled<QList<Stage>> stages = co_await std::move(stagesDone);
  const Settled<std::optional<QString>> rosterTeam = co_await std::move(teamDone);
  // If both reads failed, the stages' failure is the one reported.
  if (stages.failure) std::rethrow_exception(stages.failure);
  if (rosterTeam.failure) std::rethrow_exception(rosterTeam.failure);

  std::optional<QString> team = *rosterTeam.value;
  if (!team) {
    // Asked only when the lookup found no team; not settled, so a failure here leaves the
    // coroutine directly.
    QCoro::Task<std::optional<QString>> owned = TransferService::instance().ownedClubId();
    team = co_await std::move(owned);
  }

  NextStageTactics tactics;
  tactics.hasSeason = true;
  tactics.teamId = team;
  tactics.onHold = current.onHold;
  // The clock is read after all awaits, so a stage whose race date passes during the load is
  // skipped.
  if (!current.onHold) tactics.stage = nextUpcomingStage(*stages.value, clock().nowDateTime());
  co_return tactics;
}

}  // namespace qor
