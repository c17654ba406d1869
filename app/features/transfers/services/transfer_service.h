#pragma once

#include "app/core/league/league_cache_answers.h"
#include "app/features/transfers/models/offer_quote.h"
#include "app/features/transfers/models/transfer_offer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The client's one door to the transfer market: the signed-in user's hub
// ("fn_transfer_hub"), the league's price for a rider ("quote_transfer_offer"),
// sending an offer ("make_transfer_offer"), answering one ("respond_to_offer":
// accept, reject, withdraw, counter), reading one offer and the club the user
// owns. Writes drop the cached hub (an accept drops the whole team's data and
// reloads the team context); failed writes are logged and fail again. A write
// that the backend committed but answered in an unexpected shape is logged
// and answers empty: the offer was made, so it is not reported as a failure.
class TransferService {
 public:
  virtual ~TransferService() = default;

  static TransferService& instance();
  // Installs `service` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(TransferService* service);

  virtual QCoro::Task<TransferHub> hub();
  virtual QCoro::Task<OfferQuote> quoteOffer(QString riderId, qint64 seasons);
  // The price answer as it came, for readers that take more of it than the
  // quote (the compose screen's bands); quoteOffer reads the same call.
  virtual QCoro::Task<QJsonValue> quoteAnswer(QString riderId, qint64 seasons);
  virtual QCoro::Task<QString> makeOffer(QString riderId, std::optional<qint64> fee, qint64 seasons,
                                         std::optional<QString> message);
  // An offer with its terms: the same call with "p_fee" null (the league
  // prices it) and `terms`' parameters ("p_salary", "p_role", ...) added.
  virtual QCoro::Task<QString> makeOfferWithTerms(QString riderId, qint64 seasons, std::optional<QString> message,
                                                  QJsonObject terms);
  // Fails with "Seasons must be 1-4" before any call for other lengths.
  virtual QCoro::Task<QJsonObject> counterOffer(QString offerId, std::optional<QString> message, qint64 seasons);
  virtual QCoro::Task<QJsonObject> acceptOffer(QString offerId);
  virtual QCoro::Task<QJsonObject> rejectOffer(QString offerId);
  virtual QCoro::Task<QJsonObject> withdrawOffer(QString offerId);
  // None when no such offer.
  virtual QCoro::Task<std::optional<TransferOffer>> getOffer(QString offerId);
  // The club the signed-in user owns (not dissolved); none without a query when signed out.
  virtual QCoro::Task<std::optional<QString>> ownedClubId();
};

using SupabaseTransferService = TransferService;

// The offer quoter and sender the contract pages take.
inline QCoro::Task<OfferQuote> offerQuoterProvider(QString riderId, qint64 seasons) {
  return TransferService::instance().quoteOffer(std::move(riderId), seasons);
}
inline QCoro::Task<QString> offerSenderProvider(QString riderId, std::optional<qint64> fee, qint64 seasons = 1,
                                                std::optional<QString> message = std::nullopt) {
  return TransferService::instance().makeOffer(std::move(riderId), fee, seasons, std::move(message));
}

// The renewal-offer sheet, opened for a contract by id: it answers true when
// a renewal offer was sent. The renewals area installs it (the app always
// does); without it, show() answers false.
class RenewalOfferSheet {
 public:
  using Opener = std::function<QCoro::Task<bool>(QWidget* context, QString contractId, QString riderName)>;

  // When the contract's open renewal offer runs out, or none while no offer
  // is open: the contract page offers a renewal only while none is open.
  using OpenOfferReader = std::function<QCoro::Task<std::optional<QDateTime>>(QString contractId)>;

  static void install(Opener opener);
  static QCoro::Task<bool> show(QWidget* context, QString contractId, QString riderName);
  static void installOpenOfferReader(OpenOfferReader reader);
  // None without a reader; a failing read reaches the caller.
  static QCoro::Task<std::optional<QDateTime>> openOffer(QString contractId);
};

}  // namespace qor
