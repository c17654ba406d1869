/*
 * Holds one rider's export jobs and keeps them current by reading the whole list again whenever
 * the realtime channel reports a change. Calling attach picks the rider, subscribes and makes the
 * first read, and detach undoes all of it. Reads can overlap and outlive the rider they were
 * started for, so two counters decide whether a finished one still counts: generation_ for the
 * list and epoch_ for the loading flag. Listeners are notified after the state has changed.
 */
#include "app/features/privacy/services/data_export_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/realtime_channel.h"
#include "lib/backend/realtime_client.h"
#include "lib/backend/rest_result.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {

namespace {

const QString kTable = QStringLiteral("data_export_jobs");

}  // namespace

DataExportService& DataExportService::instance() {
  // Allocated once and not deleted, so no destructor runs at program exit while a detached
  // coroutine or a channel may still refer to it.
  static auto* service = new DataExportService;
  return *service;
}

std::optional<DataExportJob> DataExportService::latestJob() const {
  if (jobs_.isEmpty()) return std::nullopt;
  return jobs_.first();
}

// With the latest job asked for at 10:00 and now 15:00, 5 hours have passed and 19 remain. At
// exactly 24 hours nothing remains and the answer is none.
std::optional<std::chrono::milliseconds> DataExportService::cooldownRemaining(const QDateTime& now) const {
  const std::optional<DataExportJob> latest = latestJob();
  if (!latest) return std::nullopt;
  const std::chrono::milliseconds passed(latest->requestedAt.msecsTo(now));
  const std::chrono::milliseconds left = std::chrono::duration_cast<std::chrono::milliseconds>(kCooldown) - passed;
  // A request time ahead of this device's clock would give more than 24 hours, so the wait is held
  // to the full cooldown.
  if (passed < std::chrono::milliseconds(0)) return std::chrono::duration_cast<std::chrono::milliseconds>(kCooldown);
  if (left <= std::chrono::milliseconds(0)) return std::nullopt;
  return left;
}

QCoro::Task<> DataExportService::attach() {
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (channel_ && user_ == user) co_return;
  if (user_ && user_ != user) detach();
  if (!user) co_return;
  // Identifies this attach. If the rider detaches and attaches again during the first read, epoch_
  // goes from 1 to 3, and the older call sees the mismatch and leaves the loading flag to the
  // newer one.
  const quint64 epoch = ++epoch_;
  user_ = user;
  // Subscribe before the first read, so a change made between the read and
  // the subscription is not lost: every change reads the list again.
  backend::RealtimeChannel* channel =
      SupabaseService::client().realtime().channel(QStringLiteral("data-export-") + *user);
  QPointer<DataExportService> self(this);
  const QString userId = *user;
  channel->onPostgresChanges(QStringLiteral("*"), QStringLiteral("public"), kTable,
                             QStringLiteral("rider_id=eq.") + userId, this,
                             [self, userId](const backend::PostgresChange&) {
                               if (self) startDetached(refreshQuietly(self, userId));
                             });
  channel->subscribe();
  channel_ = channel;
  loading_ = true;
  notify();
  try {
    co_await refreshFor(userId);
  } catch (const std::exception& e) {
    log("DataExport", QStringLiteral("first load failed: %1").arg(errorText(e)));
  }
  if (!self || epoch_ != epoch) co_return;
  loading_ = false;
  notify();
}

void DataExportService::detach() {
  ++epoch_;
  ++generation_;  // a read in flight lands nowhere
  // Copied before the member is cleared, because the removal below still needs the channel. The
  // members are reset at once, without waiting for that removal.
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_.clear();
  user_.reset();
  if (channel && SupabaseService::isInitialized()) startDetached(SupabaseService::client().realtime().removeChannel(channel));
  jobs_.clear();
  loading_ = false;
  notify();
}

// Only a failure of the request itself reaches the caller. The reload has its own handler, since
// reporting its failure would make an accepted request look refused.
QCoro::Task<QString> DataExportService::requestExport() {
  QJsonValue answer;
  try {
    answer = co_await SupabaseService::client().rpc(QStringLiteral("request_data_export"));
  } catch (const Error& e) {
    if (e.code() == u"P0001") throw DataExportRateLimited();
    throw;
  }
  // A text answer is returned as it is, null or absent becomes an empty text, and an object or
  // array becomes compact JSON.
  const QString text = answer.isString() ? answer.toString()
                       : answer.isNull() || answer.isUndefined()
                           ? QString()
                           : QString::fromUtf8(QJsonDocument::fromVariant(answer.toVariant()).toJson(QJsonDocument::Compact));
  try {
    co_await refresh();
  } catch (const std::exception& e) {
    log("DataExport", QStringLiteral("reload after the request failed: %1").arg(errorText(e)));
  }
  co_return text;
}

QCoro::Task<> DataExportService::refresh() {
  const std::optional<QString> user = user_ ? user_ : SupabaseService::currentUserId();
  if (!user) co_return;
  co_await refreshFor(*user);
}

QCoro::Task<> DataExportService::refreshFor(QString userId) {
  // Skips the read when the session has already moved to another rider, as with a late change from
  // the former rider's channel.
  if (SupabaseService::currentUserId() != userId) co_return;
  // If reads 4 and 5 are both under way and 4 finishes last, it finds generation_ at 5 and drops
  // its older list.
  const quint64 generation = ++generation_;
  QPointer<DataExportService> self(this);
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(kTable)
                                         .select()
                                         .eq(QStringLiteral("rider_id"), userId)
                                         .order(QStringLiteral("requested_at"))
                                         .limit(kMaxJobs)
                                         .execute();
  QList<DataExportJob> jobs;
  for (const QJsonValue& v : result.rows()) jobs.append(DataExportJob::fromRow(v.toObject()));
  // The pointer has to be tested first, since the other two conditions read members of an object
  // that may be gone after the wait.
  if (!self || generation != generation_ || user_ != std::optional<QString>(userId)) co_return;
  if (jobs.size() > kMaxJobs) jobs.resize(kMaxJobs);
  jobs_ = std::move(jobs);
  notify();
}

QCoro::Task<> DataExportService::refreshQuietly(QPointer<DataExportService> self, QString userId) {
  if (!self) co_return;
  try {
    co_await self->refreshFor(userId);
  } catch (const std::exception& e) {
    log("DataExport", QStringLiteral("reload failed: %1").arg(errorText(e)));
  }
}

void DataExportService::resetForTesting() {
  detach();
  generation_ = 0;
}

}  // namespace qor
