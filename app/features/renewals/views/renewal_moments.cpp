/*
 * Plays the two one-time moments of a renewal around a card built elsewhere. renewalArrival
 * decides from the offer's status and creation time whether to wrap the card at all.
 * RenewalSignedCard wraps it, and its timer, started on show, and a tap both lead to finish(),
 * where done_ lets only the first one reach the callback.
 */
#include "app/features/renewals/views/renewal_moments.h"

#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_tokens.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace qor {

QWidget* renewalArrival(const RenewalOffer& offer, QWidget* card) {
  // Both conditions must hold: an offer no longer pending gets no moment however new it is. The
  // caller then gets its own card back, so it must lay out the returned widget, not the one it
  // passed in.
  const bool fresh =
      offer.status == RenewalOfferStatus::pending && MomentTrigger::instance().isNewSinceLastOpen(offer.createdAt);
  if (!fresh) return card;
  QorSmallMoment::Options options{.spec = moment::renewalOffered,
                                  .active = true,
                                  .announce = renewalOfferedLine(offer),
                                  .onceKey = moment::renewalOffered.onceKey(offer.id),
                                  .ribbonRadius = int(QorRadius::lg)};
  return new QorSmallMoment(card, options);
}

RenewalSignedCard::RenewalSignedCard(const RenewalOffer& offer, std::function<void()> done, QWidget* card,
                                     QWidget* parent)
    : QWidget(parent), onDone_(std::move(done)) {
  setObjectName(QStringLiteral("renewal-signed-") + offer.id);
  // An offer of 2 seasons is announced as "3 seasons left."; RenewalSignedRow counts to the same
  // sum, so change the two together.
  const qint64 left = offer.seasons + 1;
  QorSmallMoment::Options options{.spec = moment::renewalSigned,
                                  .active = true,
                                  .announce = QStringLiteral("Contract renewed. ") + QString::number(left) +
                                              QStringLiteral(" seasons left."),
                                  .onceKey = moment::renewalSigned.onceKey(offer.id),
                                  .ribbonRadius = int(QorRadius::lg)};
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QorSmallMoment(card, options));
  setCursor(Qt::PointingHandCursor);
}

void RenewalSignedCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the card sends this event again; without the check a running wait would
  // start over.
  if (timer_.isActive() || done_) return;
  QPointer<RenewalSignedCard> self(this);
  timer_ = clock().singleShot(kShownFor, [self] {
    if (self) self->finish();
  });
}

void RenewalSignedCard::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  finish();
}

void RenewalSignedCard::finish() {
  if (done_) return;
  // The timer may be what calls this: it is left to end on its own (a
  // single shot whose callback now does nothing), not destroyed mid-call.
  done_ = true;
  if (onDone_) onDone_();
}

}  // namespace qor
