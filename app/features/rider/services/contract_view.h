#pragma once

#include "app/features/economy/economy_api.h"
#include "app/core/economy/contract.h"
#include "app/core/economy/public_contract_terms.h"
#include "app/core/economy/team_cap_status.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// What one load of a rider's contract page found: the contract when the
// viewer may read it, else the public terms; the viewer's role; the club the
// viewer owns when it is not the rider's, with its salary-cap status.
struct ContractView {
  std::optional<Contract> contract;
  std::optional<PublicContractTerms> terms;
  std::optional<ActorRole> role;
  std::optional<QString> viewerClub;
  std::optional<TeamCapStatus> viewerCap;
  // The read that failed (the contract, the terms or the owned club).
  std::exception_ptr failure;

  bool isEmpty() const { return !failure && !contract && !terms; }

  // The contract row, or the public terms when the viewer may not read it.
  // A failing cap read only loses the cap (and is logged); any other failure
  // is left in `failure`.
  static QCoro::Task<ContractView> load(QString riderId);
};

}  // namespace qor
