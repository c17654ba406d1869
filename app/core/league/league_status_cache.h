#pragma once

#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <unordered_map>

namespace qor {

// A team's league status texts ("teams"."league_status"): "league" (in the
// league), "leaving" (still in it, leaving), anything else (outside it);
// none means unknown.
namespace LeagueStatus {
// True for none, "league" and "leaving".
bool inLeague(const std::optional<QString>& status);
}  // namespace LeagueStatus

// Remembers each team's league status so that screens gating league
// features per team read the team row at most once. Lives as long as the
// app; only invalidate() forgets.
class LeagueStatusCache {
 public:
  static LeagueStatusCache& instance();

  // The known status at once; else the read in flight for the team; else a
  // new read of the team row. A failed read is logged and gives none
  // (nothing is stored, so the next call reads again).
  QCoro::Task<std::optional<QString>> statusOf(QString teamId);
  // Not LeagueStatus::inLeague of statusOf.
  QCoro::Task<bool> isOutside(QString teamId);
  // Stores a status that differs from the known one and raises the
  // revision; none and an equal status change nothing.
  void remember(const QString& teamId, const std::optional<QString>& status);
  // Forgets one team's status, or all of them; raises the revision either
  // way. Reads in flight are not touched.
  void invalidate(const std::optional<QString>& teamId = std::nullopt);

  const QHash<QString, QString>& known() const { return known_; }
  ValueNotifier<int>& revision() { return revision_; }

  // Forgets everything, in-flight reads included, and sets the revision to 0 (tests).
  void resetForTesting();

 private:
  static QCoro::Task<std::optional<QString>> read(QString teamId);

  QHash<QString, QString> known_;
  ValueNotifier<int> revision_{0};
  // One shared read per team asked about; an idle one is a few bytes.
  std::unordered_map<QString, SharedLoad<std::optional<QString>>> reads_;
};

}  // namespace qor
