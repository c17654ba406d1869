#include "app/features/team_stats/overview/overview_load.h"

#include "app/features/team_stats/overview/overview_rules.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "lib/base/log.h"

namespace qor {

namespace {

// The value of a read already under way, or none when it failed: the page
// stands without it, so the failure is only logged.
template <class T>
QCoro::Task<std::optional<T>> optionally(QCoro::Task<T> read, QString what) {
  try {
    co_return co_await std::move(read);
  } catch (const std::exception& e) {
    log(u"TeamStats", QStringLiteral("overview without %1: %2").arg(what, QString::fromUtf8(e.what())));
  } catch (...) {
    log(u"TeamStats", QStringLiteral("overview without %1").arg(what));
  }
  co_return std::nullopt;
}

}  // namespace

QCoro::Task<OverviewData> loadOverview(TeamStatsApi* api, QString teamId, std::optional<QString> squadId) {
  OverviewData data;
  data.overview = co_await api->overview(teamId, squadId);

  // Tasks start when called: these reads run side by side from here on.
  QCoro::Task<std::optional<SquadAttendance>> attendance =
      optionally(api->attendance(teamId, squadId, AttendanceWindow::last10), QStringLiteral("attendance"));
  std::optional<QCoro::Task<std::optional<SquadStandings>>> standings;
  if (squadId) standings.emplace(optionally(api->standings(teamId, *squadId), QStringLiteral("standings")));

  const QList<SquadRole> roles = recruitRolesFor(data.overview);
  if (!roles.isEmpty())
    data.ideas = co_await optionally(api->recruitIdeas(teamId, squadId, roles), QStringLiteral("recruiting ideas"));
  data.attendance = co_await std::move(attendance);
  if (standings) data.standings = co_await std::move(*standings);
  co_return data;
}

}  // namespace qor
