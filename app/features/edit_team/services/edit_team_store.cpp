/*
 * Runs the page's queries, one coroutine per read or write, each building a single Supabase
 * request and awaiting it. Reads hand back plain JSON objects and nothing is cached here, so a
 * caller that changed something has to read again to see it. saveTeam and deleteTrophy put their
 * conditions into the request itself and then look at the ids that come back. addTrophy filters
 * nothing, so it has no such check, and its row is built apart in trophyRow.
 */
#include "app/features/edit_team/services/edit_team_store.h"

#include "app/core/errors/error_texts.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/error.h"

#include <QJsonArray>

namespace qor::edit_team {

using backend::Nulls;
using backend::Order;

namespace {

// A write the backend accepted but that changed no row: the filters did not
// match (not the owner, dissolved, league-awarded, already gone).
class NothingWritten : public Error {
 public:
  // The given text goes to the base Error as the message, while toString() answers the generic
  // sentence, so the specific reason does not appear there.
  explicit NothingWritten(QString what) : Error(QStringLiteral("NothingWritten"), std::move(what)) {}
  QString toString() const override { return errortext::generic(); }
};

// Keeps the order of the rows, so the sort asked of the backend survives; an entry that is not an
// object is dropped without an error.
QList<QJsonObject> objects(const QJsonArray& rows) {
  QList<QJsonObject> out;
  out.reserve(rows.size());
  for (const QJsonValue& v : rows)
    if (v.isObject()) out.append(v.toObject());
  return out;
}

}  // namespace

// The id is taken by value because the coroutine's frame must own it while the request is pending;
// a reference could outlive the caller's string.
QCoro::Task<std::optional<QJsonObject>> loadOwnedTeam(QString userId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral(
                              "id, name, tag, description, manifesto, language, commitment, is_recruiting, "
                              "career_winnings, owner_id"))
                          .eq(QStringLiteral("owner_id"), userId)
                          .is(QStringLiteral("dissolved_at"), backend::IsValue::Null)
                          .maybeSingle();
  // With no matching row the data is not an object, and that becomes nullopt rather than an error.
  if (!result.data.isObject()) co_return std::nullopt;
  co_return result.data.toObject();
}

QCoro::Task<> saveTeam(QString teamId, QString ownerId, QJsonObject values) {
  // The owner and dissolved conditions are repeated although the id is known: a team that changed
  // hands or was dissolved since the page loaded then matches nothing.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .update(values)
                          .eq(QStringLiteral("id"), teamId)
                          .eq(QStringLiteral("owner_id"), ownerId)
                          .is(QStringLiteral("dissolved_at"), backend::IsValue::Null)
                          .select(QStringLiteral("id"))
                          .execute();
  if (result.rows().isEmpty()) throw NothingWritten(QStringLiteral("the team row was not updated"));
}

QCoro::Task<QList<QJsonObject>> loadSponsors(QString teamId) {
  // Higher display_order comes first and ties go to the newer row: orders 5, 2 and null come back
  // in that sequence. Nulls::Last is needed because PostgreSQL puts nulls first in a descending
  // sort.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_sponsors"))
                          .select(QStringLiteral("id, name, logo_url, link_url, display_order, created_at"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("display_order"), Order::Desc, Nulls::Last)
                          .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                          .execute();
  co_return objects(result.rows());
}

QCoro::Task<QList<QJsonObject>> loadTrophies(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_trophies"))
                          .select()
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("achieved_at"), Order::Desc, Nulls::Last)
                          .execute();
  QList<QJsonObject> kept;
  for (const QJsonObject& row : objects(result.rows())) {
    // Withdrawn trophies are dropped here, not by the query. A null field and an absent one both
    // count as not withdrawn.
    const QJsonValue retracted = row.value(u"retracted_at");
    if (retracted.isNull() || retracted.isUndefined()) kept.append(row);
  }
  co_return kept;
}

QJsonObject trophyRow(const QString& teamId, const TrophyDraft& draft) {
  // Empty optional texts are sent as JSON null, so the row holds no empty strings for season or
  // note.
  auto orNull = [](const QString& text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); };
  QJsonObject row{{QStringLiteral("team_id"), teamId},
                  {QStringLiteral("title"), draft.title},
                  {QStringLiteral("season"), orNull(draft.season)},
                  {QStringLiteral("note"), orNull(draft.note)},
                  {QStringLiteral("achieved_at"),
                   draft.achievedAt ? QJsonValue(draft.achievedAt->toString(Qt::ISODate).left(10))
                                    : QJsonValue(QJsonValue::Null)}};
  // A "medal" draft adds the key "form"; a "cup" draft leaves the key out altogether instead of
  // sending null.
  if (draft.form != u"cup") row.insert(QStringLiteral("form"), draft.form);
  return row;
}

QCoro::Task<> addTrophy(QString teamId, TrophyDraft draft) {
  co_await SupabaseService::client().from(QStringLiteral("team_trophies")).insert(trophyRow(teamId, draft)).execute();
}

QCoro::Task<> deleteTrophy(QString teamId, QString trophyId) {
  // The team filter keeps an id belonging to another team from matching, and the null award_key
  // filter leaves awarded rows alone.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_trophies"))
                          .remove()
                          .eq(QStringLiteral("id"), trophyId)
                          .eq(QStringLiteral("team_id"), teamId)
                          .is(QStringLiteral("award_key"), backend::IsValue::Null)
                          .select(QStringLiteral("id"))
                          .execute();
  if (result.rows().isEmpty()) throw NothingWritten(QStringLiteral("the trophy was not deleted"));
}

}  // namespace qor::edit_team
