/*
 * Shares one history read among callers with the same key and keeps the finished answer for later
 * ones. get() puts a completer in the map before it starts runRead(), which fills that completer
 * from the source, so a second caller finds the entry and waits on it. clear() empties the map and
 * raises the generation that a failing read compares with its own.
 */
#include "app/features/standings/services/standings_history_cache.h"

#include "app/core/models/standings_latest.h"
#include "app/core/services/supabase_service.h"
#include "app/features/standings/services/standings_v2_source.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"

#include <QHash>

namespace qor {

namespace {

constexpr int kMaxKeys = 16;

struct Reads {
  QHash<QString, Completer<StandingsHistory>> byKey;
  quint64 generation = 0;  // raised by clear(), so a read started before stores nothing
};

Reads& reads() {
  static Reads r;
  return r;
}

QString keyOf(const QString& divisionId, const QString& seasonId, const QString& stamp) {
  const auto user = SupabaseService::currentUser();
  const QString source = QString::number(quintptr(&StandingsV2Source::instance()), 16);
  return QStringList{source, user ? user->id : QStringLiteral("null"), seasonId, divisionId, stamp}.join(u'/');
}

QCoro::Task<> runRead(QString key, quint64 generation, Completer<StandingsHistory> done, QString divisionId,
                      QString seasonId) {
  try {
    StandingsHistory history = co_await StandingsV2Source::instance().history(divisionId, seasonId);
    done.complete(std::move(history));
  } catch (...) {
    // The next caller reads again; everyone holding this read gets the failure.
    if (reads().generation == generation) {
      // The entry goes before the failure is delivered, so a waiter that asks again starts a new
      // read. A read begun under generation 0 leaves the map alone once clear() has raised it to
      // 1.
      const auto it = reads().byKey.constFind(key);
      if (it != reads().byKey.constEnd() && !it->isCompleted()) reads().byKey.remove(key);
    }
    done.fail(std::current_exception());
  }
}

QCoro::Task<> ignoreBoard() {
  auto board = StandingsV2Source::instance().board();
  co_await std::move(board);
}

}  // namespace

QCoro::Task<StandingsHistory> StandingsHistoryCache::get(QString divisionId, QString seasonId, QString stamp) {
  const QString key = keyOf(divisionId, seasonId, stamp);
  Reads& r = reads();
  if (const auto it = r.byKey.constFind(key); it != r.byKey.constEnd()) {
    // The copy outlives the map entry, which may be removed while this coroutine is suspended.
    const Completer<StandingsHistory> held = *it;
    co_return co_await held;
  }
  // The size is tested before the insert, so a 17th key still fits and the next new one empties
  // the map.
  if (r.byKey.size() > kMaxKeys) r.byKey.clear();
  Completer<StandingsHistory> read;
  r.byKey.insert(key, read);
  startDetached(runRead(key, r.generation, read, divisionId, seasonId));
  co_return co_await read;
}

QCoro::Task<> StandingsHistoryCache::warm(StandingsLatest latest) {
  std::optional<QCoro::Task<StandingsHistory>> history;
  if (latest.season && latest.divisionId && !latest.teams.isEmpty())
    history.emplace(get(*latest.divisionId, latest.season->id, standingsStamp(latest.teams)));
  // The history read is already under way here, and its failure is thrown only after the board has
  // ended.
  auto board = ignoreBoard();
  co_await std::move(board);
  if (history) co_await std::move(*history);
}

int StandingsHistoryCache::size() {
  return int(reads().byKey.size());
}

void StandingsHistoryCache::clear() {
  reads().byKey.clear();
  ++reads().generation;
}

}  // namespace qor
