#include "app/features/rider/services/contract_view.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/current_user_id.h"

#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

namespace qor {

namespace {

// The viewer club's cap, or none when its read fails.
QCoro::Task<std::optional<TeamCapStatus>> capOf(QString clubId) {
  try {
    auto read = economyServiceProvider().teamCapStatus(clubId);
    co_return co_await std::move(read);
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("RiderContractScreen"), QStringLiteral("teamCapStatus failed: ") + errorText(e));
  }
  co_return std::nullopt;
}

QCoro::Task<ContractView> loadPublic(QString riderId, std::optional<QString> userId) {
  ContractView view;
  auto termsRead = economyServiceProvider().publicContractTerms(riderId);
  view.terms = co_await std::move(termsRead);
  if (!view.terms) co_return view;
  if (userId && *userId != riderId) {
    auto ownedRead = economyServiceProvider().ownedTeamId(*userId);
    const std::optional<QString> owned = co_await std::move(ownedRead);
    if (owned && *owned != view.terms->clubId) {
      view.viewerClub = owned;
      auto capRead = capOf(*owned);
      view.viewerCap = co_await std::move(capRead);
    }
  }
  co_return view;
}

QCoro::Task<ContractView> loadFull(QString riderId) {
  const std::optional<QString> userId = currentUserIdProvider();
  auto contractRead = economyServiceProvider().activeContractForRider(riderId);
  const std::optional<Contract> contract = co_await std::move(contractRead);
  if (!contract) {
    auto publicRead = loadPublic(riderId, userId);
    co_return co_await std::move(publicRead);
  }
  ContractView view;
  view.contract = contract;
  if (userId && *userId == riderId) {
    // The rider's own page reads nothing of the clubs.
    view.role = ActorRole::rider;
    co_return view;
  }
  if (userId) {
    auto ownedRead = economyServiceProvider().ownedTeamId(*userId);
    const std::optional<QString> owned = co_await std::move(ownedRead);
    if (owned && *owned == contract->clubId) {
      view.role = ActorRole::clubOwner;
    } else if (owned) {
      view.viewerClub = owned;
      auto capRead = capOf(*owned);
      view.viewerCap = co_await std::move(capRead);
    }
  }
  co_return view;
}

}  // namespace

QCoro::Task<ContractView> ContractView::load(QString riderId) {
  auto read = loadFull(riderId);
  Settled<ContractView> loaded = co_await settle(std::move(read));
  if (!loaded.failure) co_return std::move(*loaded.value);
  ContractView view;
  view.failure = loaded.failure;
  co_return view;
}

}  // namespace qor
