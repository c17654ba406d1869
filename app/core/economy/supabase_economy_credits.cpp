/*
 * Reads credit ledgers, credit balances and a team's salary cap state. Each public method hands
 * its arguments to a coroutine below and wraps it in logged() under the operation's name. The
 * ledger takes two steps, first the rows and then the race names for them, and the second step
 * cannot cost the caller the first. Balances and caps come from procedures whose answers must be
 * numbers, with null accepted only for the cap figures.
 */
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_calls.h"
#include "app/core/economy/race_refs.h"
#include "app/core/economy/supabase_economy_service.h"
#include "lib/backend/rest_table.h"
#include "lib/base/checked_number.h"

#include <QJsonArray>

namespace qor {

using backend::Nulls;
using backend::Order;
using economy::logged;
using economy::rpc;

namespace {

QJsonObject accountArgs(const QString& accountId, const QString& accountKind) {
  return QJsonObject{{QStringLiteral("p_account_kind"), accountKind}, {QStringLiteral("p_account_id"), accountId}};
}

QJsonObject teamArgs(const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_team"), teamId}};
}

QCoro::Task<QList<CreditLedgerEntry>> readLedger(QString accountId, QString accountKind, int limit) {
  // Newest first, with the id settling equal times so that the cut at the limit is the same on
  // each read. PostgreSQL puts nulls first in a descending order, so without Nulls::Last entries
  // lacking a time would use up the limit.
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("credit_ledger"))
          .select(QStringLiteral("id,ts,amount_credits,account_kind,account_id,reason,related_entity,pair_id"))
          .eq(QStringLiteral("account_kind"), accountKind)
          .eq(QStringLiteral("account_id"), accountId)
          .order(QStringLiteral("ts"), Order::Desc, Nulls::Last)
          .order(QStringLiteral("id"), Order::Desc)
          .limit(limit)
          .execute();
  QList<CreditLedgerEntry> entries;
  for (const QJsonValue& row : result.rows()) entries.append(CreditLedgerEntry::fromMap(row.toObject()));
  const QHash<QString, QString> names = co_await ledgerRaceNames(raceLedgerRefs(entries));
  // Also the way out when the name lookup failed: the entries go back without names.
  if (names.isEmpty()) co_return entries;
  for (CreditLedgerEntry& e : entries) {
    if (!e.relatedEntity) continue;
    const auto name = names.constFind(*e.relatedEntity);
    // withRaceName() hands back the named entry, so it has to be assigned over the old one; a
    // reference without a name keeps its entry as read.
    if (name != names.constEnd()) e = e.withRaceName(*name);
  }
  co_return entries;
}

QCoro::Task<qint64> readBalance(QJsonObject args) {
  const QJsonValue answer = co_await rpc(QStringLiteral("credit_balance"), std::move(args));
  const auto balance = jsonInteger<qint64>(answer, OutOfRange::saturate);
  // Unlike the committed salary below, a balance has no fallback: showing 0 for an unreadable
  // answer would look like an empty account.
  if (!balance) throw RecordFormatError(QStringLiteral("credit_balance: expected a number"));
  co_return *balance;
}

// A cap procedure's answer: a number cut to an integer, none for null; anything else fails.
std::optional<qint64> capNumber(const QJsonValue& answer, const char* procedure) {
  if (answer.isNull()) return std::nullopt;
  const auto number = jsonInteger<qint64>(answer, OutOfRange::saturate);
  if (!number) throw RecordFormatError(QLatin1StringView(procedure) + QStringLiteral(": expected a number"));
  return number;
}

QCoro::Task<TeamCapStatus> readCapStatus(QString teamId) {
  // Both calls go out before either answer is awaited.
  auto committedCall = rpc(QStringLiteral("fn_team_committed_salary"), teamArgs(teamId));
  auto capCall = rpc(QStringLiteral("fn_team_salary_cap"), teamArgs(teamId));
  const QJsonValue committed = co_await std::move(committedCall);
  const QJsonValue cap = co_await std::move(capCall);
  TeamCapStatus status;
  // The two nulls differ in meaning: no committed salary counts as 0, while a null cap stays empty
  // so that it is not mistaken for a cap of 0.
  status.committed = capNumber(committed, "fn_team_committed_salary").value_or(0);
  status.cap = capNumber(cap, "fn_team_salary_cap");
  co_return status;
}

}  // namespace

QCoro::Task<QList<CreditLedgerEntry>> SupabaseEconomyService::ledger(QString accountId, QString accountKind,
                                                                     int limit) {
  return logged(QStringLiteral("ledger"), readLedger(std::move(accountId), std::move(accountKind), limit));
}

QCoro::Task<qint64> SupabaseEconomyService::creditBalance(QString accountId, QString accountKind) {
  return logged(QStringLiteral("creditBalance"), readBalance(accountArgs(accountId, accountKind)));
}

QCoro::Task<TeamCapStatus> SupabaseEconomyService::teamCapStatus(QString teamId) {
  return logged(QStringLiteral("teamCapStatus"), readCapStatus(std::move(teamId)));
}

}  // namespace qor
