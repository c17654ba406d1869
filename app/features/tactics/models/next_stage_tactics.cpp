#include "app/features/tactics/models/next_stage_tactics.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/clock.h"

#include <exception>

namespace qor {

namespace {

// Awaits a started read and keeps its failure for later, so that two reads
// asked together both finish before either failure is passed on.
template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> read, std::exception_ptr& failure) {
  try {
    co_return co_await std::move(read);
  } catch (...) {
    failure = std::current_exception();
  }
  co_return std::nullopt;
}

}  // namespace

std::optional<Stage> nextUpcomingStage(const QList<Stage>& stages, const QDateTime& now) {
  const Stage* best = nullptr;
  for (const Stage& stage : stages) {
    if (stage.isCompleted()) continue;
    if (stage.raceDate && *stage.raceDate < now) continue;
    if (stage.isCancelled()) continue;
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
  std::exception_ptr seasonFailure;
  std::exception_ptr rosterFailure;
  auto seasonDone = settle(std::move(seasonRead), seasonFailure);
  auto rosterDone = settle(std::move(rosterRead), rosterFailure);
  const auto season = co_await std::move(seasonDone);
  const auto roster = co_await std::move(rosterDone);
  if (seasonFailure) std::rethrow_exception(seasonFailure);
  if (!season || !*season) co_return NextStageTactics::noSeason();
  const LeagueSeason& current = **season;
  const std::optional<QString> rosterSeason = roster ? *roster : std::nullopt;

  // The stages and the team, together; asked even while the season is on
  // hold, so their failures fail the load then too.
  QCoro::Task<QList<Stage>> stagesRead = CalendarService::instance().stagesForSeason(current.id);
  QCoro::Task<std::optional<QString>> teamRead =
      LeagueDataService::instance().myTeamId(rosterSeason.value_or(current.id));
  std::exception_ptr stagesFailure;
  std::exception_ptr teamFailure;
  auto stagesDone = settle(std::move(stagesRead), stagesFailure);
  auto teamDone = settle(std::move(teamRead), teamFailure);
  const auto stages = co_await std::move(stagesDone);
  const auto rosterTeam = co_await std::move(teamDone);
  if (stagesFailure) std::rethrow_exception(stagesFailure);
  if (teamFailure) std::rethrow_exception(teamFailure);

  std::optional<QString> team = rosterTeam ? *rosterTeam : std::nullopt;
  if (!team) {
    QCoro::Task<std::optional<QString>> owned = TransferService::instance().ownedClubId();
    team = co_await std::move(owned);
  }

  NextStageTactics tactics;
  tactics.hasSeason = true;
  tactics.teamId = team;
  tactics.onHold = current.onHold;
  if (!current.onHold) tactics.stage = nextUpcomingStage(stages.value_or(QList<Stage>()), clock().nowDateTime());
  co_return tactics;
}

}  // namespace qor
