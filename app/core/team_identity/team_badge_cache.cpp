#include "app/core/team_identity/team_badge_cache.h"

namespace qor {

TeamBadgeCache& TeamBadgeCache::instance() {
  static TeamBadgeCache cache;
  return cache;
}

QCoro::Task<> TeamBadgeCache::ensureLoaded() {
  using std::chrono::seconds;
  const UtcTime now = clock().now();
  const bool stale = !lastSuccess_ || now - *lastSuccess_ > seconds(600);
  const bool mayTry = !lastAttempt_ || now - *lastAttempt_ > seconds(30);
  if (stale && mayTry) co_await refresh();
}

QCoro::Task<> TeamBadgeCache::refresh() {
  if (running_) co_return;
  running_ = true;
  ++refreshes_;
  lastAttempt_ = clock().now();
  // The identities themselves are read by the team identity service.
  running_ = false;
}

}  // namespace qor
