/*
 * Asks the backend on construction whether a team may be founded, then swaps the spinner for the
 * wizard or a locked card. The check runs as a detached coroutine that reaches the gate only
 * through a QPointer, and showAnswer() is the one place that changes the view.
 */
#include "app/features/economy/screens/create_team_gate.h"

#include "app/core/errors/error_texts.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/economy/economy_service.h"
#include "app/features/economy/views/create_team_locked.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor {

CreateTeamGate::CreateTeamGate(WizardBuilder wizard, QWidget* parent) : QWidget(parent), wizard_(std::move(wizard)) {
  setObjectName(QStringLiteral("create-team-gate"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  checking_ = new QorSpinner(32);
  checking_->setObjectName(QStringLiteral("create-team-checking"));
  box->addWidget(checking_, 1, Qt::AlignCenter);
  // Started last because a QCoro task runs at once up to its first suspension, and showAnswer()
  // needs the layout and the spinner.
  startDetached(check(QPointer<CreateTeamGate>(this)));
}

QCoro::Task<> CreateTeamGate::check(QPointer<CreateTeamGate> self) {
  std::optional<QString> refusal;
  std::exception_ptr failure;
  try {
    auto asked = economyServiceProvider().myCreateTeamBlockReason();
    refusal = co_await std::move(asked);
  } catch (...) {
    failure = std::current_exception();
  }
  // The gate may have been closed during the wait.
  if (!self) co_return;
  self->showAnswer(std::move(refusal), failure);
}

void CreateTeamGate::showAnswer(std::optional<QString> refusal, std::exception_ptr failure) {
  delete checking_;
  checking_ = nullptr;
  auto* box = static_cast<QVBoxLayout*>(layout());
  // Only an answer without a refusal builds the wizard; a failure gets a card without a route,
  // since there is nothing known to fix.
  if (!failure && !refusal) {
    shown_ = wizard_();
    box->addWidget(shown_, 1);
    shown_->show();
    return;
  }
  auto* card = failure ? new CreateTeamLocked(QStringLiteral("Could not check whether you can create a team. ") +
                                                  friendlyErrorText(failure),
                                              std::nullopt)
                       : new CreateTeamLocked(createTeamReasonText(*refusal), createTeamFixRoute(*refusal));
  shown_ = card;
  // As wide as there is room for, up to the card's own limit, centred.
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(16, 0, 16, 0);
  row->addStretch(1);
  // The card gets 100 of 102 parts of the width until its own maximum; the two stretches share
  // what is left.
  row->addWidget(card, 100);
  row->addStretch(1);
  box->addStretch(1);
  box->addLayout(row);
  box->addStretch(1);
  card->show();
}

}  // namespace qor
