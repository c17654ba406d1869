#include "app/core/league/league_status_cache.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/services/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

using namespace Qt::StringLiterals;

namespace qor {

bool LeagueStatus::inLeague(const std::optional<QString>& status) {
  return !status || *status == "league"_L1 || *status == "leaving"_L1;
}

LeagueStatusCache& LeagueStatusCache::instance() {
  static LeagueStatusCache cache;
  return cache;
}

QCoro::Task<std::optional<QString>> LeagueStatusCache::statusOf(QString teamId) {
  if (const auto it = known_.constFind(teamId); it != known_.constEnd()) co_return *it;
  if (const auto it = inFlight_.constFind(teamId); it != inFlight_.constEnd()) {
    const Completer<std::optional<QString>> shared = it->done;
    co_return co_await shared;
  }
  Read r{nextReadId_++, {}};
  const Completer<std::optional<QString>> done = r.done;
  inFlight_.insert(teamId, r);
  read(teamId, r.id, done);  // runs on; completes `done`
  co_return co_await done;
}

QCoro::Task<> LeagueStatusCache::read(QString teamId, quint64 readId, Completer<std::optional<QString>> done) {
  std::optional<QString> status;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(u"teams"_s)
                            .select(u"league_status"_s)
                            .eq(u"id"_s, teamId)
                            .maybeSingle();
    if (result.data.isObject()) status = strict::optText(result.data.toObject(), "league_status"_L1);
    if (status) instance().known_.insert(teamId, *status);
  } catch (const std::exception& e) {
    log(u"LeagueStatusCache", u"read failed: "_s + errorText(e));
    status.reset();
  } catch (...) {
    log(u"LeagueStatusCache", u"read failed: unknown error"_s);
    status.reset();
  }
  auto& cache = instance();
  if (const auto it = cache.inFlight_.constFind(teamId); it != cache.inFlight_.constEnd() && it->id == readId)
    cache.inFlight_.remove(teamId);
  done.complete(status);
}

QCoro::Task<bool> LeagueStatusCache::isOutside(QString teamId) {
  const auto status = co_await statusOf(std::move(teamId));
  co_return !LeagueStatus::inLeague(status);
}

void LeagueStatusCache::remember(const QString& teamId, const std::optional<QString>& status) {
  if (!status) return;
  if (const auto it = known_.constFind(teamId); it != known_.constEnd() && *it == *status) return;
  known_.insert(teamId, *status);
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
  inFlight_.clear();
  revision_.setValue(0);
}

}  // namespace qor
