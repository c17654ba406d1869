/*
 * Loads league data ahead of the page that will show it, chosen by the path of a location. The
 * route table is consulted first and the feature registry second, while sign-in starts a fixed
 * pair. Table and sign-in warm-ups pass through run, which needs a signed-in rider and returns one
 * task covering them all; they read through LeagueCache, and their errors end inside them.
 */
#include "app/core/league/route_prefetch.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"

#include <QUrl>

#include <vector>

#include "lib/base/instance.h"

namespace qor {

namespace {

std::optional<QString> currentRider() {
  const auto user = SupabaseService::currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// The rider the warm-up started for is still the one signed in.
bool still(const QString& rider) {
  // Signed out reads as none, which equals no rider id, so it counts as a change.
  return currentRider() == rider;
}

// The rider is taken by value because a coroutine can resume after the caller's argument is gone.
QCoro::Task<> warmStandings(QString rider, LeaguePrefetch::StandingsHistoryWarm history) {
  const StandingsLatest standings = co_await LeagueCache::instance().standingsLatest();
  // Checked after the await, since the rider can change while the read is suspended. An unset
  // history callback also ends the warm-up here, with the standings already read.
  if (!still(rider) || !history) co_return;
  co_await history(standings);
}

QCoro::Task<> warmPeloton(QString rider) {
  const auto season = co_await LeagueCache::instance().leagueSeason();
  // The team list needs the season's id, so these two reads must run one after the other.
  if (!season || !still(rider)) co_return;
  (void)co_await LeagueCache::instance().pelotonTeams(season->id);
}

QCoro::Task<> warmMyTeam() {
  auto& cache = LeagueCache::instance();
  // Both calls are made before either is awaited, so the reads can overlap.
  auto teamId = cache.myTeamSummaryId();
  auto summary = cache.myTeamSummary();
  (void)co_await std::move(teamId);
  (void)co_await std::move(summary);
}

QCoro::Task<> warm(PrefetchWarmUp warmUp, QString rider, LeaguePrefetch::StandingsHistoryWarm history) {
  auto& cache = LeagueCache::instance();
  switch (warmUp) {
    case PrefetchWarmUp::home:
      (void)co_await cache.homeSummary();
      break;
    case PrefetchWarmUp::standings:
      co_await warmStandings(rider, std::move(history));
      break;
    case PrefetchWarmUp::peloton:
      co_await warmPeloton(rider);
      break;
    case PrefetchWarmUp::myTeam:
      co_await warmMyTeam();
      break;
    case PrefetchWarmUp::transfers:
      (void)co_await cache.transferHub();
      break;
    case PrefetchWarmUp::rosterTeam:
      (void)co_await cache.myRosterTeam();
      break;
    case PrefetchWarmUp::teamSummary:
      (void)co_await cache.myTeamSummary();
      break;
  }
}

// One warm-up whose errors end it silently.
QCoro::Task<> warmQuietly(PrefetchWarmUp warmUp, QString rider, LeaguePrefetch::StandingsHistoryWarm history) {
  // Caught around each single warm-up, so one failure does not keep warmTogether from awaiting the
  // rest.
  try {
    co_await warm(warmUp, std::move(rider), std::move(history));
  } catch (...) {
    // The page's own read will try again.
  }
}

// Starts every warm-up at once and completes when all are done.
QCoro::Task<> warmTogether(QList<PrefetchWarmUp> warmUps, QString rider, LeaguePrefetch::StandingsHistoryWarm history) {
  std::vector<QCoro::Task<>> running;
  running.reserve(static_cast<std::size_t>(warmUps.size()));
  // A QCoro task runs from the call up to its first suspension, so this loop launches them all and
  // the next one only waits. Rider and callback are copied because every task needs its own.
  for (PrefetchWarmUp w : warmUps) running.push_back(warmQuietly(w, rider, history));
  for (auto& task : running) co_await std::move(task);
}

}  // namespace

QList<PrefetchRoute> LeaguePrefetch::defaultRoutes() {
  return {
      {QStringLiteral("/"), PrefetchWarmUp::home},
      {QStringLiteral("/league"), PrefetchWarmUp::home},
      {QStringLiteral("/standings"), PrefetchWarmUp::standings},
      {QStringLiteral("/peloton"), PrefetchWarmUp::peloton},
      {QStringLiteral("/my-team"), PrefetchWarmUp::myTeam},
      {QStringLiteral("/contracts"), PrefetchWarmUp::transfers},
      {QStringLiteral("/transfer"), PrefetchWarmUp::transfers},
      {QStringLiteral("/recruitment"), PrefetchWarmUp::rosterTeam},
      {QStringLiteral("/opposition"), PrefetchWarmUp::teamSummary},
  };
}

bool LeaguePrefetch::isAdminPath(const QString& path) {
  // The trailing slash keeps a path such as "/administer" from matching.
  return path == QStringLiteral("/admin") || path.startsWith(QStringLiteral("/admin/"));
}

LeaguePrefetch::LeaguePrefetch(QList<PrefetchRoute> routes) : routes_(std::move(routes)) {}

LeaguePrefetch& LeaguePrefetch::instance() {
  return Instance<LeaguePrefetch>::get();
}

void LeaguePrefetch::setInstanceForTesting(LeaguePrefetch* prefetch) {
  Instance<LeaguePrefetch>::setForTesting(prefetch);
}

QString LeaguePrefetch::pathOf(const QString& location) {
  // Drops query and fragment: "/standings?tab=green#top" is looked up as "/standings".
  return QUrl(location).path();
}

std::optional<PrefetchWarmUp> LeaguePrefetch::warmUpFor(const QString& path) const {
  // Tested before the table, so even a listed admin path gets no warm-up.
  if (isAdminPath(path)) return std::nullopt;
  // Whole paths are compared and the first match wins; with the default routes "/standings/" finds
  // nothing.
  for (const auto& route : routes_)
    if (route.path == path) return route.warmUp;
  return std::nullopt;
}

std::optional<QCoro::Task<>> LeaguePrefetch::run(QList<PrefetchWarmUp> warmUps) const {
  // The id is fixed here, and the later checks compare against it.
  const auto rider = currentRider();
  if (!rider) return std::nullopt;
  return warmTogether(std::move(warmUps), *rider, historyWarm_);
}

std::optional<QCoro::Task<>> LeaguePrefetch::route(const QString& location) const {
  const QString path = pathOf(location);
  const auto warmUp = warmUpFor(path);
  // A path in the table ends here even when run gives none, so features are asked only about paths
  // the table lacks.
  if (warmUp) return run({*warmUp});
  // A feature's own warm-up, under the same rules: never signed out, never for admin pages.
  if (isAdminPath(path) || !currentRider()) return std::nullopt;
  if (auto featureWarmUp = FeatureRegistry::instance().warmUpFor(path)) return featureWarmUp();
  return std::nullopt;
}

std::optional<QCoro::Task<>> LeaguePrefetch::afterSignIn() const {
  return run({PrefetchWarmUp::home, PrefetchWarmUp::standings});
}

}  // namespace qor
