/*
 * Reads and writes sponsor deals through the app's backend client, partly by table queries and
 * partly by remote procedures. The member functions are plain functions: they shape their
 * arguments and hand them to a coroutine of the unnamed namespace, whose frame then owns what it
 * needs across the waits, with no use of `this`. A listing runs a table read and a procedure side
 * by side, and mergeTerms joins the two answers by sponsor id. Where a procedure's answer is used
 * alone, its JSON type is checked first and a mismatch throws RecordFormatError.
 */
#include "app/features/sponsors/services/supabase_sponsor_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/backend/paged_reads.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/season_objectives_read.h"
#include "lib/backend/rest_table.h"
#include "lib/base/instance.h"

#include <QJsonArray>

namespace qor {

using backend::Nulls;
using backend::Order;

namespace {

// The statuses in which a season has been raced, or is being raced now.
bool racingStatus(const QString& status) {
  // The comparison is exact and case-sensitive: "Active", or any word outside these five, counts
  // as not raced.
  return status == u"active" || status == u"transfer_window" || status == u"paused" || status == u"completed" ||
         status == u"archived";
}

QJsonObject one(const char* key, QJsonValue value) {
  return QJsonObject{{QLatin1StringView(key), std::move(value)}};
}

// A new deal sends an explicit null under p_sponsor_id instead of leaving the key out. The insert
// comes after toParams, so it would replace an entry of the same name from the draft.
QJsonObject upsertParams(const SponsorDraft& draft, const std::optional<QString>& sponsorId) {
  QJsonObject params = draft.toParams();
  params.insert(QStringLiteral("p_sponsor_id"), sponsorId ? QJsonValue(*sponsorId) : QJsonValue(QJsonValue::Null));
  return params;
}

QJsonObject settleParams(const QString& sponsorId) {
  return QJsonObject{{QStringLiteral("p_sponsor_id"), sponsorId},
                     {QStringLiteral("p_for_season_id"), QJsonValue::Null}};
}

// Both arguments are taken by value, since a coroutine that held references could resume after the
// caller's temporaries are gone.
QCoro::Task<QJsonValue> rpc(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// The id comes last in the order to break ties. Without it, deals equal in status, display order
// and creation time could change places between two page requests, and one might be read twice and
// another missed.
QCoro::Task<QJsonArray> sponsorRows(QString teamId) {
  co_return co_await readAllPages(
      SupabaseService::client()
          .from(QStringLiteral("team_sponsors"))
          .select(QStringLiteral("id, team_id, name, logo_url, link_url, display_order, created_at, status, season_id"))
          .eq(QStringLiteral("team_id"), teamId)
          .order(QStringLiteral("status"), Order::Desc, Nulls::Last)
          .order(QStringLiteral("display_order"), Order::Desc, Nulls::Last)
          .order(QStringLiteral("created_at"), Order::Asc, Nulls::Last)
          .order(QStringLiteral("id"), Order::Asc));
}

QCoro::Task<QList<SponsorContract>> readSponsors(QString teamId) {
  // Both requests go out before either answer is awaited.
  auto rowsRead = sponsorRows(teamId);
  auto termsRead = rpc(QStringLiteral("fn_team_sponsor_terms"), one("p_team", teamId));
  // The rows are awaited first, but this costs no extra time: the terms request is already
  // running, so the whole wait is about that of the slower one.
  const QJsonArray rows = co_await std::move(rowsRead);
  const QJsonValue terms = co_await std::move(termsRead);
  co_return SupabaseSponsorService::mergeTerms(rows, terms);
}

QCoro::Task<QString> upsert(QJsonObject params) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_upsert_sponsor"), std::move(params));
  if (!answer.isString()) throw RecordFormatError(QStringLiteral("fn_upsert_sponsor: expected the sponsor id"));
  co_return answer.toString();
}

QCoro::Task<QJsonObject> settle(QJsonObject params) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_settle_sponsor"), std::move(params));
  if (!answer.isObject()) throw RecordFormatError(QStringLiteral("fn_settle_sponsor: expected an object"));
  co_return answer.toObject();
}

// The answer is dropped; a failure still reaches the caller as the exception that the await
// rethrows.
QCoro::Task<> end(QJsonObject params) {
  co_await rpc(QStringLiteral("fn_end_sponsor"), std::move(params));
}

QCoro::Task<bool> readSeasonRacing(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("seasons"))
                          .select(QStringLiteral("status"))
                          .eq(QStringLiteral("id"), seasonId)
                          .maybeSingle();
  // toObject gives an empty object for anything that is not one, so a season that is not found has
  // no status here and the result is false, not an error.
  const QJsonValue status = result.data.toObject().value(u"status");
  co_return status.isString() && racingStatus(status.toString());
}

