/*
 * Decides whether an offer's card gets an arrival effect and wraps the card accordingly.
 * offerArrivalSpec() picks the moment from the offer's state and the viewer's side; the
 * constructor stores that choice and builds either the bare card or a moment around it, with a key
 * that limits repeats.
 */
#include "app/features/transfers/views/offer_arrival.h"

#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

std::optional<QorMomentSpec> offerArrivalSpec(const TransferOffer& offer, bool outgoing, bool userIsRider) {
  const MomentTrigger& trigger = MomentTrigger::instance();
  if (userIsRider && offer.isPending() && !offer.isExpired() && trigger.isNewSinceLastOpen(offer.createdAt))
    return moment::offerReceived;
  // A counter is dated by its answer, falling back to the offer's creation when no answer time is
  // set, so an old offer with a fresh counter still counts as new.
  if (outgoing && offer.isCountered() && !offer.isExpired() &&
      trigger.isNewSinceLastOpen(offer.respondedAt.value_or(offer.createdAt)))
    return moment::counterReceived;
  return std::nullopt;
}

QString OfferArrival::onceKey(const QorMomentSpec& spec, const TransferOffer& offer) {
  // The length is part of a counter's key: offer "a1" countered at 3 seasons gives "a1:3", and a
  // later counter at 2 gives "a1:2" and can play again. A missing length gives "a1:null".
  if (spec.key == moment::counterReceived.key)
    return spec.onceKey(offer.id + QStringLiteral(":") +
                        (offer.counterSeasons ? QString::number(*offer.counterSeasons) : QStringLiteral("null")));
  return spec.onceKey(offer.id);
}

OfferArrival::OfferArrival(const TransferOffer& offer, bool userIsRider, bool outgoing, QWidget* card, QWidget* parent)
    : QWidget(parent), spec_(offerArrivalSpec(offer, outgoing, userIsRider)) {
  setObjectName(QStringLiteral("offer-") + offer.id);
  using namespace ui;
  if (!spec_) {
    Column{padding(0), Item(card)}.into(this);
    return;
  }
  QorSmallMoment::Options o;
  o.spec = *spec_;
  o.active = true;
  o.onceKey = onceKey(*spec_, offer);
  o.ribbonRadius = 14;
  QWidget* child = card;
  // Only a received offer also makes the card itself rise.
  if (spec_->key == moment::offerReceived.key) {
    o.announce = QStringLiteral("New offer from ") + offer.fromClubName.value_or(QStringLiteral("A team"));
    child = new QorMomentRise(card, 0.0, 0.35);
  } else {
    o.announce = offer.riderDisplayName.value_or(QStringLiteral("The rider")) + QStringLiteral(" countered: ") +
                 seasonsText(offer.liveSeasons());
  }
  Column{padding(0), Item(new QorSmallMoment(child, o))}.into(this);
}

}  // namespace qor
