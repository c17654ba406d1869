#pragma once

#include "app/features/renewals/models/renewal_offer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The four renewal procedures. Failures are logged
// ("[SupabaseRenewalService] {operation} failed: {error}") and passed on
// unchanged; the callers decide what the user sees.
class RenewalService {
 public:
  virtual ~RenewalService() = default;

  // The renewal offers made to a rider, in the answer's order.
  virtual QCoro::Task<QList<RenewalOffer>> pendingForRider(QString riderId) = 0;
  // The league's price for renewing a contract by `seasons`.
  virtual QCoro::Task<qint64> renewalCost(QString contractId, qint64 seasons) = 0;
  // Sends an offer; the procedure's text, which nothing reads.
  virtual QCoro::Task<QString> makeOffer(QString contractId, std::optional<QString> message, qint64 seasons) = 0;
  // Answers an offer ("accept", "decline", "withdraw"). Once the procedure
  // has taken the answer it is settled: everything about the user's team is
  // marked stale, and an answer of another shape than an object is logged
  // and read as an empty one.
  virtual QCoro::Task<QJsonObject> respond(QString action, QString offerId) = 0;
};

class SupabaseRenewalService : public RenewalService {
 public:
  QCoro::Task<QList<RenewalOffer>> pendingForRider(QString riderId) override;
  QCoro::Task<qint64> renewalCost(QString contractId, qint64 seasons) override;
  QCoro::Task<QString> makeOffer(QString contractId, std::optional<QString> message, qint64 seasons) override;
  QCoro::Task<QJsonObject> respond(QString action, QString offerId) override;
};

// When the contract's open (pending) renewal offer runs out, or none while
// none is open: the offers of the contract's club, which its owner reads.
QCoro::Task<std::optional<QDateTime>> openRenewalOfferExpiry(QString contractId);

// The service every caller takes: the inbox, the contract page's sheet and
// the mail's actions.
RenewalService& renewalServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setRenewalServiceForTesting(RenewalService* service);

}  // namespace qor
