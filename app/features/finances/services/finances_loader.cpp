/*
 * Reads what the finances page shows: the user's pouch and, for a team owner, the club, both with
 * balance, newest ledger rows and 30-day net. loadFinances picks the signed-in user and hands over
 * to load, which starts the club and the pouch reads together and then awaits them. Reads wrapped
 * in settle come back as a value or a failure, so one club read can fail while the others still
 * count. net30 works from the ledger rows, so it runs after them.
 */
#include "app/features/finances/services/finances_loader.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/errors/error_texts.h"

#include "app/features/finances/services/ledger_window.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

namespace {

constexpr int kLedgerLimit = 100;
const QString kPouch = QStringLiteral("rider_free_agent_pouch");
const QString kClub = QStringLiteral("club");

// 30 days of 86400 seconds make the 2592000 taken off the current time.
QDateTime windowStart() {
  return clock().nowDateTime().addSecs(-2592000);
}

void logFailure(const QString& what, const std::exception_ptr& failure) {
  if (failure) qor::log(QStringLiteral("Finances"), what + QStringLiteral(" read failed: ") + friendlyErrorText(failure));
}

// The net of the last 30 days. The loaded entries give it when they reach
// back past the window's start (or are the whole ledger); else the window is
// read whole, since the newest hundred rows would cut a busy month short.
// None when it cannot be known.
QCoro::Task<std::optional<qint64>> net30(QString accountId, QString kind,
                                         std::optional<QList<CreditLedgerEntry>> entries) {
  // An unread ledger gives an unknown net, while a ledger read as empty goes on and gives 0.
  if (!entries) co_return std::nullopt;
  const QDateTime since = windowStart();
  // This relies on the entries being newest first, so that last() is the oldest. 40 rows are fewer
  // than the limit and so the whole ledger; 100 rows reaching back 40 days cover the window; 100
  // rows reaching back 12 days do not, and the window is queried.
  const bool whole = entries->size() < kLedgerLimit || (!entries->isEmpty() && entries->last().ts <= since);
  if (whole) {
    qint64 net = 0;
    for (const CreditLedgerEntry& e : *entries)
      if (e.ts > since) net = saturatingAdd(net, e.amount);
    co_return net;
  }
  // The query gets the same `since` as the sum above and excludes it too, so both ways count the
  // same rows.
  auto readTask = settle(ledgerNetSince(accountId, kind, since));
  Settled<qint64> read = co_await std::move(readTask);
  logFailure(kind + QStringLiteral(" 30-day net"), read.failure);
  co_return read.value;
}

QCoro::Task<std::optional<AccountView>> clubPart(QString userId) {
  auto ownedTask = settle(economyServiceProvider().ownedTeamId(userId));
  Settled<std::optional<QString>> owned = co_await std::move(ownedTask);
  // A failed ownership lookup hides the club, as a user without a team has none.
  logFailure(QStringLiteral("Team ownership"), owned.failure);
  // The outer optional is empty when the lookup failed, the inner one when the user owns no team.
  if (!owned.value || !*owned.value) co_return std::nullopt;
  const QString teamId = **owned.value;
  // All three reads start before the first co_await, so they overlap instead of queueing.
  auto balanceTask = settle(economyServiceProvider().creditBalance(teamId, kClub));
  auto ledgerTask = settle(economyServiceProvider().ledger(teamId, kClub, kLedgerLimit));
  auto capTask = settle(economyServiceProvider().teamCapStatus(teamId));
  Settled<qint64> balance = co_await std::move(balanceTask);
  Settled<QList<CreditLedgerEntry>> entries = co_await std::move(ledgerTask);
  Settled<TeamCapStatus> cap = co_await std::move(capTask);
  logFailure(QStringLiteral("Club balance"), balance.failure);
  logFailure(QStringLiteral("Club ledger"), entries.failure);
  logFailure(QStringLiteral("Salary cap"), cap.failure);
  AccountView club{.title = QStringLiteral("Club treasury"), .kind = kClub, .accountId = teamId};
  club.balance = balance.value;
  club.entries = std::move(entries.value);
  club.cap = cap.value;
  // The rows were moved into club.entries, so net30 must take them from there and not from
  // `entries`.
  auto netTask = net30(teamId, kClub, club.entries);
  club.net30 = co_await std::move(netTask);
  co_return club;
}

QCoro::Task<FinancesData> load(QString userId) {
  auto club = clubPart(userId);
  auto balanceTask = settle(economyServiceProvider().creditBalance(userId, kPouch));
  auto ledgerTask = settle(economyServiceProvider().ledger(userId, kPouch, kLedgerLimit));
  Settled<qint64> balance = co_await std::move(balanceTask);
  Settled<QList<CreditLedgerEntry>> entries = co_await std::move(ledgerTask);
  std::optional<AccountView> clubAccount = co_await std::move(club);
  // The pouch's failure is thrown only after the club part has finished; if both pouch reads
  // failed, the balance's error is the one reported.
  if (balance.failure || entries.failure)
    std::rethrow_exception(balance.failure ? balance.failure : entries.failure);
  FinancesData data;
  data.pouch = AccountView{.title = QStringLiteral("Free-agent pouch"), .kind = kPouch, .accountId = userId};
  data.pouch.balance = balance.value;
  data.pouch.entries = std::move(entries.value);
  auto netTask = net30(userId, kPouch, data.pouch.entries);
  data.pouch.net30 = co_await std::move(netTask);
  data.club = std::move(clubAccount);
  co_return data;
}

// The co_return is never reached, but it makes this a coroutine: the error then travels in the
// task and appears when it is awaited, not at the call of loadFinances.
QCoro::Task<FinancesData> notSignedIn() {
  throw Error(QStringLiteral("StateError"), QStringLiteral("Not signed in"));
  co_return FinancesData{};
}

}  // namespace

QCoro::Task<FinancesData> loadFinances() {
  const std::optional<QString> userId = currentUserIdProvider();
  if (!userId) return notSignedIn();
  return load(*userId);
}

}  // namespace qor
