#include "app/features/finances/services/finances_loader.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"

#include "app/features/finances/services/ledger_window.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"

namespace qor {

namespace {

constexpr int kLedgerLimit = 100;
const QString kPouch = QStringLiteral("rider_free_agent_pouch");
const QString kClub = QStringLiteral("club");

QDateTime windowStart() {
  return clock().nowDateTime().addSecs(-2592000);
}

const AccountView* same(const std::optional<FinancesData>& previous, const QString& kind, const QString& id) {
  if (!previous) return nullptr;
  const AccountView* a = kind == kPouch ? &previous->pouch : (previous->club ? &*previous->club : nullptr);
  return a && a->accountId == id ? a : nullptr;
}

// Fills the account from the parts read, keeping the last good value of a
// part that failed.
void fillAccount(AccountView& account, const AccountView* before, Settled<qint64> balance,
                 Settled<QList<CreditLedgerEntry>> entries, Settled<qint64> net) {
  const auto keep = [&](auto& field, auto& part, auto previousField) {
    if (part.value) {
      field = part.value;
    } else {
      if (before) field = before->*previousField;
      if (!account.failure) account.failure = part.failure;
    }
  };
  keep(account.balance, balance, &AccountView::balance);
  keep(account.entries, entries, &AccountView::entries);
  keep(account.net30, net, &AccountView::net30);
}

QCoro::Task<std::optional<AccountView>> clubPart(QString userId, std::optional<FinancesData> previous) {
  auto ownedTask = settle(economyServiceProvider().ownedTeamId(userId));
  Settled<std::optional<QString>> owned = co_await std::move(ownedTask);
  if (owned.failure) {
    // The lookup failed: the club shown before stays, marked; none without one.
    if (!previous || !previous->club) co_return std::nullopt;
    AccountView kept = *previous->club;
    kept.failure = owned.failure;
    co_return kept;
  }
  if (!owned.value || !*owned.value) co_return std::nullopt;
  const QString teamId = **owned.value;
  auto balanceTask = settle(economyServiceProvider().creditBalance(teamId, kClub));
  auto ledgerTask = settle(economyServiceProvider().ledger(teamId, kClub, kLedgerLimit));
  auto capTask = settle(economyServiceProvider().teamCapStatus(teamId));
  auto netTask = settle(ledgerNetSince(teamId, kClub, windowStart()));
  Settled<qint64> balance = co_await std::move(balanceTask);
  Settled<QList<CreditLedgerEntry>> entries = co_await std::move(ledgerTask);
  Settled<TeamCapStatus> cap = co_await std::move(capTask);
  Settled<qint64> net = co_await std::move(netTask);
  AccountView club{.title = QStringLiteral("Club treasury"), .kind = kClub, .accountId = teamId};
  const AccountView* before = same(previous, kClub, teamId);
  fillAccount(club, before, std::move(balance), std::move(entries), std::move(net));
  if (cap.value) {
    club.cap = cap.value;
    club.capRead = true;
  } else {
    if (before) {
      club.cap = before->cap;
      club.capRead = before->capRead;
    }
    if (!club.failure) club.failure = cap.failure;
  }
  co_return club;
}

QCoro::Task<FinancesData> load(QString userId, std::optional<FinancesData> previous) {
  auto club = clubPart(userId, previous);
  auto balanceTask = settle(economyServiceProvider().creditBalance(userId, kPouch));
  auto ledgerTask = settle(economyServiceProvider().ledger(userId, kPouch, kLedgerLimit));
  auto netTask = settle(ledgerNetSince(userId, kPouch, windowStart()));
  Settled<qint64> balance = co_await std::move(balanceTask);
  Settled<QList<CreditLedgerEntry>> entries = co_await std::move(ledgerTask);
  Settled<qint64> net = co_await std::move(netTask);
  std::optional<AccountView> clubAccount = co_await std::move(club);
  const AccountView* before = same(previous, kPouch, userId);
  // Without a good load of the pouch before, its failure fails the page.
  if (!before && (balance.failure || entries.failure))
    std::rethrow_exception(balance.failure ? balance.failure : entries.failure);
  FinancesData data;
  data.pouch = AccountView{.title = QStringLiteral("Free-agent pouch"), .kind = kPouch, .accountId = userId};
  data.club = std::move(clubAccount);
  fillAccount(data.pouch, before, std::move(balance), std::move(entries), std::move(net));
  co_return data;
}

QCoro::Task<FinancesData> notSignedIn() {
  throw Error(QStringLiteral("StateError"), QStringLiteral("Not signed in"));
  co_return FinancesData{};
}

}  // namespace

QCoro::Task<FinancesData> loadFinances(std::optional<FinancesData> previous) {
  const std::optional<QString> userId = currentUserIdProvider();
  if (!userId) return notSignedIn();
  return load(*userId, std::move(previous));
}

}  // namespace qor
