#pragma once

// What other features use of the economy feature: its contract views and the
// release-request steps. The economy's records and services are core
// (app/core/economy/) and are included from there.
//
// The release-request steps and their gateway, which the mail's case
// actions run.
#include "app/features/economy/controllers/release_request_actions.h"
#include "app/features/economy/services/release_request_gateway.h"
// The viewer's role, the contract card (and the rider value it shows), and
// the economy pages' title bar, card, texts and confirmation.
#include "app/features/economy/controllers/actor_role.h"
#include "app/features/economy/views/contract_card.h"
#include "app/features/economy/views/economy_card.h"
#include "app/features/economy/views/economy_confirm_dialog.h"
#include "app/features/economy/views/economy_text.h"
#include "app/features/economy/views/economy_title_bar.h"
// The sheet in which the owner offers a free agent a contract.
#include "app/features/economy/views/sign_rider_modal.h"

#include <QMargins>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The rider's release-request panel: the ask, or the pending request with its
// withdrawal.
QWidget* makeReleaseRequestPanel(QMargins margin = {}, QWidget* parent = nullptr);
// The staff card of the club's open release requests with their decisions;
// `onChanged` runs after each accepted one.
QWidget* makeReleaseRequestsCard(QString teamId, std::function<void()> onChanged, QMargins margin = {},
                                 int reloadCounter = 0, QWidget* parent = nullptr);
// The actions on a contract for `role`. Nothing is reported back: after a
// break the holder shows what it showed until it loads again.
QWidget* makeContractActionsBar(QString contractId, ActorRole role, QWidget* parent = nullptr);
// The salary-cap meter of what is committed against the cap (none: no cap).
QWidget* makeSalaryCapMeter(qint64 committed, std::optional<qint64> cap, QWidget* parent = nullptr);

}  // namespace qor
