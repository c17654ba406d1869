/*
 * Works out which team the stats pages are about and remembers, per team, whether it runs several
 * squads and which squad was chosen. The team comes from the team context first and from the
 * cached summary second. TeamStatsMemory keeps the club flag in step with the context:
 * restoreFor() loads the stored value on a change of team, and learn() replaces it once a squads
 * answer arrives.
 */
#include "app/features/team_stats/state/team_stats_state.h"

#include "app/core/league/league_cache.h"
#include "app/core/shell/shell_nav_tables.h"
#include "app/core/team/team_context_service.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/error.h"
#include "lib/base/prefs.h"

namespace qor {

namespace {

QCoro::Task<std::optional<TeamSummary>> readSummary() {
  co_return co_await LeagueCache::instance().myTeamSummary();
}

}  // namespace

std::optional<QString> teamStatsTeamOf(const std::optional<TeamContext>& context) {
  if (!context) return std::nullopt;
  if (context->isAdminViewing()) return context->viewAsTeamId;
  return context->teamId;
}

QCoro::Task<std::optional<QString>> teamStatsTeamId() {
  const std::optional<QString> team = teamStatsTeamOf(TeamContextService::instance().contextNotifier().value());
  if (team) co_return team;
  // settle() hands an exception back as a failure value, so a failed read is logged and ends as
  // "no team" instead of reaching the caller.
  const Settled<std::optional<TeamSummary>> summary = co_await settle(readSummary());
  if (summary.failure) {
    log(u"TeamStats", QStringLiteral("team summary read failed: ") + errorText(summary.failure));
    co_return std::nullopt;
  }
  // Two levels can be empty: the settled value, and the summary inside it for a user without a
  // team.
  if (!summary.value || !*summary.value) co_return std::nullopt;
  co_return (*summary.value)->id;
}

TeamStatsMemory& TeamStatsMemory::instance() {
  // Allocated once and never deleted, so it stays usable while other static objects are destroyed
  // at exit.
  static auto* memory = new TeamStatsMemory;
  return *memory;
}

ValueNotifier<bool>& TeamStatsMemory::isClub() {
  return teamRunsSeveralSquads();
}

void TeamStatsMemory::bindTeamContext() {
  if (bound_) return;
  bound_ = true;
  // The listener is the connection's context object; deleting it is what cuts the connection in
  // resetForTesting().
  listener_ = new QObject;
  auto& notifier = TeamContextService::instance().contextNotifier();
  QObject::connect(&notifier, &Notifier::changed, listener_, [this, &notifier] {
    restoreFor(teamStatsTeamOf(notifier.value()));
  });
  // The signal reports only later changes, so the team already in the context is applied here.
  restoreFor(teamStatsTeamOf(notifier.value()));
}

void TeamStatsMemory::restoreFor(const std::optional<QString>& teamId) {
  if (!teamId) {
    // Forgetting the team as well: after a sign-out the same team signing in
    // again must read its flag anew, not keep the false set here.
    currentTeam_.reset();
    isClub().setValue(false);
    return;
  }
  // For the same team the stored flag isn't read again, so a context change that keeps the team
  // leaves the current flag alone.
  if (currentTeam_ == teamId) return;
  currentTeam_ = teamId;
  isClub().setValue(prefs().getBool(clubKey(*teamId)).value_or(false));
}

void TeamStatsMemory::learn(const TeamSquads& squads) {
  // One squad or none gives false, two or more give true.
  const bool club = squads.squads.size() > 1;
  prefs().setBool(clubKey(squads.teamId), club);
  // An answer for a team the context has left by now (a view-as ended while
  // it loaded) is stored, but the shell keeps the flag of the context's team.
  const std::optional<QString> contextTeam = teamStatsTeamOf(TeamContextService::instance().contextNotifier().value());
  // Without a team in the context the answer is accepted, which covers a team found through the
  // cached summary.
  if (contextTeam && *contextTeam != squads.teamId) return;
  currentTeam_ = squads.teamId;
  isClub().setValue(club);
}

std::optional<QString> TeamStatsMemory::squadFor(const QString& teamId) const {
  return prefs().getString(squadKey(teamId));
}

void TeamStatsMemory::rememberSquad(const QString& teamId, const std::optional<QString>& squadId) {
  if (squadId)
    prefs().setString(squadKey(teamId), *squadId);
  else
    prefs().remove(squadKey(teamId));
}

void TeamStatsMemory::resetForTesting() {
  // Removes the connection before the flag is cleared; the stored preferences are left as they
  // are.
  delete listener_;
  listener_ = nullptr;
  bound_ = false;
  currentTeam_.reset();
  isClub().setValue(false);
}

}  // namespace qor
