/*
 * Reads races, results and entries, and enters or withdraws riders. Each public method wraps one
 * coroutine from the unnamed namespace in logged(), which adds the operation's name to a failure.
 * Reads that need the complete set of rows go through readAllPages(), while single-row reads ask
 * for one row and treat its absence as a normal outcome. Rows are checked to be objects before the
 * record types parse them, so a malformed row fails the whole read instead of vanishing from the
 * list.
 */
#include "app/core/league/league_data_service.h"
#include "app/core/backend/paged_reads.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_calls.h"
#include "app/core/economy/race_refs.h"
#include "app/core/economy/supabase_economy_service.h"
#include "lib/backend/rest_table.h"

#include <QJsonArray>

namespace qor {

using backend::Nulls;
using backend::Order;
using economy::logged;
using economy::rpc;

namespace {

QJsonObject one(const char* key, QJsonValue value) {
  return QJsonObject{{QLatin1StringView(key), std::move(value)}};
}

// QJsonValue::toObject() gives an empty object for any other type; the check turns that into an
// error that names the record in question.
QJsonObject objectOf(const QJsonValue& value, const char* what) {
  if (!value.isObject()) throw RecordFormatError(QLatin1StringView(what) + QStringLiteral(": expected an object"));
  return value.toObject();
}

QCoro::Task<std::optional<Race>> readRace(QString raceId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("races"))
                          .select()
                          .eq(QStringLiteral("id"), raceId)
                          .maybeSingle();
  // An id without a race is not an error here: the caller gets none.
  if (!result.data.isObject()) co_return std::nullopt;
  co_return Race::fromMap(result.data.toObject());
}

// The choice among a stage's races is made on the client, so every page has to be read first: the
// preferred race may be on the last one. The embedded "divisions(tier)" is what pickStageRace()
// uses to settle races of equal rank.
QCoro::Task<std::optional<Race>> readStageRace(QString stageId, std::optional<QString> divisionId) {
  const QJsonArray rows = co_await readAllPages(SupabaseService::client()
                                                    .from(QStringLiteral("races"))
                                                    .select(QStringLiteral("*, divisions(tier)"))
                                                    .eq(QStringLiteral("stage_id"), stageId)
                                                    .order(QStringLiteral("id"), Order::Asc));
  QList<QJsonObject> objects;
  for (const QJsonValue& row : rows) objects.append(objectOf(row, "race"));
  const auto picked = pickStageRace(objects, divisionId);
  // Reached for a stage without races; a stage with races always yields one, even if none belongs
  // to the division.
  if (!picked) co_return std::nullopt;
  co_return Race::fromMap(*picked);
}

// The embedded "riders" and "teams" columns supply the name and the dissolution time that
// RaceResult::fromMap() looks for. Leaving one out of the select raises no error there; the field
// just stays empty.
QCoro::Task<QList<RaceResult>> readResults(QString raceId) {
  // The id after the position keeps pages stable where positions tie.
  const QJsonArray rows =
      co_await readAllPages(SupabaseService::client()
                                .from(QStringLiteral("race_results"))
                                .select(QStringLiteral("id,race_id,rider_id,finish_position,finish_time_ms,"
                                                       "prize_payout_credits,team_id,riders(display_name),"
                                                       "teams(dissolved_at)"))
                                .eq(QStringLiteral("race_id"), raceId)
                                .order(QStringLiteral("finish_position"), Order::Asc)
                                .order(QStringLiteral("id"), Order::Asc));
  QList<RaceResult> results;
  for (const QJsonValue& row : rows) results.append(RaceResult::fromMap(objectOf(row, "race result")));
  co_return results;
}

// Only the newest entry counts. A rider who cancelled and then entered again has two rows, and the
// later one, without a cancel time, makes the status entered.
QCoro::Task<RaceEntryStatus> readEntry(QString raceId, QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("race_entries"))
                          .select(QStringLiteral("id,cancelled_at"))
                          .eq(QStringLiteral("race_id"), raceId)
                          .eq(QStringLiteral("rider_id"), riderId)
                          .order(QStringLiteral("entered_at"), Order::Desc)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return RaceEntryStatus::notEntered();
  const QJsonObject row = objectOf(rows.first(), "race entry");
  const QJsonValue id = row.value(u"id");
  // The id is what cancelRaceEntry() later needs, so a status without a usable one is refused.
  if (!id.isString()) throw RecordFormatError(QStringLiteral("race entry: expected a text id"));
  const QJsonValue cancelled = row.value(u"cancelled_at");
  RaceEntryStatus status;
  status.entryId = id.toString();
  // When a row exists, exactly one of the two flags is true. Both are false only in the
  // notEntered() status, which also has no entryId.
  status.cancelled = !cancelled.isNull() && !cancelled.isUndefined();
  status.entered = !status.cancelled;
  co_return status;
}

