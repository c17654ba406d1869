/*
 * Shows a rider's own release request and lets them make or withdraw it. load() starts fetch(),
 * which stores the result, marks the panel as loaded, rebuilds the card and emits settled(). ask()
 * and withdraw() set the busy flag and pass their step to run(), which loads again if the step was
 * accepted and otherwise just enables the button. The coroutines hold the panel through a QPointer
 * and check it after waiting, since it may be destroyed in the meantime.
 */
#include "app/features/economy/views/release_request_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/economy/controllers/release_request_actions.h"
#include "app/features/economy/services/release_request_gateway.h"
#include "app/features/economy/views/economy_card.h"
#include "app/features/economy/views/economy_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

ReleaseRequestPanel::ReleaseRequestPanel(QMargins margin, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("release-request-panel"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(margin);
  outer_->setSpacing(0);
  load();
}

// Without a team name or date it reads "You asked your team to release you. The owner or a manager
// decides; you hear it in Mail."
QString ReleaseRequestPanel::pendingText(const ReleaseRequest& request) {
  QString text = QStringLiteral("You asked ") + request.teamName.value_or(QStringLiteral("your team")) +
                 QStringLiteral(" to release you");
  if (request.createdAt) text += QStringLiteral(" on ") + ReleaseRequest::when(request.createdAt);
  return text + QStringLiteral(". The owner or a manager decides; you hear it in Mail.");
}

void ReleaseRequestPanel::load() {
  // Each load takes a new ticket, which makes the tickets of earlier loads outdated.
  startDetached(fetch(QPointer<ReleaseRequestPanel>(this), loads_.take()));
}

// Static, with its arguments by value, so that nothing in it relies on the panel outliving the
// wait.
QCoro::Task<> ReleaseRequestPanel::fetch(QPointer<ReleaseRequestPanel> self, LoadTicket ticket) {
  std::optional<ReleaseRequest> mine;
  try {
    mine = co_await ReleaseRequestGateway::instance().mine();
  } catch (const std::exception& e) {
    // Read as no pending request: the rider can still ask.
    qor::log("ReleaseRequests", QStringLiteral("own request read failed: ") + errorText(e));
  }
  // Two reads may end in either order; only the one with the newest ticket may write, or an old
  // answer could replace a newer one.
  if (!self || !ticket.isNewest()) co_return;
  self->pending_ = std::move(mine);
  // Set after a failed read as well, so the panel then appears with the ask button instead of
  // staying empty.
  self->loaded_ = true;
  self->rebuild();
  Q_EMIT self->settled();
}

QCoro::Task<> ReleaseRequestPanel::run(QPointer<ReleaseRequestPanel> self, QCoro::Task<bool> step) {
  const bool accepted = co_await std::move(step);
  if (!self) co_return;
  // Only the flag is cleared here, not through setBusy(): the old button stays disabled while the
  // new state is read, and rebuild() then makes an enabled one.
  if (accepted) {
    // The buttons come back with the state the backend now reports.
    self->busy_ = false;
    self->load();
  } else {
    // The step was not accepted, so the request is unchanged and the same button can be used
    // again.
    self->setBusy(false);
  }
}

void ReleaseRequestPanel::ask() {
  if (busy_) return;
  setBusy(true);
  startDetached(
      run(QPointer<ReleaseRequestPanel>(this), ReleaseRequestActions(ReleaseRequestGateway::instance()).ask(this)));
}

void ReleaseRequestPanel::withdraw() {
  // The pending check must come before pending_->id is read below, as the optional may be empty.
  if (busy_ || !pending_) return;
  setBusy(true);
  startDetached(run(QPointer<ReleaseRequestPanel>(this),
                    ReleaseRequestActions(ReleaseRequestGateway::instance()).cancel(this, pending_->id)));
}

void ReleaseRequestPanel::setBusy(bool busy) {
  busy_ = busy;
  // There is no button before the first read has ended, hence the check.
  if (button_) button_->setEnabled(!busy_);
}

// Replaces the whole card instead of updating it. Deleting the old card also deletes its button,
// and both QPointers become null by themselves; on the first call there is nothing to delete.
void ReleaseRequestPanel::rebuild() {
  delete body_.data();
  if (!loaded_) return;
  using namespace ui;
  auto* card = new EconomyCard(EconomyCard::Look::standard);
  std::vector<Item> items;
  items.push_back(
      Item(economyLine(QStringLiteral("LEAVING THE TEAM"), QorType::captionStyle(std::nullopt, std::nullopt, 1.2).font,
                       &QorColors::textSecondary)));
  if (!pending_) {
    items.push_back(Item(economyParagraph(QStringLiteral("Want to leave? Ask to be released: if the owner or a manager "
                                                         "agrees, your contract ends at no cost."),
                                          QorType::bodyStyle().font, &QorColors::textSecondary)));
    auto* button = economyButton(QStringLiteral("Ask to be released"), QStringLiteral("ask-release-btn"),
                                 QorButtonKind::filled, QorButtonTone::accent, economyicon::logout);
    connect(button, &QPushButton::clicked, this, [this] { ask(); });
    button_ = button;
    items.push_back(Item(align(button, Qt::AlignLeft)));
  } else {
    items.push_back(Item(economyParagraph(pendingText(*pending_), QorType::bodyStyle().font, &QorColors::textSecondary,
                                          QStringLiteral("release-request-pending"))));
    if (pending_->reason)
      items.push_back(Item(economyParagraph(QStringLiteral("“") + *pending_->reason + QStringLiteral("”"),
                                            QorType::bodyStyle().font, &QorColors::textMuted,
                                            QStringLiteral("release-request-reason"))));
    auto* button = economyButton(QStringLiteral("Withdraw request"), QStringLiteral("cancel-release-btn"),
                                 QorButtonKind::outlined);
    connect(button, &QPushButton::clicked, this, [this] { withdraw(); });
    button_ = button;
    items.push_back(Item(align(button, Qt::AlignLeft)));
  }
  Column{padding(QorSpace::card), gap(QorSpace::s8), std::move(items)}.into(card);
  // Applies the current flag to the new button, so it has to come after button_ is set in either
  // branch.
  setBusy(busy_);
  body_ = card;
  outer_->addWidget(card);
  updateGeometry();
}

}  // namespace qor
