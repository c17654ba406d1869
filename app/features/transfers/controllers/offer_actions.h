#pragma once

#include "app/features/transfers/models/transfer_offer.h"
#include "app/features/transfers/services/offer_gateway.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// What a user does to one transfer offer from any screen or mail: accept it
// after a confirmation, reject or withdraw it, or counter it through the
// counter-offer dialog. It owns the whole feedback of the answer: the result
// line, the moments, the Zwift ID sheet with a retry when the league wants
// an ID first, and after joining a team the welcome moment and the team's
// Discord prompt. Each action tells whether an answer came back, so the
// caller reloads. The result is shown through the view's window taken before
// the call, so it shows even when the view has gone meanwhile. The gateway
// must outlive the actions' answers (the provider's lives as long as the app).
class OfferActions {
 public:
  using CurrentRider = std::function<std::optional<QString>()>;
  using JoinedTeam = std::function<QCoro::Task<>(QWidget* view, TransferOffer offer)>;

  explicit OfferActions(const OfferGateway& gateway = offerGatewayProvider()) : gateway_(&gateway) {}

  // The signed-in rider's id (the signed-in user's by default).
  static CurrentRider& currentRider();
  // After the user joined a team through an offer (the team's Discord prompt by default).
  static JoinedTeam& onJoinedTeam();
  static void resetHooksForTesting();

  // "accept", "reject" or "withdraw"; true when an answer came back.
  QCoro::Task<bool> respond(QWidget* view, QString offerId, QString action) const;
  // True when the offer was answered after the user confirmed. A club side
  // that passes `onClubSigned` has it run on a signing instead of any bar.
  QCoro::Task<bool> accept(QWidget* view, TransferOffer offer, std::function<void()> onClubSigned = {}) const;
  // True when a counter was sent.
  QCoro::Task<bool> counter(QWidget* view, TransferOffer offer) const;

 private:
  const OfferGateway* gateway_;
};

}  // namespace qor
