#pragma once

#include "app/core/moments/qor_moment_spec.h"
#include "app/features/transfers/models/transfer_offer.h"

#include <QWidget>

#include <optional>

namespace qor {

// Which arrival moment an offer's card deserves: "offer_received" for a live
// new offer to the signed-in rider, "counter_received" for a live counter
// that came back to the club that made the offer; new means since the last
// app open (nothing is new on the very first open).
std::optional<QorMomentSpec> offerArrivalSpec(const TransferOffer& offer, bool outgoing, bool userIsRider);

// An offer card inside its arrival moment: once per offer (and per counter
// length), unless offer pop-ups are off; the card alone when no moment is due.
class OfferArrival : public QWidget {
  Q_OBJECT
 public:
  OfferArrival(const TransferOffer& offer, bool userIsRider, bool outgoing, QWidget* card, QWidget* parent = nullptr);

  const std::optional<QorMomentSpec>& spec() const { return spec_; }
  // The once-key of the moment, when there is one.
  static QString onceKey(const QorMomentSpec& spec, const TransferOffer& offer);

 private:
  std::optional<QorMomentSpec> spec_;
};

}  // namespace qor
