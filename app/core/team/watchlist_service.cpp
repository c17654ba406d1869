#include "app/core/team/watchlist_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<WatchlistService, SupabaseWatchlistService>;

QJsonObject teamArgs(const QString& teamId) {
  return {{QStringLiteral("p_team"), teamId}};
}

}  // namespace

WatchlistService& watchlistServiceProvider() {
  return Shared::get();
}

void setWatchlistServiceForTesting(WatchlistService* service) {
  Shared::setForTesting(service);
}

QCoro::Task<QList<WatchEntry>> SupabaseWatchlistService::listFor(QString teamId) {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_watchlist_enriched"), teamArgs(teamId));
  QList<WatchEntry> entries;
  if (answer.isNull() || answer.isUndefined()) co_return entries;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_watchlist_enriched: no list"));
  for (const QJsonValue& element : answer.toArray()) {
    const QJsonValue rider = element.toObject().value(QStringLiteral("rider_id"));
    if (rider.isString()) entries.push_back({rider.toString()});
  }
  co_return entries;
}

WatchRiderButtonFactory& watchRiderButton() {
  static WatchRiderButtonFactory installed;
  return installed;
}

}  // namespace qor
