/*
 * Reads the career lists and the profile of one rider from the backend and hands them on as raw
 * JSON rows. The list reads share one path: a query filtered by rider, sorted newest first with
 * undated rows last, then careerRows to check the answer's shape. The ledger read adds a second
 * lookup for race names, and the profile read merges two queries into one object. Malformed
 * answers and failed reads travel as exceptions until guarded settles them, so that
 * loadCareerLists can return four independent outcomes.
 */
#include "app/features/career/services/career_reads.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/economy/credit_ledger_entry.h"
#include "app/core/economy/race_refs.h"
#include "app/core/utils/record_format_error.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>

namespace qor {

namespace {

using backend::Order;
using backend::Nulls;

// One guarded list: its failure is logged under its name and kept.
QCoro::Task<Settled<CareerRows>> guarded(QString name, CareerLoader loader) {
  // The loader is a by-value parameter, so it lives in this coroutine's frame and whatever it
  // captured stays valid until its read has ended.
  Settled<CareerRows> settled = co_await settle(loader());
  if (settled.failure) log(u"Career", name + QStringLiteral(" failed: ") + errorText(settled.failure));
  co_return settled;
}

}  // namespace

CareerRows careerRows(const QJsonValue& answer) {
  // A missing answer counts as an empty list, not as a failure, so the caller sees a successful
  // read with no rows.
  if (answer.isNull() || answer.isUndefined()) return {};
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("career rows: the answer is not a list"));
  CareerRows rows;
  for (const QJsonValue& v : answer.toArray()) {
    // One bad element fails the whole list; skipping it would pass off a shortened list as
    // complete.
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("career rows: an element is not an object"));
    rows.append(v.toObject());
  }
  return rows;
}

QJsonValue careerEmbedded(const QJsonObject& row, const QString& embed, const QString& key) {
  const QJsonValue e = row.value(embed);
  // Undefined covers both a null embed and a missing one, so card code can pick its fallback text
  // without checking the embed first.
  return e.isObject() ? e.toObject().value(key) : QJsonValue(QJsonValue::Undefined);
}

// The embed names its foreign key to settle which relation between contracts and teams is
// followed; the object still arrives under "teams". Descending order in Postgres puts nulls first
// by default, so without Nulls::Last unsigned contracts could fill the row limit and push out
// signed ones.
QCoro::Task<CareerRows> readCareerContracts(QString riderId) {
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("contracts"))
          .select(QStringLiteral(
              "id, club_id, rider_id, annual_salary_credits, status, signed_at, teams!contracts_club_id_fkey(name)"))
          .eq(QStringLiteral("rider_id"), riderId)
          .order(QStringLiteral("signed_at"), Order::Desc, Nulls::Last)
          .limit(kCareerRowLimit)
          .execute();
  co_return careerRows(result.data);
}

QCoro::Task<CareerRows> readCareerResults(QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("race_results"))
                          .select(QStringLiteral("id, race_id, finish_position, recorded_at, races(name)"))
                          .eq(QStringLiteral("rider_id"), riderId)
                          .order(QStringLiteral("recorded_at"), Order::Desc, Nulls::Last)
                          .limit(kCareerRowLimit)
                          .execute();
  co_return careerRows(result.data);
}

// Both account filters are needed: the id picks the rider, and the kind keeps out entries of other
// account kinds under the same id.
QCoro::Task<CareerRows> readCareerLedger(QString riderId) {
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("credit_ledger"))
          .select(QStringLiteral("id, amount_credits, reason, ts, account_kind, account_id, related_entity"))
          .eq(QStringLiteral("account_kind"), QStringLiteral("rider_free_agent_pouch"))
          .eq(QStringLiteral("account_id"), riderId)
          .order(QStringLiteral("ts"), Order::Desc, Nulls::Last)
          .limit(kCareerRowLimit)
          .execute();
  CareerRows rows = careerRows(result.data);
  QList<CreditLedgerEntry> entries;
  // The parsed entries serve only to collect race references; the rows returned stay raw JSON.
  // Parsing also acts as the check that fails the read on a malformed row.
  for (const QJsonObject& row : rows) entries.append(CreditLedgerEntry::fromMap(row));
  const QHash<QString, QString> names = co_await ledgerRaceNames(raceLedgerRefs(entries));
  for (QJsonObject& row : rows) {
    const QJsonValue ref = row.value(QStringLiteral("related_entity"));
    // The key is added only on a match, so a row without "race_name" means that no name was found.
    // With names {"r1": "Spring Cup"}, a row whose "related_entity" is "r1" gains "Spring Cup",
    // while one with a null reference stays as it was.
    if (ref.isString() && names.contains(ref.toString()))
      row.insert(QStringLiteral("race_name"), names.value(ref.toString()));
  }
  co_return rows;
}

