#pragma once

#include "lib/base/clock.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The last shown place of every team, per scope ("teams:<division id>" or
// "teams:all"), kept in the preferences store under
// "qor_moments_standings:<scope>" as a compact JSON object of team id to
// place. Moves shown in a run are measured against the places stored before
// the run: the first read of a scope is kept for the whole run, and every
// write lays the places recorded since over it. Writes are debounced to one
// flush 250 ms after the last recorded place.
class StandingsMemory {
 public:
  using Places = QHash<QString, int>;

  static StandingsMemory& instance();
  static QString keyOf(const QString& scope);

  // The scope's places as stored before this run wrote them; none when
  // nothing (or nothing readable) was stored. The store is read once per run.
  std::optional<Places> before(const QString& scope);
  // Remembers a place; the write follows 250 ms after the last call.
  void record(const QString& scope, const QString& teamId, int place);
  // The stored places of a scope: none when missing, not a JSON object, or
  // holding a value that is not a number.
  static std::optional<Places> read(const QString& scope);
  // Writes every scope recorded in this run (in the order first recorded).
  void flush();
  bool flushScheduled() const { return flushTimer_.isActive(); }

  void resetForTesting();

 private:
  QHash<QString, std::optional<Places>> loaded_;
  QHash<QString, Places> pending_;
  QStringList order_;
  TimerHandle flushTimer_;
};

}  // namespace qor
