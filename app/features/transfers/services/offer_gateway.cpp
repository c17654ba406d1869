/*
 * Passes each offer call straight to the current TransferService and hands back the service's own
 * task, so nothing is caught, logged or cached at this level.
 */
#include "app/features/transfers/services/offer_gateway.h"

#include "app/features/transfers/services/transfer_service.h"

namespace qor {

QCoro::Task<std::optional<TransferOffer>> TransferServiceOfferGateway::getOffer(QString offerId) const {
  return TransferService::instance().getOffer(std::move(offerId));
}

QCoro::Task<QJsonObject> TransferServiceOfferGateway::accept(QString offerId) const {
  return TransferService::instance().acceptOffer(std::move(offerId));
}

QCoro::Task<QJsonObject> TransferServiceOfferGateway::reject(QString offerId) const {
  return TransferService::instance().rejectOffer(std::move(offerId));
}

QCoro::Task<QJsonObject> TransferServiceOfferGateway::withdraw(QString offerId) const {
  return TransferService::instance().withdrawOffer(std::move(offerId));
}

QCoro::Task<QJsonObject> TransferServiceOfferGateway::counter(QString offerId, std::optional<QString> message,
                                                             qint64 seasons) const {
  return TransferService::instance().counterOffer(std::move(offerId), std::move(message), seasons);
}

// One gateway is built on first use and shared. It has no state and looks up
// TransferService::instance() on every call, so a service installed later by setInstanceForTesting
// is used without rebuilding it.
const OfferGateway& offerGatewayProvider() {
  static const TransferServiceOfferGateway gateway;
  return gateway;
}

}  // namespace qor
