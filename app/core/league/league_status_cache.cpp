/*
 * Answers whether a team is in the League from a per-team memory, and asks the backend only about
 * a team whose status isn't known. Calls for the same team during a read share that read, and a
 * status it finds is stored for later calls. Changes made through remember and invalidate raise a
 * revision number that others can watch; storing a read's result doesn't.
 */
#include "app/core/league/league_status_cache.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

bool LeagueStatus::inLeague(const std::optional<QString>& status) {
  return !status || *status == QStringLiteral("league") || *status == QStringLiteral("leaving");
}

LeagueStatusCache& LeagueStatusCache::instance() {
  static LeagueStatusCache cache;
  return cache;
}

QCoro::Task<std::optional<QString>> LeagueStatusCache::statusOf(QString teamId) {
  if (const auto it = known_.constFind(teamId); it != known_.constEnd()) co_return *it;
  const Completer<std::optional<QString>> running =
      reads_[teamId].join([teamId] { return read(teamId); },
                          [this, teamId](const std::optional<QString>& status) {
                            if (status) known_.insert(teamId, *status);
                          });
  co_return co_await running;
}

QCoro::Task<std::optional<QString>> LeagueStatusCache::read(QString teamId) {
  std::optional<QString> status;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("teams"))
                            .select(QStringLiteral("league_status"))
                            .eq(QStringLiteral("id"), teamId)
                            .maybeSingle();
    // A team without a row ends with no status, just as after a failed read, so nothing is stored
    // for it.
    if (result.data.isObject()) status = strict::optText(result.data.toObject(), QStringLiteral("league_status"));
  } catch (const std::exception& e) {
    log(u"LeagueStatusCache", QStringLiteral("read failed: ") + errorText(e));
    status.reset();
  } catch (...) {
    log(u"LeagueStatusCache", QStringLiteral("read failed: unknown error"));
    status.reset();
  }
  co_return status;
}

// An unknown status counts as inside: a failed read gives false here, as "leaving" does, while a
// text such as "outside" gives true.
QCoro::Task<bool> LeagueStatusCache::isOutside(QString teamId) {
  const auto status = co_await statusOf(std::move(teamId));
  co_return !LeagueStatus::inLeague(status);
}

void LeagueStatusCache::remember(const QString& teamId, const std::optional<QString>& status) {
  if (!status) return;
  if (const auto it = known_.constFind(teamId); it != known_.constEnd() && *it == *status) return;
  known_.insert(teamId, *status);
  // Raised after the map has changed, so a listener finds the new status. With "league" known at
  // revision 3, remembering "leaving" makes it 4, and remembering "leaving" again keeps it at 4.
  revision_.setValue(revision_.value() + 1);
}

void LeagueStatusCache::invalidate(const std::optional<QString>& teamId) {
  if (teamId)
    known_.remove(*teamId);
  else
    known_.clear();
  revision_.setValue(revision_.value() + 1);
}

void LeagueStatusCache::resetForTesting() {
  known_.clear();
  reads_.clear();  // a read still running stores nothing
  revision_.setValue(0);
}

}  // namespace qor
