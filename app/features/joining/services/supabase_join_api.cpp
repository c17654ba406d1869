/*
 * Each method builds one query through the shared backend client, awaits it, and turns the
 * returned JSON rows into records with the helpers at the top. Calls about the rider's own data
 * look up the current user first and stop there when nobody is signed in: the reads return an
 * empty result, while the application write throws. No state is kept between calls, so each one
 * sees the user of that moment. Rules about status and expiry sit in the query filters, so the
 * server applies them before rows arrive.
 */
#include "app/features/joining/services/supabase_join_api.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/readable_rows.h"
#include "app/features/joining/joining_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

using backend::IsValue;
using backend::Nulls;
using backend::Order;

namespace {

// Looked up again by each method that needs it, so a sign-in or sign-out between two calls takes
// effect without rebuilding the API object.
std::optional<QString> riderId() {
  if (auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

// A row that does not read is skipped (and logged), never the whole list.
template <class Record>
QList<Record> recordsOf(const QJsonArray& rows) {
  return readableRecords<Record>(rows, QStringLiteral("JoinApi"), &Record::fromJson);
}

// The callers limit their query to one row, so when that row cannot be read there is no older one
// to fall back on.
template <class Record>
std::optional<Record> firstOf(const QJsonArray& rows) {
  return firstReadableRecord<Record>(rows, QStringLiteral("JoinApi"), &Record::fromJson);
}

// Built outside the coroutines: GCC 12 cannot take an initialiser list of
// string literals inside a coroutine body.
backend::RestValues decidedStatuses() {
  return {QStringLiteral("accepted"), QStringLiteral("rejected")};
}

// Leaving `answers` unset omits the column from the insert, whereas an empty object is written as
// `{}`; the two must stay distinct, because the empty object marks a quiet application.
QJsonObject pendingApplication(const QString& teamId, const QString& rider, const std::optional<QJsonObject>& answers) {
  QJsonObject row{{QStringLiteral("team_id"), teamId},
                  {QStringLiteral("rider_id"), rider},
                  {QStringLiteral("status"), QStringLiteral("pending")}};
  if (answers) row.insert(QStringLiteral("answers"), *answers);
  return row;
}

// Kept as a plain function so that its initialiser list also stays out of the coroutine that uses
// it.
QJsonObject withdrawnStatus() {
  return QJsonObject{{QStringLiteral("status"), QStringLiteral("withdrawn")}};
}

}  // namespace

std::shared_ptr<JoinApi> SupabaseJoinApi::create() {
  return std::make_shared<SupabaseJoinApi>();
}

// Needs no signed-in rider, unlike the other list read. A dissolved team can still carry the
// recruiting flag, so both conditions are filtered. The dissolved check uses `is` because in SQL a
// comparison with null by equality matches no row.
QCoro::Task<QList<JoinTeam>> SupabaseJoinApi::recruitingTeams() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id, name, divisions(name)"))
                          .eq(QStringLiteral("is_recruiting"), true)
                          .is(QStringLiteral("dissolved_at"), IsValue::Null)
                          .order(QStringLiteral("name"), Order::Desc, Nulls::Last)
                          .execute();
  co_return recordsOf<JoinTeam>(result.rows());
}

// Having no rider and having no pending application both come back as nullopt, so a caller cannot
// tell them apart. If several applications are pending, the limit keeps the one created last.
QCoro::Task<std::optional<MyApplication>> SupabaseJoinApi::myPendingApplication() {
  const auto rider = riderId();
  if (!rider) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .select(QStringLiteral("id, team_id, teams(name)"))
                          .eq(QStringLiteral("rider_id"), *rider)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                          .limit(1)
                          .execute();
  co_return firstOf<MyApplication>(result.rows());
}

// An offer may still have the status "pending" after its time has run out, so expiry is compared
// separately, against the app's own clock rather than the server's. The `teams!..._fkey` part
// names the foreign key to follow for the embedded team, and `from_club:` sets the key under which
// it appears in the JSON. With six open offers, the oldest is left out.
QCoro::Task<QList<JoinOffer>> SupabaseJoinApi::myOpenOffers() {
  const auto rider = riderId();
  if (!rider) co_return QList<JoinOffer>();
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("transfer_offers"))
          .select(QStringLiteral("id, is_founding, from_club:teams!transfer_offers_from_club_id_fkey(name)"))
          .eq(QStringLiteral("rider_id"), *rider)
          .eq(QStringLiteral("status"), QStringLiteral("pending"))
          .gt(QStringLiteral("expires_at"), clock().nowDateTime())
          .order(QStringLiteral("created_at"), Order::Desc)
          .limit(kOfferLimit)
          .execute();
  co_return recordsOf<JoinOffer>(result.rows());
}

// Only the team's answers count as decisions, so pending and withdrawn applications are filtered
// out. Nulls go last because PostgreSQL puts them first in descending order, and with a limit of
// one a row lacking `reviewed_at` would otherwise hide the real latest decision. No age limit is
// applied here, so the result may be old.
QCoro::Task<std::optional<MyDecision>> SupabaseJoinApi::myLatestDecision() {
  const auto rider = riderId();
  if (!rider) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .select(QStringLiteral("id, team_id, status, reviewed_at, teams(name, divisions(name))"))
                          .eq(QStringLiteral("rider_id"), *rider)
                          .in(QStringLiteral("status"), decidedStatuses())
                          .order(QStringLiteral("reviewed_at"), Order::Desc, Nulls::Last)
                          .limit(1)
                          .execute();
  co_return firstOf<MyDecision>(result.rows());
}

// The parameters are taken by value so that the coroutine owns them while it is suspended. Without
// a rider it fails before anything is sent, since a row without `rider_id` would belong to nobody.
QCoro::Task<> SupabaseJoinApi::apply(QString teamId, std::optional<QJsonObject> answers) {
  const auto rider = riderId();
  if (!rider) throw Error(QStringLiteral("StateError"), QStringLiteral("Not signed in"));
  co_await SupabaseService::client()
      .from(QStringLiteral("team_applications"))
      .insert(pendingApplication(teamId, *rider, answers))
      .execute();
}

// The `riderId` parameter hides the helper function of the same name in this body, so the check is
// for the rider passed in, who need not be the signed-in one. One id is enough to answer, hence
// the limit.
QCoro::Task<bool> SupabaseJoinApi::hasPendingApplicationTo(QString teamId, QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .eq(QStringLiteral("rider_id"), riderId)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .limit(1)
                          .execute();
  co_return !result.rows().isEmpty();
}

// Filtering on "pending" inside the update makes the check and the write a single step, so a
// decision that lands first is not overwritten. In that case the update matches zero rows but is
// no error in itself. Selecting the id makes the server return the changed rows, and
// ensureWithdrawn gets that list to tell the two outcomes apart; without the select, a successful
// withdrawal would look empty too.
QCoro::Task<> SupabaseJoinApi::withdraw(QString applicationId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .update(withdrawnStatus())
                          .eq(QStringLiteral("id"), applicationId)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .select(QStringLiteral("id"))
                          .execute();
  ensureWithdrawn(result.rows());
}

}  // namespace qor
