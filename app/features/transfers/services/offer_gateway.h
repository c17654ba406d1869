#pragma once

#include "app/features/transfers/models/transfer_offer.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The one way offers are answered, from screens and from mails.
class OfferGateway {
 public:
  virtual ~OfferGateway() = default;
  virtual QCoro::Task<std::optional<TransferOffer>> getOffer(QString offerId) const = 0;
  virtual QCoro::Task<QJsonObject> accept(QString offerId) const = 0;
  virtual QCoro::Task<QJsonObject> reject(QString offerId) const = 0;
  virtual QCoro::Task<QJsonObject> withdraw(QString offerId) const = 0;
  virtual QCoro::Task<QJsonObject> counter(QString offerId, std::optional<QString> message, qint64 seasons) const = 0;
};

// Forwards each answer to TransferService::instance(), results and failures unchanged.
class TransferServiceOfferGateway : public OfferGateway {
 public:
  QCoro::Task<std::optional<TransferOffer>> getOffer(QString offerId) const override;
  QCoro::Task<QJsonObject> accept(QString offerId) const override;
  QCoro::Task<QJsonObject> reject(QString offerId) const override;
  QCoro::Task<QJsonObject> withdraw(QString offerId) const override;
  QCoro::Task<QJsonObject> counter(QString offerId, std::optional<QString> message, qint64 seasons) const override;
};

// The gateway mails and screens answer offers through.
const OfferGateway& offerGatewayProvider();

}  // namespace qor
