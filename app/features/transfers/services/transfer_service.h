#pragma once

#include "app/features/transfers/models/offer_quote.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// Prices and sends offers for a rider: the quote ("quote_transfer_offer")
// and the offer ("make_transfer_offer"), which drops the cached transfer hub
// and answers the procedure's text. Failures reach the caller; a failed
// offer is logged first.
class TransferService {
 public:
  virtual ~TransferService() = default;

  static TransferService& instance();
  // Installs `service` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(TransferService* service);

  virtual QCoro::Task<OfferQuote> quoteOffer(QString riderId, qint64 seasons) = 0;
  virtual QCoro::Task<QString> makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                         std::optional<QString> message) = 0;
};

class SupabaseTransferService : public TransferService {
 public:
  QCoro::Task<OfferQuote> quoteOffer(QString riderId, qint64 seasons) override;
  QCoro::Task<QString> makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                 std::optional<QString> message) override;
};

// The offer quoter and sender the contract pages take.
inline QCoro::Task<OfferQuote> offerQuoterProvider(QString riderId, qint64 seasons) {
  return TransferService::instance().quoteOffer(std::move(riderId), seasons);
}
inline QCoro::Task<QString> offerSenderProvider(QString riderId, std::optional<qint64> fee, qint64 seasons = 1,
                                                std::optional<QString> message = std::nullopt) {
  return TransferService::instance().makeOffer(std::move(riderId), fee, seasons, std::move(message));
}

// The renewal-offer sheet, opened for a contract by id: it answers true when
// a renewal offer was sent. The renewals area installs it; until it does,
// none is installed and pages hide the control that would open it.
class RenewalOfferSheet {
 public:
  using Opener = std::function<QCoro::Task<bool>(QWidget* context, QString contractId, QString riderName)>;

  static bool isInstalled();
  static void install(Opener opener);
  static QCoro::Task<bool> show(QWidget* context, QString contractId, QString riderName);
};

}  // namespace qor
