/*
 * Drops the cached team at once, then races a detached reload against a timer: both complete one
 * shared Completer, and whichever comes first ends the wait.
 */
#include "app/core/invites/join_refresh.h"

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

namespace qor {

namespace {

QCoro::Task<> loadContext(Completer<> done) {
  try {
    auto loading = TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
    co_await std::move(loading);
  } catch (...) {
  }
  // Reached after a failure too, since the catch swallows it; otherwise a failed load would hold
  // the caller until the timer fires.
  done.complete();
}

}  // namespace

QCoro::Task<> refreshTeamAfterJoining(std::chrono::milliseconds limit) {
  LeagueCache::instance().invalidateMyTeam();
  Completer<> settled;
  TimerHandle timer = clock().singleShot(limit, [settled]() mutable { settled.complete(); });
  startDetached(loadContext(settled));
  co_await settled.future();
  timer.cancel();
}

}  // namespace qor
