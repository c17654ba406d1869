#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

enum class RenewalOfferStatus { pending, accepted, declined, expired, withdrawn };

// "accepted", "declined", "expired" and "withdrawn" give their members;
// any other text, and none, gives pending.
RenewalOfferStatus renewalOfferStatusFrom(const std::optional<QString>& text);

// One renewal offer as the rider sees it, from one element of the answer of
// "fn_renewal_offers_for_rider". The ids, seasons, cost and the two required
// times must be there: a row without them fails the read (RecordFormatError),
// and so does the whole list it is part of.
struct RenewalOffer {
  QString id;
  QString contractId;
  QString clubId;
  QString riderId;
  qint64 seasons = 0;
  qint64 signingCostProposed = 0;
  std::optional<QString> message;
  RenewalOfferStatus status = RenewalOfferStatus::pending;
  QDateTime expiresAt;
  QDateTime createdAt;
  std::optional<QDateTime> respondedAt;

  static RenewalOffer fromRow(const QJsonObject& row);

  bool operator==(const RenewalOffer&) const = default;
};

// "Renewal offered · {seasons} more season(s)".
QString renewalOfferedLine(const RenewalOffer& offer);
// "{n} season" with "s" unless n is exactly 1.
QString renewalSeasonsText(qint64 seasons);
// Whole days from `now` to the expiry, truncated: "expires in {d} day(s)", or
// "expires soon" at 0 days or less.
QString renewalExpiryText(const QDateTime& expiresAt, const QDateTime& now);

}  // namespace qor