QCoro::Task<QList<ClubRaceEntry>> readClubEntries(QJsonObject args) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_my_club_race_entries"), std::move(args));
  QList<ClubRaceEntry> entries;
  // Null means the club has no entries to show; any other answer that is not a list is an error.
  if (answer.isNull()) co_return entries;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_my_club_race_entries: expected a list"));
  for (const QJsonValue& row : answer.toArray())
    entries.append(ClubRaceEntry::fromMap(objectOf(row, "club race entry")));
  co_return entries;
}

QCoro::Task<QHash<QString, qint64>> readEntryCounts(QStringList raceIds) {
  // Without races there is nothing to count, so the call is saved.
  if (raceIds.isEmpty()) co_return QHash<QString, qint64>();
  const QJsonValue answer =
      co_await rpc(QStringLiteral("fn_race_entry_counts"), one("p_races", QJsonArray::fromStringList(raceIds)));
  // The asked ids go along with the answer so that a race the backend left out still appears, with
  // 0. For ids "a" and "b" and a single row giving "a" 3 entries, the result is a = 3 and b = 0.
  co_return parseEntryCounts(answer, raceIds);
}

QJsonObject entryArgs(const QString& raceId, const QString& riderId) {
  return QJsonObject{{QStringLiteral("p_race"), raceId}, {QStringLiteral("p_rider"), riderId}};
}

// The shape check comes after the procedure has answered, so a RecordFormatError from here does
// not show that no entry was made.
QCoro::Task<QString> enter(QJsonObject args) {
  const QJsonValue answer = co_await rpc(QStringLiteral("enter_race"), std::move(args));
  if (!answer.isString()) throw RecordFormatError(QStringLiteral("enter_race: expected the entry id"));
  co_return answer.toString();
}

// The answer is not looked at; a failed call reaches the caller as the exception that rpc()
// throws.
QCoro::Task<> cancelEntry(QJsonObject args) {
  co_await rpc(QStringLiteral("cancel_race_entry"), std::move(args));
}

// Each roster row wraps its rider under "riders", and the inner join leaves out rows without one.
// The select does not ask for "zwift_id", so hasZwiftId stays true in these stubs whatever the
// rider has.
QCoro::Task<QList<RiderStub>> readRosterStubs(QString teamId) {
  const QList<QJsonObject> rows = co_await LeagueDataService::instance().currentRoster(
      teamId, QStringLiteral("rider_id, riders!inner(id,display_name,zrs,location,is_free_agent)"));
  QList<RiderStub> stubs;
  for (const QJsonObject& row : rows) stubs.append(RiderStub::fromMap(objectOf(row.value(u"riders"), "riders")));
  co_return stubs;
}

}  // namespace

// The id is moved into the coroutine's own by-value parameter. The coroutine outlives this call,
// so a reference to the local argument would dangle after the first suspension.
QCoro::Task<std::optional<Race>> SupabaseEconomyService::getRace(QString raceId) {
  return logged(QStringLiteral("getRace"), readRace(std::move(raceId)));
}

QCoro::Task<std::optional<Race>> SupabaseEconomyService::raceForStage(QString stageId,
                                                                      std::optional<QString> divisionId) {
  return logged(QStringLiteral("raceForStage"), readStageRace(std::move(stageId), std::move(divisionId)));
}

QCoro::Task<QList<RaceResult>> SupabaseEconomyService::raceResults(QString raceId) {
  return logged(QStringLiteral("raceResults"), readResults(std::move(raceId)));
}

QCoro::Task<RaceEntryStatus> SupabaseEconomyService::myRaceEntry(QString raceId, QString riderId) {
  return logged(QStringLiteral("myRaceEntry"), readEntry(std::move(raceId), std::move(riderId)));
}

// Takes no rider or club id: the procedure is given the race alone.
QCoro::Task<QList<ClubRaceEntry>> SupabaseEconomyService::myClubRaceEntries(QString raceId) {
  return logged(QStringLiteral("myClubRaceEntries"), readClubEntries(one("p_race", raceId)));
}

QCoro::Task<QHash<QString, qint64>> SupabaseEconomyService::raceEntryCounts(QStringList raceIds) {
  return logged(QStringLiteral("raceEntryCounts"), readEntryCounts(std::move(raceIds)));
}

QCoro::Task<QString> SupabaseEconomyService::enterRace(QString raceId, QString riderId) {
  return logged(QStringLiteral("enterRace"), enter(entryArgs(raceId, riderId)));
}

// Takes the id of the entry, as enterRace() returns it or myRaceEntry() reports it, not the race
// and rider.
QCoro::Task<> SupabaseEconomyService::cancelRaceEntry(QString entryId) {
  return logged(QStringLiteral("cancelRaceEntry"), cancelEntry(one("p_entry", entryId)));
}

QCoro::Task<QList<RiderStub>> SupabaseEconomyService::teamRosterStubs(QString teamId) {
  return logged(QStringLiteral("teamRosterStubs"), readRosterStubs(std::move(teamId)));
}

}  // namespace qor
