/*
 * Reads trophies, engraved names and riders from Supabase and turns the JSON answers into value
 * types. Each request is a coroutine that awaits a table query or a database function and hands
 * the answer to a static reader, which builds the list or hash without touching the network. The
 * readers share one rule for what counts as a list, so null means empty and any other non-list
 * throws. An exception travels through the coroutine to whoever awaits it.
 */
#include "app/core/honours/trophy_api.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>

namespace qor {

using backend::Nulls;
using backend::Order;

namespace {

TrophyApi* g_override = nullptr;

// `what` only labels the error message. A null or undefined answer gives an empty array, while an
// object, string or number throws.
QJsonArray listAnswer(const QJsonValue& answer, const char* what) {
  if (answer.isNull() || answer.isUndefined()) return {};
  if (!answer.isArray()) throw RecordFormatError(QLatin1StringView(what) + QStringLiteral(": the answer is not a list"));
  return answer.toArray();
}

}  // namespace

// Never throws: a field that cannot be used keeps its default. A numeric id leaves riderId empty,
// a blank name leaves "Rider", and a role other than exactly "winner" stays member.
TrophyRider TrophyRider::fromRow(const QJsonObject& row) {
  TrophyRider r;
  if (row.value(u"rider_id").isString()) r.riderId = row.value(u"rider_id").toString();
  if (const QString name = row.value(u"name").toString().trimmed(); !name.isEmpty()) r.name = name;
  if (row.value(u"role") == QJsonValue(QStringLiteral("winner"))) r.role = TrophyRole::winner;
  return r;
}

TrophyApi& TrophyApi::instance() {
  // Checked on each call, so an override takes effect even after the shared service has been
  // created.
  if (g_override) return *g_override;
  static SupabaseTrophyApi shared;
  return shared;
}

void TrophyApi::setInstanceForTesting(TrophyApi* api) {
  g_override = api;
}

QList<Trophy> SupabaseTrophyApi::trophiesFrom(const QJsonValue& answer) {
  QList<Trophy> out;
  for (const QJsonValue& v : listAnswer(answer, "trophies")) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("trophies: a row is not an object"));
    out.append(Trophy::fromRow(v.toObject()));
  }
  return out;
}

// The id is taken by value so that the coroutine frame keeps its own copy while the read is
// suspended.
QCoro::Task<QList<Trophy>> SupabaseTrophyApi::forTeam(QString teamId) {
  backend::RestQuery query = SupabaseService::client()
                                 .from(QStringLiteral("team_trophies"))
                                 .select()
                                 .eq(QStringLiteral("team_id"), teamId)
                                 .order(QStringLiteral("achieved_at"), Order::Desc, Nulls::Last)
                                 .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                                 .order(QStringLiteral("id"), Order::Asc);
  const QJsonArray rows = co_await readAllPages(std::move(query));
  co_return trophiesFrom(rows);
}

QCoro::Task<QList<Trophy>> SupabaseTrophyApi::forRider(QString riderId) {
  const QString function = QStringLiteral("fn_rider_trophies");
  const QJsonObject args{{QStringLiteral("p_rider"), riderId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(function, args);
  co_return trophiesFrom(answer);
}

// Rows (a, "Ann"), (a, " Bo ") and (b, "") give one entry, a with Ann and Bo; b gets no key at
// all.
QHash<QString, QStringList> SupabaseTrophyApi::winnersFrom(const QJsonValue& answer) {
  QHash<QString, QStringList> out;
  for (const QJsonValue& v : listAnswer(answer, "fn_team_trophy_winners")) {
    // toObject() on something that is not an object gives an empty object, so such an element has
    // no id and is skipped below.
    const QJsonObject row = v.toObject();
    const QJsonValue id = row.value(u"trophy_id");
    const QString name = row.value(u"name").toString().trimmed();
    if (!id.isString() || id.toString().isEmpty() || name.isEmpty()) continue;
    out[id.toString()].append(name);
  }
  return out;
}

QCoro::Task<QHash<QString, QStringList>> SupabaseTrophyApi::winners(QString teamId) {
  const QString function = QStringLiteral("fn_team_trophy_winners");
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(function, args);
  co_return winnersFrom(answer);
}

QList<TrophyRider> SupabaseTrophyApi::ridersFrom(const QJsonValue& answer) {
  QList<TrophyRider> out;
  for (const QJsonValue& v : listAnswer(answer, "fn_trophy_riders")) {
    // A row of another shape is an answer the sheet cannot trust: fail it
    // rather than show a shorter list as if it were the whole.
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("fn_trophy_riders: a row is not an object"));
    out.append(TrophyRider::fromRow(v.toObject()));
  }
  return out;
}

QCoro::Task<QList<TrophyRider>> SupabaseTrophyApi::riders(QString trophyId) {
  const QString function = QStringLiteral("fn_trophy_riders");
  const QJsonObject args{{QStringLiteral("p_trophy"), trophyId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(function, args);
  co_return ridersFrom(answer);
}

}  // namespace qor
