/*
 * Keeps team identities in memory and reloads them from the backend. ensureLoaded() checks the
 * times of the last success and failure and passes on to refresh(), which starts one runLoad() or
 * joins the one in progress through the shared completer. runLoad() reads the pages, builds a new
 * map with readRows() and swaps it in before listeners hear of it. identityOf() answers at once
 * from whatever map is there.
 */
#include "app/core/team_identity/team_badge_cache.h"

#include "app/core/kit/kit_picture_cache.h"
#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonObject>

#include <chrono>

namespace qor {

namespace {

using std::chrono::seconds;

constexpr Micros kFreshFor = seconds(600);
constexpr Micros kRetryAfter = seconds(30);

// A value of another kind counts as none instead of failing, because this reads rows that have
// already failed once.
std::optional<QString> textOf(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1String(key));
  return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

}  // namespace

TeamBadgeCache& TeamBadgeCache::instance() {
  // Lives as long as the app; its timer holds no socket.
  static TeamBadgeCache* cache = new TeamBadgeCache();
  return *cache;
}

QCoro::Task<> TeamBadgeCache::ensureLoaded() {
  const Micros now = clock().monotonic();
  if (lastSuccess_ && now - *lastSuccess_ < kFreshFor) co_return;
  // With the last failure at 700 s, a call at 720 s does nothing and one at 730 s loads again.
  if (lastFailure_ && now - *lastFailure_ < kRetryAfter) co_return;
  co_await refresh();
}

QCoro::Task<> TeamBadgeCache::refresh() {
  // Held before the load starts: a load that ends at once clears pending_.
  Completer<void> waiting = pending_ ? *pending_ : Completer<void>();
  if (!pending_) {
    // Set before the load starts: set afterwards, it would outlive a load that ended at once, and
    // later calls would wait on a finished load instead of starting one.
    pending_ = waiting;
    startDetached(runLoad(this, waiting));
  }
  co_await waiting;
}

QCoro::Task<QJsonArray> TeamBadgeCache::readAll() const {
  // Stable pages need an order; the id is the view's key.
  const auto query = SupabaseService::client()
                         .from(QStringLiteral("team_badges"))
                         .select(QStringLiteral("id, name, tag, logo_url, card_design"))
                         .order(QStringLiteral("id"), backend::Order::Asc);
  co_return co_await readAllPages(query, pageSize_);
}

QCoro::Task<> TeamBadgeCache::runLoad(TeamBadgeCache* self, Completer<void> done) {
  ++self->loads_;
  try {
    const QJsonArray rows = co_await self->readAll();
    self->teams_ = readRows(rows);
    self->lastSuccess_ = clock().monotonic();
    self->lastFailure_.reset();
    KitPictureCache::instance().clear();
    // Started once, by the first success. It calls refresh() directly, so neither the freshness
    // check nor the retry pause holds it back.
    if (!self->refreshTimer_.isActive())
      self->refreshTimer_ = clock().periodic(kFreshFor, [self] { startDetached(self->refresh()); });
    // Reset before notifying, so a listener that calls refresh() starts a new load instead of
    // joining this one.
    self->pending_.reset();
    self->notify();
  } catch (const std::exception& e) {
    self->lastFailure_ = clock().monotonic();
    self->pending_.reset();
    log("TeamBadgeCache", QStringLiteral("load failed: ") + QString::fromUtf8(e.what()));
  }
  // Reached after a failure too, so waiting callers always resume; they then see the old map.
  done.complete();
}

QHash<QString, TeamIdentity> TeamBadgeCache::readRows(const QJsonArray& rows) {
  QHash<QString, TeamIdentity> out;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (!rows[i].isObject()) {
      log("TeamBadgeCache", QStringLiteral("row %1 skipped: not an object").arg(i));
      continue;
    }
    const QJsonObject row = rows[i].toObject();
    const QJsonValue id = row.value(QStringLiteral("id"));
    if (id.isNull() || id.isUndefined()) continue;
    if (!id.isString()) {
      log("TeamBadgeCache", QStringLiteral("row %1 skipped: its id is not a text").arg(i));
      continue;
    }
    try {
      // insert() replaces, so of two rows with the same id the later one stands.
      out.insert(id.toString(), TeamIdentity::fromRow(row));
    } catch (const std::exception& e) {
      log("TeamBadgeCache",
          QStringLiteral("team %1 shown by its name and tag: ").arg(id.toString()) + QString::fromUtf8(e.what()));
      out.insert(id.toString(),
                 TeamIdentity::fallback(textOf(row, "name").value_or(QString()), textOf(row, "tag")));
    }
  }
  return out;
}

TeamIdentity TeamBadgeCache::identityOf(const QString& teamId, const std::optional<QString>& fallbackName,
                                        const std::optional<QString>& fallbackTag) const {
  if (auto it = teams_.constFind(teamId); it != teams_.constEnd()) return *it;
  return TeamIdentity::fallback(fallbackName.value_or(QString()), fallbackTag);
}

void TeamBadgeCache::dispose() {
  refreshTimer_.cancel();
}

void TeamBadgeCache::resetForTesting() {
  teams_.clear();
  lastSuccess_.reset();
  lastFailure_.reset();
  pending_.reset();
  refreshTimer_.cancel();
  pageSize_ = kPageSize;
  loads_ = 0;
}

}  // namespace qor
