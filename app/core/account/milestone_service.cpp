/*
 * Keeps the signed-in rider's milestone keys in memory and notifies its listeners when they are
 * stored or cleared. ensureLoaded() starts or joins a read through load_, readKeys() fetches the
 * rows, and store() takes the answer only if the same user is still signed in.
 */
#include "app/core/account/milestone_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

MilestoneService& MilestoneService::instance() {
  static MilestoneService service;
  return service;
}

QCoro::Task<> MilestoneService::ensureLoaded(bool refresh) {
  if (loaded_ && !refresh) co_return;
  const std::optional<QString> user = SupabaseService::currentUserId();
  auto loader = [user] { return readKeys(user); };
  auto store = [this, user](const Loaded& keys) { return this->store(user, keys); };
  // loadingFor_ keeps its value after a load ends, so it counts only while one is running.
  const bool otherUsers = load_.isLoading() && loadingFor_ != user;
  const Completer<Loaded> running = otherUsers ? load_.restart(loader, store) : load_.join(loader, store);
  loadingFor_ = user;
  co_await running;
}

QCoro::Task<MilestoneService::Loaded> MilestoneService::readKeys(std::optional<QString> userId) {
  // Signed out is an empty set, not a failure, so store() replaces the old keys with it.
  if (!userId) co_return QSet<QString>();
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_milestones"))
                            .select(QStringLiteral("key"))
                            .eq(QStringLiteral("rider_id"), *userId)
                            .execute();
    QSet<QString> keys;
    for (const auto& row : result.rows()) keys.insert(row.toObject().value(QStringLiteral("key")).toString());
    co_return keys;
  } catch (const std::exception& e) {
    log(u"MilestoneService", u"load failed: " + errorText(e));
  }
  co_return std::nullopt;
}

bool MilestoneService::store(const std::optional<QString>& userId, const Loaded& keys) {
  if (SupabaseService::currentUserId() != userId) return false;  // the keys of whoever was signed in before
  loaded_ = true;                                // a failure too: the next plain ensureLoaded does not try again
  // A failed refresh leaves the earlier keys in place and notifies nobody.
  if (!keys) return true;
  keys_ = *keys;
  notify();
  return true;
}

void MilestoneService::clear() {
  // Dropped first, so that a running load cannot refill the emptied keys.
  load_.invalidate();
  keys_.clear();
  loaded_ = false;
  notify();
}

}  // namespace qor
