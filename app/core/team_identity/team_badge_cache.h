#pragma once

#include "lib/base/clock.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The app-wide cache of every team's identity for badges. Reloads at most
// every 600 s, and retries a failed load after 30 s.
class TeamBadgeCache {
 public:
  static TeamBadgeCache& instance();

  // Team id -> the identity row it was read from.
  QHash<QString, QJsonObject> all() const { return teams_; }

  QCoro::Task<> ensureLoaded();
  // One reload; while it runs, further calls share it.
  QCoro::Task<> refresh();
  int refreshCount() const { return refreshes_; }

 private:
  QHash<QString, QJsonObject> teams_;
  std::optional<UtcTime> lastSuccess_;
  std::optional<UtcTime> lastAttempt_;
  bool running_ = false;
  int refreshes_ = 0;
};

}  // namespace qor
