/*
 * Makes the feature's views behind functions that return a plain QWidget*, so a caller needs none
 * of the four concrete classes. Each call builds a new widget and keeps no record of it: with a
 * null parent, the caller has to place it under one or delete it.
 */
#include "app/features/economy/economy_api.h"

#include "app/features/economy/views/cap_meter.h"
#include "app/features/economy/views/contract_actions_bar.h"
#include "app/features/economy/views/release_request_panel.h"
#include "app/features/economy/views/release_requests_card.h"

namespace qor {

QWidget* makeReleaseRequestPanel(QMargins margin, QWidget* parent) {
  return new ReleaseRequestPanel(margin, parent);
}

QWidget* makeReleaseRequestsCard(QString teamId, std::function<void()> onChanged, QMargins margin, int reloadCounter,
                                 QWidget* parent) {
  return new ReleaseRequestsCard(std::move(teamId), std::move(onChanged), margin, reloadCounter, parent);
}

QWidget* makeContractActionsBar(QString contractId, ActorRole role, QWidget* parent) {
  return new ContractActionsBar(std::move(contractId), role, parent);
}

QWidget* makeSalaryCapMeter(qint64 committed, std::optional<qint64> cap, QWidget* parent) {
  return new SalaryCapMeter(committed, cap, parent);
}

}  // namespace qor
