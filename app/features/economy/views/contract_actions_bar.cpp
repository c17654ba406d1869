/*
 * Lets a rider break their own contract through a button, a confirmation and a service call. A tap
 * marks the bar busy and starts a detached coroutine, which can outlive the widget and therefore
 * reaches it only through a QPointer tested after each wait. Cancelling or failing clears the busy
 * state again; success leaves it set.
 */
#include "app/features/economy/views/contract_actions_bar.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/economy/economy_service.h"
#include "app/features/economy/views/economy_confirm_dialog.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>

namespace qor {

ContractActionsBar::ContractActionsBar(QString contractId, ActorRole role, QWidget* parent)
    : QWidget(parent), contractId_(std::move(contractId)) {
  setObjectName(QStringLiteral("contract-actions-bar"));
  using namespace ui;
  std::vector<Item> buttons;
  // For another role the bar stays empty and breakButton_ stays null, which setBusy allows for.
  if (role == ActorRole::rider) {
    breakButton_ = economyButton(QStringLiteral("Break Contract"), QStringLiteral("break-btn"), QorButtonKind::filled,
                                 QorButtonTone::danger);
    connect(breakButton_, &QPushButton::clicked, this, [this] { breakContract(); });
    buttons.push_back(Item(breakButton_.data()));
  }
  Wrap{gap(QorSpace::s12), std::move(buttons)}.into(this);
}

void ContractActionsBar::setBusy(bool busy) {
  busy_ = busy;
  if (breakButton_) breakButton_->setEnabled(!busy_);
}

void ContractActionsBar::breakContract() {
  if (busy_) return;
  // Set before the coroutine starts, so a second tap during the dialog or the request finds the
  // bar busy.
  setBusy(true);
  startDetached(run(QPointer<ContractActionsBar>(this), contractId_));
}

// Static and with parameters by value: the coroutine frame owns its copy of the id, which stays
// valid when the bar is destroyed during a wait.
QCoro::Task<> ContractActionsBar::run(QPointer<ContractActionsBar> self, QString contractId) {
  auto asked = economyConfirm(self, QStringLiteral("Break contract?"),
                              QStringLiteral("You buy your contract out from your pouch and leave the team now. To "
                                             "leave at no cost, ask the owner to release you instead."),
                              QStringLiteral("Confirm"), QStringLiteral("confirm-yes"), QorButtonKind::text,
                              QorButtonTone::accent);
  const bool confirmed = co_await std::move(asked);
  if (!self) co_return;
  if (!confirmed) {
    self->setBusy(false);
    co_return;
  }
  // The exception is carried out of the handler so that one test of self covers both success and
  // failure before the widget is used.
  std::exception_ptr failure;
  try {
    auto broken = economyServiceProvider().breakContract(contractId);
    co_await std::move(broken);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    showErrorSnackBar(self, friendlyErrorText(failure));
    self->setBusy(false);
    co_return;
  }
  // The button stays off: the contract has ended.
  showSnackBar(self, QStringLiteral("Contract broken"));
}

}  // namespace qor
