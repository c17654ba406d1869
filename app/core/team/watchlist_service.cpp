#include "app/core/team/watchlist_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<WatchlistService, SupabaseWatchlistService>;

const QString kTable = QStringLiteral("rider_watchlist");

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

WatchEntry WatchEntry::fromRow(const QJsonValue& value) {
  if (!value.isObject()) throw RecordFormatError(QStringLiteral("fn_watchlist_enriched: a row is not an object"));
  const QJsonObject row = value.toObject();
  WatchEntry e;
  e.riderId = strict::requiredText(row, u"rider_id");
  e.displayName = strict::text(row, u"display_name", e.displayName);
  e.specialty = strict::optText(row, u"specialty");
  e.riderV = strict::int32(row, u"rider_v");
  e.currentForm = strict::int32(row, u"current_form");
  e.transferStatus = strict::text(row, u"transfer_status", e.transferStatus);
  e.isFreeAgent = strict::boolean(row, u"is_free_agent", false);
  e.contractSeasonsRemaining = strict::int32(row, u"contract_seasons_remaining");
  e.note = strict::optText(row, u"note");
  return e;
}

QCoro::Task<bool> SupabaseWatchlistService::isWatched(QString riderId, QString teamId) {
  const backend::RestResult found = co_await SupabaseService::client()
                                        .from(kTable)
                                        .select(QStringLiteral("rider_id"))
                                        .eq(QStringLiteral("team_id"), teamId)
                                        .eq(QStringLiteral("rider_id"), riderId)
                                        .maybeSingle();
  co_return !found.data.isNull();
}

QCoro::Task<> SupabaseWatchlistService::add(QString riderId, QString teamId) {
  const std::optional<QString> me = SupabaseService::isInitialized() ? SupabaseService::currentUserId() : std::nullopt;
  if (!me || me->isEmpty()) throw Error(QStringLiteral("StateError"), QStringLiteral("add: not authenticated"));
  const QJsonObject row{{QStringLiteral("team_id"), teamId},
                        {QStringLiteral("rider_id"), riderId},
                        {QStringLiteral("marked_by"), *me},
                        {QStringLiteral("note"), QJsonValue()}};
  const backend::UpsertOptions options{QStringLiteral("team_id,rider_id"), backend::Duplicates::Ignore};
  co_await SupabaseService::client().from(kTable).upsert(row, options).execute();
}

QCoro::Task<> SupabaseWatchlistService::remove(QString teamId, QString riderId) {
  const backend::RestResult removed = co_await SupabaseService::client()
                                          .from(kTable)
                                          .remove()
                                          .eq(QStringLiteral("team_id"), teamId)
                                          .eq(QStringLiteral("rider_id"), riderId)
                                          .select(QStringLiteral("rider_id"))
                                          .execute();
  if (!removed.rows().isEmpty()) co_return;
  // Row security hides a refused delete as one that matched nothing: only a
  // second look tells "was not on the list" from "may not take him off".
  if (co_await isWatched(riderId, teamId))
    throw backend::RestError(QStringLiteral("rider_watchlist: the row was not removed"), QStringLiteral("42501"), {},
                             {}, 403);
}

QCoro::Task<QList<WatchEntry>> SupabaseWatchlistService::listFor(QString teamId) {
  const QJsonValue answer =
      co_await SupabaseService::client().rpc(QStringLiteral("fn_watchlist_enriched"), teamArgs(teamId));
  QList<WatchEntry> entries;
  if (answer.isNull() || answer.isUndefined()) co_return entries;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_watchlist_enriched: no list"));
  for (const QJsonValue& element : answer.toArray()) entries.push_back(WatchEntry::fromRow(element));
  co_return entries;
}

WatchRiderButtonFactory& watchRiderButton() {
  static WatchRiderButtonFactory installed;
  return installed;
}

}  // namespace qor