// The inner embed drops applications that have no matching team row, so such rows never reach the
// list or count towards its limit.
QCoro::Task<CareerRows> readCareerApplications(QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .select(QStringLiteral("id, team_id, status, created_at, reviewed_at, "
                                                 "teams!inner(name, tag, logo_url)"))
                          .eq(QStringLiteral("rider_id"), riderId)
                          .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                          .limit(kCareerRowLimit)
                          .execute();
  co_return careerRows(result.data);
}

namespace {

// With maybeSingle, finding no row is an answer without an object rather than an error, which lets
// readCareerProfile tell a missing rider from a failed read.
QCoro::Task<backend::RestResult> readRider(QString riderId) {
  return SupabaseService::client()
      .from(QStringLiteral("riders"))
      .select(QStringLiteral("id, display_name, avatar_url, location, bio"))
      .eq(QStringLiteral("id"), riderId)
      .maybeSingle();
}

QCoro::Task<backend::RestResult> readLastSeen(QString riderId) {
  return SupabaseService::client()
      .from(QStringLiteral("rider_last_seen"))
      .select(QStringLiteral("exact_last_seen_at"))
      .eq(QStringLiteral("id"), riderId)
      .maybeSingle();
}

}  // namespace

QCoro::Task<std::optional<QJsonObject>> readCareerProfile(QString riderId) {
  // Both at once; either failing fails the profile.
  auto rider = settle(readRider(riderId));
  auto seen = settle(readLastSeen(riderId));
  // Both outcomes are collected before either is examined, so a failure of the first read does not
  // abandon the second midway. If both fail, only the rider's failure is logged and thrown.
  Settled<backend::RestResult> riderRow = co_await std::move(rider);
  Settled<backend::RestResult> seenRow = co_await std::move(seen);
  try {
    if (riderRow.failure) std::rethrow_exception(riderRow.failure);
    if (seenRow.failure) std::rethrow_exception(seenRow.failure);
  } catch (...) {
    log(u"Career", QStringLiteral("rider failed: ") + errorText(std::current_exception()));
    throw;
  }
  // This comes after the failure checks, so a failed last-seen read fails the profile even when
  // there is no rider row.
  if (!riderRow.value->data.isObject()) co_return std::nullopt;
  QJsonObject profile = riderRow.value->data.toObject();
  const QJsonValue seenAt = seenRow.value->data.isObject()
                                ? seenRow.value->data.toObject().value(QStringLiteral("exact_last_seen_at"))
                                : QJsonValue(QJsonValue::Null);
  // A missing row, a missing key and a stored null all end as an explicit null, so "last_seen_at"
  // is present in every profile returned.
  profile.insert(QStringLiteral("last_seen_at"), seenAt.isUndefined() ? QJsonValue(QJsonValue::Null) : seenAt);
  co_return profile;
}

// All four loaders have the same type, so the compiler does not catch swapped arguments; the order
// here also differs from the field order of CareerLists.
QCoro::Task<CareerLists> loadCareerLists(CareerLoader applications, CareerLoader contracts, CareerLoader ledger,
                                         CareerLoader results) {
  auto a = guarded(QStringLiteral("applications"), std::move(applications));
  auto c = guarded(QStringLiteral("contracts"), std::move(contracts));
  auto l = guarded(QStringLiteral("credit ledger"), std::move(ledger));
  auto r = guarded(QStringLiteral("race results"), std::move(results));
  // The order of these waits affects neither the results nor which read ends first; the whole
  // takes about as long as the slowest read.
  CareerLists lists;
  lists.applications = co_await std::move(a);
  lists.contracts = co_await std::move(c);
  lists.ledger = co_await std::move(l);
  lists.results = co_await std::move(r);
  co_return lists;
}

}  // namespace qor