QCoro::Task<QList<SeasonObjective>> readSlate(QString teamId, QString seasonId) {
  co_return objectivesOfRows(co_await seasonObjectiveRows(std::move(teamId), std::move(seasonId)));
}

// Only the first row of the list is read. An empty list is a valid answer and gives a default
// SponsorProgress, while a first element that is not an object throws.
QCoro::Task<SponsorProgress> readProgress(QJsonObject params) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_sponsor_progress"), std::move(params));
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_sponsor_progress: expected a list"));
  const QJsonArray rows = answer.toArray();
  if (rows.isEmpty()) co_return SponsorProgress();
  if (!rows.first().isObject()) throw RecordFormatError(QStringLiteral("fn_sponsor_progress: expected an object"));
  co_return SponsorProgress::fromRow(rows.first().toObject());
}

// Takes the listing as a task that has already been created, so it needs no service of its own;
// the order of the listing is kept.
QCoro::Task<QList<SponsorContract>> keepActive(QCoro::Task<QList<SponsorContract>> listed) {
  QList<SponsorContract> active;
  for (const SponsorContract& c : co_await std::move(listed))
    if (c.isActive()) active.append(c);
  co_return active;
}

}  // namespace

// Indexes the terms by sponsor id, then walks the rows once. For a row {id: "a", status: "active"}
// and terms {sponsor_id: "a", status: "expired"}, the deal is built from id "a", status "expired"
// and the extra sponsor_id key. Terms that are not an array count as empty, and the rows then
// stand alone.
QList<SponsorContract> SupabaseSponsorService::mergeTerms(const QJsonArray& rows, const QJsonValue& terms) {
  QHash<QString, QJsonObject> termsById;
  for (const QJsonValue& item : terms.toArray()) {
    const QJsonObject t = item.toObject();
    const QJsonValue id = t.value(u"sponsor_id");
    // Entries without a text id are skipped. If two entries share an id, the later one replaces
    // the earlier one whole; they are not combined.
    if (item.isObject() && id.isString()) termsById.insert(id.toString(), t);
  }
  QList<SponsorContract> deals;
  deals.reserve(rows.size());
  for (const QJsonValue& row : rows) {
    QJsonObject merged = row.toObject();
    const QJsonValue id = merged.value(u"id");
    if (id.isString()) {
      const auto t = termsById.constFind(id.toString());
      // Every key of the terms is copied, so a null there also replaces a value of the row.
      if (t != termsById.constEnd())
        for (auto it = t->constBegin(); it != t->constEnd(); ++it) merged.insert(it.key(), it.value());
    }
    // Reached with or without matching terms, so the result has exactly one deal per row.
    deals.append(SponsorContract::fromRow(merged));
  }
  return deals;
}

QCoro::Task<QList<SponsorContract>> SupabaseSponsorService::listSponsors(QString teamId) {
  return readSponsors(std::move(teamId));
}

// The parameters are built before the coroutine starts, so `draft` and `sponsorId` may end with
// this call.
QCoro::Task<QString> SupabaseSponsorService::upsertSponsor(SponsorDraft draft, std::optional<QString> sponsorId) {
  return upsert(upsertParams(draft, sponsorId));
}

QCoro::Task<QJsonObject> SupabaseSponsorService::settleSponsor(QString sponsorId) {
  return settle(settleParams(sponsorId));
}

QCoro::Task<> SupabaseSponsorService::endSponsor(QString sponsorId) {
  return end(one("p_sponsor_id", sponsorId));
}

QCoro::Task<bool> SupabaseSponsorService::seasonRacing(QString seasonId) {
  return readSeasonRacing(std::move(seasonId));
}

QCoro::Task<QList<SeasonObjective>> SupabaseSponsorService::seasonSlate(QString teamId, QString seasonId) {
  return readSlate(std::move(teamId), std::move(seasonId));
}

QCoro::Task<SponsorProgress> SupabaseSponsorService::sponsorProgress(QString sponsorId) {
  return readProgress(one("p_sponsor_id", sponsorId));
}

QCoro::Task<QList<SponsorContract>> activeSponsorsOf(SponsorService& service, QString teamId) {
  return keepActive(service.listSponsors(std::move(teamId)));
}

SponsorService& sponsorServiceProvider() {
  return Instance<SponsorService, SupabaseSponsorService>::get();
}

void setSponsorServiceForTesting(SponsorService* service) {
  Instance<SponsorService, SupabaseSponsorService>::setForTesting(service);
}

}  // namespace qor
