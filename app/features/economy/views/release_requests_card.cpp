/*
 * Lists a club's release requests with two decision buttons per request, and stays hidden while
 * the list is empty. fetch() replaces the list and rebuilds the card; a ticket per load makes sure
 * only the newest read counts. A decision marks the whole card busy, waits for the step, reads the
 * list again and then tells the owner through its callback. setSource() switches to another club
 * or forces a new read.
 */
#include "app/features/economy/views/release_requests_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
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

ReleaseRequestsCard::ReleaseRequestsCard(QString teamId, std::function<void()> onChanged, QMargins margin,
                                         int reloadCounter, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), onChanged_(std::move(onChanged)), reloadCounter_(reloadCounter) {
  setObjectName(QStringLiteral("release-requests-card"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(margin);
  outer_->setSpacing(0);
  // The list is still empty here; the first read that finds requests shows the card.
  setVisible(false);
  load();
}

// The same club with the same counter is no change. A new counter alone keeps the present rows
// until the read ends; a new club removes them at once, so nobody decides on a request of the
// former club.
void ReleaseRequestsCard::setSource(const QString& teamId, int reloadCounter) {
  if (teamId == teamId_ && reloadCounter == reloadCounter_) return;
  if (teamId != teamId_) {
    // Another club's list is not this one's.
    requests_.clear();
    rebuild();
  }
  teamId_ = teamId;
  reloadCounter_ = reloadCounter;
  load();
}

void ReleaseRequestsCard::load() {
  startDetached(fetch(QPointer<ReleaseRequestsCard>(this), teamId_, loads_.take()));
}

QCoro::Task<> ReleaseRequestsCard::fetch(QPointer<ReleaseRequestsCard> self, QString teamId, LoadTicket ticket) {
  QList<ReleaseRequest> list;
  try {
    list = co_await ReleaseRequestGateway::instance().forTeam(teamId);
  } catch (const std::exception& e) {
    // A failed read hides the card: staff act on requests they can see.
    qor::log("ReleaseRequests", QStringLiteral("club requests read failed: ") + errorText(e));
  }
  // Drops the answer if the card is gone or a later load was started, for instance by a change of
  // club during the read.
  if (!self || !ticket.isNewest()) co_return;
  self->requests_ = std::move(list);
  self->rebuild();
  Q_EMIT self->settled();
}

// Runs after the user has chosen a button. If the step was not accepted, the rows are kept and
// just enabled again; otherwise the card stays busy until the new list is in.
QCoro::Task<> ReleaseRequestsCard::decideThenReload(QPointer<ReleaseRequestsCard> self, QCoro::Task<bool> step) {
  const bool accepted = co_await std::move(step);
  if (!self) co_return;
  if (!accepted) {
    self->setBusy(false);
    co_return;
  }
  // The list the backend now holds, then the owner's follow-up.
  const QString teamId = self->teamId_;
  // The ticket is taken here and fetch() awaited directly, because load() would return before the
  // read had ended. The club id is read after the step, so the reload follows a club change made
  // meanwhile.
  const LoadTicket ticket = self->loads_.take();
  co_await fetch(self, teamId, ticket);
  // The card may have been destroyed during the second wait too, so it is checked again.
  if (!self) co_return;
  self->setBusy(false);
  // Called last, after the card has its new list and is no longer busy, and nothing touches the
  // card afterwards.
  if (self->onChanged_) self->onChanged_();
}

void ReleaseRequestsCard::decide(const ReleaseRequest& request, bool release) {
  // One decision at a time for the whole card, not per row.
  if (busy_) return;
  setBusy(true);
  startDetached(decideThenReload(
      QPointer<ReleaseRequestsCard>(this),
      ReleaseRequestActions(ReleaseRequestGateway::instance())
          .decide(this, release, request.id, request.riderName.value_or(QStringLiteral("The rider")))));
}

// An empty list wins over the caller: a parent that asks to show the card gets it only when there
// are requests.
void ReleaseRequestsCard::setVisible(bool visible) {
  QWidget::setVisible(visible && !requests_.isEmpty());
}

void ReleaseRequestsCard::setBusy(bool busy) {
  busy_ = busy;
  for (const QPointer<QPushButton>& b : buttons_)
    if (b) b->setEnabled(!busy_);
}

void ReleaseRequestsCard::rebuild() {
  delete body_.data();
  // The old buttons were deleted with the card, so their null pointers are dropped before new ones
  // are added.
  buttons_.clear();
  setVisible(!requests_.isEmpty());
  if (requests_.isEmpty()) return;
  using namespace ui;
  auto* card = new EconomyCard(EconomyCard::Look::accentBorder);
  std::vector<Item> rows;
  for (const ReleaseRequest& request : requests_) {
    auto* decline = economyButton(QStringLiteral("Decline"), QStringLiteral("decline-release-btn-") + request.id,
                                  QorButtonKind::outlined);
    auto* release = economyButton(QStringLiteral("Release"), QStringLiteral("release-btn-") + request.id,
                                  QorButtonKind::filled, QorButtonTone::warning);
    // The handlers copy the request, since requests_ is replaced by later reads and a reference
    // into it would dangle.
    connect(decline, &QPushButton::clicked, this, [this, request] { decide(request, false); });
    connect(release, &QPushButton::clicked, this, [this, request] { decide(request, true); });
    buttons_ << decline << release;
    rows.push_back(Item(Column{
        gap(QorSpace::s4),
        economyParagraph(request.riderName.value_or(QStringLiteral("A rider")) + QStringLiteral(" asks to be released"),
                         QorType::font(14, 700), &QorColors::textPrimary,
                         QStringLiteral("release-request-title-") + request.id),
        economyParagraph(request.meta(), QorType::font(14), &QorColors::textSecondary,
                         QStringLiteral("release-request-meta-") + request.id),
        Space{QorSpace::s4}, Wrap{gap(QorSpace::s8), decline, release}}));
  }
  Column{padding(QorSpace::card), gap(QorSpace::s12),
         economyLine(QStringLiteral("RELEASE REQUESTS"), QorType::captionStyle(std::nullopt, std::nullopt, 1.2).font,
                     &QorColors::textSecondary),
         std::move(rows)}
      .into(card);
  body_ = card;
  outer_->addWidget(card);
  // During the reload after a decision the flag is still set, so the new buttons start disabled
  // and are enabled by decideThenReload().
  setBusy(busy_);
  updateGeometry();
}

}  // namespace qor
