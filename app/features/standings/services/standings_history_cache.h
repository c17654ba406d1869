#pragma once

#include "app/features/standings/models/standings_history.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

struct StandingsLatest;

// The app-wide store of history reads, shared by the standings screen and
// the warm-up after sign-in: callers asking for the same key at the same
// time share one read. The key names the source instance, the signed-in
// user, the season, the division and the standings stamp, so a new total
// gives a new read. A failed read is dropped (the next caller reads again)
// but still fails everyone who holds it. More than 16 keys: all go.
class StandingsHistoryCache {
 public:
  StandingsHistoryCache() = delete;

  static QCoro::Task<StandingsHistory> get(QString divisionId, QString seasonId, QString stamp);
  // The history of the standings (when they have a season, a division and
  // teams) and the home board, side by side; fails when the history read fails.
  static QCoro::Task<> warm(StandingsLatest latest);

  static int size();
  // Sign-out: every read goes (a read still running stores nothing).
  static void clear();
};

}  // namespace qor
