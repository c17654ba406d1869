#pragma once

#include "app/core/league/records/standings_latest.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What a page's first reads are, so the league cache can be warmed for it.
enum class PrefetchWarmUp {
  home,         // the home summary
  standings,    // the latest standings without a division, then their history
  peloton,      // the current season, then its peloton teams
  myTeam,       // the team summary id and the team summary together
  transfers,    // the transfer hub
  rosterTeam,   // the roster team
  teamSummary,  // the team summary
};

// One route path with its warm-up; paths are compared exactly (no patterns).
struct PrefetchRoute {
  QString path;
  PrefetchWarmUp warmUp;
};

// Warms the league cache for a page before the user opens it (when the
// pointer rests on a navigation target, and once after the shell starts).
// It only reads through the cache, never forces a load and keeps nothing
// itself, so repeated calls within an entry's lifetime cost nothing. Every
// error of a warm-up is swallowed. Main thread only.
class LeaguePrefetch {
 public:
  // Loads a standings board's history into its cache; failures are swallowed here.
  using StandingsHistoryWarm = std::function<QCoro::Task<>(StandingsLatest)>;

  // The routes with a warm-up: "/" and "/league" (home), "/standings",
  // "/peloton", "/my-team", "/contracts" and "/transfer" (transfers),
  // "/recruitment" (roster team), "/opposition" (team summary).
  static QList<PrefetchRoute> defaultRoutes();

  explicit LeaguePrefetch(QList<PrefetchRoute> routes = defaultRoutes());

  static LeaguePrefetch& instance();
  // Installs `prefetch` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(LeaguePrefetch* prefetch);

  // The route table's warm-ups replace the built-in list.
  void setRoutes(QList<PrefetchRoute> routes) { routes_ = std::move(routes); }
  const QList<PrefetchRoute>& routes() const { return routes_; }
  // The standings history cache's warm-up, run after a standings warm-up; none: skipped.
  void setStandingsHistoryWarm(StandingsHistoryWarm warm) { historyWarm_ = std::move(warm); }

  // The warm-up of the location's path (query and fragment ignored): the
  // built-in one, else the one a feature added to the feature registry; none
  // when signed out, for "/admin" and every path under it, and for a path
  // without a warm-up. The task never fails.
  std::optional<QCoro::Task<>> route(const QString& location) const;
  // The home and standings warm-ups together; none when signed out.
  std::optional<QCoro::Task<>> afterSignIn() const;

  // The path part of a location.
  static QString pathOf(const QString& location);
  static bool isAdminPath(const QString& path);

 private:
  std::optional<PrefetchWarmUp> warmUpFor(const QString& path) const;
  std::optional<QCoro::Task<>> run(QList<PrefetchWarmUp> warmUps) const;

  QList<PrefetchRoute> routes_;
  StandingsHistoryWarm historyWarm_;
};

}  // namespace qor
