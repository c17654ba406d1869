/*
 * Loads the desk of one team and keeps the result in a single state that listeners read after
 * changed(). setTeam() clears that state and calls load(), which starts run() detached with a
 * ticket and its own copy of the team. run() asks for the League status first, then fetches either
 * the League desk or just the team's name. After each wait it checks that the loader still exists
 * and that its ticket is the newest before it writes anything.
 */
#include "app/features/race_desk/services/race_desk_load.h"

#include "app/core/errors/error_texts.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/utils/permission_errors.h"
#include "app/features/race_desk/services/race_desk_access.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

namespace qor {

namespace {

QCoro::Task<std::optional<QString>> cachedStatus(QString teamId) {
  co_return co_await LeagueStatusCache::instance().statusOf(std::move(teamId));
}

}  // namespace

RaceDeskLoad::RaceDeskLoad(StatusOf statusOf, QObject* parent)
    : QObject(parent), statusOf_(statusOf ? std::move(statusOf) : StatusOf(&cachedStatus)) {}

void RaceDeskLoad::setTeam(Team team) {
  // The same team with the same rights only takes the new names, without a reload or a signal. An
  // empty id is excluded, so it goes through the full reset.
  if (team.teamId == team_.teamId && team.leagueRights == team_.leagueRights && !team_.teamId.isEmpty()) {
    team_.teamNames = std::move(team.teamNames);
    return;
  }
  team_ = std::move(team);
  // load() returns before taking a ticket when the team id is empty, so this call is what makes
  // answers still on their way stale in that case.
  loads_.invalidate();
  state_ = RaceDeskState{};
  Q_EMIT changed();
  load();
}

void RaceDeskLoad::load(bool silent) {
  if (team_.teamId.isEmpty()) return;
  if (!silent) {
    state_.loading = true;
    state_.error.reset();
    Q_EMIT changed();
  }
  // run() is static and gets a QPointer and copies, because the loader may be deleted while the
  // load is waiting.
  startDetached(run(QPointer<RaceDeskLoad>(this), loads_.take(), team_, silent));
}

QCoro::Task<bool> RaceDeskLoad::isOutsideLeague(StatusOf statusOf, QString teamId) {
  try {
    const std::optional<QString> status = co_await statusOf(teamId);
    co_return !LeagueStatus::inLeague(status);
  } catch (...) {
    // An unknown status counts as inside the League.
    co_return false;
  }
}

QCoro::Task<> RaceDeskLoad::run(QPointer<RaceDeskLoad> self, LoadTicket ticket, Team team, bool silent) {
  const bool outside = co_await isOutsideLeague(self->statusOf_, team.teamId);
  // Every answer below belongs to `team` and to this load: a newer load or
  // another team makes it stale, and a stale answer stores nothing.
  if (!self || !ticket.isNewest()) co_return;
  if (!outside && team.leagueRights) {
    // settle() hands a failure back as a value, so the staleness check below comes first for
    // failures as well and an outdated error is never shown.
    const Settled<std::optional<RaceDesk>> answer = co_await settle(RacePlanApi::instance().raceDesk(team.teamId));
    const std::exception_ptr failure = answer.failure;
    if (!self || !ticket.isNewest() || self->team_.teamId != team.teamId) co_return;
    RaceDeskState& s = self->state_;
    if (failure) {
      // A silent failure leaves before any field is written and before changed(), so the desk on
      // screen stays.
      if (silent) co_return;
      const auto& context = TeamContextService::instance().contextNotifier().value();
      s.desk.reset();
      s.loading = false;
      s.adminRefused =
          adminViewRefusal(failure, context ? std::optional<bool>(context->isAdminViewing()) : std::nullopt)
              .has_value();
      s.error = friendlyErrorText(failure);
    } else {
      // The answer holds an optional desk, so a successful load can still leave the desk empty,
      // with no error set.
      s.desk = *answer.value;
      s.loading = false;
      s.error.reset();
      s.adminRefused = false;
    }
    Q_EMIT self->changed();
    co_return;
  }
  std::optional<QString> name;
  // A name already known saves the request; otherwise the read may suspend, which is why the
  // checks are repeated below.
  if (team.teamNames.contains(team.teamId))
    name = team.teamNames.value(team.teamId);
  else
    name = co_await readDeskTeamName(team.teamId);
  if (!self || !ticket.isNewest() || self->team_.teamId != team.teamId) co_return;
  RaceDeskState& s = self->state_;
  s.zrlOnly = true;
  // Tells apart the two ways to get here: a team inside the League whose user lacks the right has
  // zrlOnly true and outsideLeague false.
  s.outsideLeague = outside;
  s.teamName = name;
  s.desk.reset();
  s.loading = false;
  s.error.reset();
  Q_EMIT self->changed();
}

}  // namespace qor
