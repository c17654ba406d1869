#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// What kind of signing a quote prices.
enum class OfferKind { freeAgent, transfer, locked, ownRider };

// A price quote for signing a rider ("quote_transfer_offer"): the kind, the
// length it was asked for, the fee and its parts, whether a transfer window
// is open and the club's balance.
struct OfferQuote {
  OfferKind kind = OfferKind::locked;
  qint64 seasons = 1;
  std::optional<qint64> fee;
  std::optional<qint64> transferFee;
  std::optional<qint64> releaseClause;
  bool windowOpen = false;
  qint64 clubBalance = 0;

  // "free_agent", "transfer", "own_rider"; anything else is locked.
  static OfferQuote fromMap(const QJsonObject& map);
  // Why the offer cannot be sent, or none.
  std::optional<QString> blockReason() const;
  // How the price is made up: the league's signing cost for a free agent,
  // the fee and clause for a transfer; none for the other kinds.
  std::optional<QString> priceBreakdown() const;
};

// The league's loyalty discount on a renewal's signing cost, in percent: the
// one figure every text about renewals quotes (the backend prices by it; its
// quote answers the cost alone).
inline constexpr int kRenewalDiscountPercent = 10;
// "10%".
inline QString renewalDiscountText() {
  return QString::number(kRenewalDiscountPercent) + QLatin1Char('%');
}

// A renewal may be offered for a running contract in its last season.
bool renewalEligible(qint64 seasonsRemaining, const QString& status);

}  // namespace qor
