/*
 * Turns a price-quote answer into typed fields and derives from them why an offer is blocked and
 * how its price is worded. The renewal rule at the end stands apart and uses no quote.
 */
#include "app/features/transfers/models/offer_quote.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/strict_fields.h"

namespace qor {

// The quote is read strictly: a text where a number belongs is a broken
// answer (the read fails), never a missing price that reads as "No price".
OfferQuote OfferQuote::fromMap(const QJsonObject& map) {
  OfferQuote q;
  // A kind matching none of the three texts leaves the default, locked, which blockReason refuses;
  // an unknown kind therefore cannot be offered.
  const QString kind = strict::text(map, u"kind", QString());
  if (kind == u"free_agent") {
    q.kind = OfferKind::freeAgent;
  } else if (kind == u"transfer") {
    q.kind = OfferKind::transfer;
  } else if (kind == u"own_rider") {
    q.kind = OfferKind::ownRider;
  }
  q.seasons = strict::integer(map, u"seasons", 1);
  // Kept optional so that an absent fee, which blocks the offer, stays distinct from a fee of 0,
  // which does not.
  q.fee = strict::optInteger(map, u"fee");
  q.transferFee = strict::optInteger(map, u"transfer_fee");
  q.releaseClause = strict::optInteger(map, u"release_clause");
  q.windowOpen = strict::boolean(map, u"window_open", false);
  q.clubBalance = strict::integer(map, u"club_balance", 0);
  return q;
}

// The first matching reason wins. The fee test must stay ahead of the balance test, which
// dereferences the fee.
std::optional<QString> OfferQuote::blockReason() const {
  if (kind == OfferKind::locked)
    return QStringLiteral("This rider is on a locked contract (no release clause) — they cannot be bought out");
  if (kind == OfferKind::ownRider)
    return QStringLiteral("This rider is already under contract with your club — use a renewal");
  if (!fee) return QStringLiteral("No price available for this rider");
  if (!windowOpen)
    return kind == OfferKind::transfer
               ? QStringLiteral(
                     "No transfer window is open — a contracted rider can only move during a transfer window")
               : QStringLiteral(
                     "No transfer window is open — your club signs free agents only during a transfer "
                     "window");
  // An exact match is enough: a balance of 500 covers a fee of 500, while 499 is blocked.
  if (clubBalance < *fee)
    return QStringLiteral("Your club has ") + formatCredits(double(clubBalance)) +
           QStringLiteral(", this offer costs ") + formatCredits(double(*fee));
  return std::nullopt;
}

std::optional<QString> OfferQuote::priceBreakdown() const {
  if (kind == OfferKind::freeAgent)
    return QStringLiteral("League signing cost for ") + QString::number(seasons) +
           (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  // An absent part is written as 0 here.
  if (kind == OfferKind::transfer)
    return QStringLiteral("Transfer fee ") + QString::number(transferFee.value_or(0)) +
           QStringLiteral(" + release clause ") + QString::number(releaseClause.value_or(0)) +
           QStringLiteral(", to the selling club");
  return std::nullopt;
}

// An active contract with 1 or 0 seasons left qualifies; 2 does not.
bool renewalEligible(qint64 seasonsRemaining, const QString& status) {
  return status == u"active" && seasonsRemaining <= 1;
}

}  // namespace qor
