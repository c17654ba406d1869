#pragma once

#include "app/core/team_identity/team_identity.h"
#include "lib/base/notifier.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The app-wide cache of every team's identity, so that any view can draw a
// team's badge from its id alone. One paged read of "team_badges" loads
// every team; a successful load replaces the whole map and notifies
// (changed()); a failed one keeps what was there. Loads are due 600 s after
// the last success and not within 30 s of the last failure, both on the
// monotonic clock; after the first success the cache reloads every 600 s.
// Each successful load clears the kit picture cache before it notifies, so
// no kit picture in old colours outlives a change of look.
class TeamBadgeCache : public Notifier {
  Q_OBJECT
 public:
  static TeamBadgeCache& instance();

  // Rows a page asks for; the read pages on until a page comes back short.
  static constexpr int kPageSize = 1000;

  // Starts a load when one is due and waits for it; else completes at once.
  QCoro::Task<> ensureLoaded();
  // The load in progress, or a new one. Never throws: failures end inside.
  QCoro::Task<> refresh();

  // The cached identity, else the fallback identity of the name and tag given.
  TeamIdentity identityOf(const QString& teamId, const std::optional<QString>& fallbackName = std::nullopt,
                          const std::optional<QString>& fallbackTag = std::nullopt) const;
  QHash<QString, TeamIdentity> all() const { return teams_; }
  bool isEmpty() const { return teams_.isEmpty(); }
  // Stops the refresh timer.
  void dispose();

  // Builds the map of one answer: a row that is not an object or whose id is
  // not a text is skipped, a row without id too; a row whose identity cannot
  // be read keeps the team with the fallback identity of its name and tag.
  // Each skipped or unreadable row is logged; none fails the others.
  static QHash<QString, TeamIdentity> readRows(const QJsonArray& rows);

  int loadCount() const { return loads_; }
  void resetForTesting();
  void setPageSizeForTesting(int rows) { pageSize_ = rows; }

 private:
  TeamBadgeCache() = default;
  static QCoro::Task<> runLoad(TeamBadgeCache* self, Completer<void> done);
  QCoro::Task<QJsonArray> readAll() const;

  QHash<QString, TeamIdentity> teams_;
  std::optional<Micros> lastSuccess_;
  std::optional<Micros> lastFailure_;
  std::optional<Completer<void>> pending_;
  TimerHandle refreshTimer_;
  int pageSize_ = kPageSize;
  int loads_ = 0;
};

}  // namespace qor
