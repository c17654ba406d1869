#include "app/features/transfers/models/offer_quote.h"

#include "app/core/utils/formatters.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

std::optional<qint64> whole(const QJsonObject& map, const char* key) {
  const QJsonValue v = map.value(QLatin1String(key));
  if (!v.isDouble()) return std::nullopt;
  return jsonInteger<qint64>(v, OutOfRange::saturate);
}

}  // namespace

OfferQuote OfferQuote::fromMap(const QJsonObject& map) {
  OfferQuote q;
  const QString kind = map.value(QStringLiteral("kind")).toString();
  if (kind == u"free_agent") {
    q.kind = OfferKind::freeAgent;
  } else if (kind == u"transfer") {
    q.kind = OfferKind::transfer;
  } else if (kind == u"own_rider") {
    q.kind = OfferKind::ownRider;
  }
  q.seasons = whole(map, "seasons").value_or(1);
  q.fee = whole(map, "fee");
  q.transferFee = whole(map, "transfer_fee");
  q.releaseClause = whole(map, "release_clause");
  q.windowOpen = map.value(QStringLiteral("window_open")).toBool(false);
  q.clubBalance = whole(map, "club_balance").value_or(0);
  return q;
}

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
  if (clubBalance < *fee)
    return QStringLiteral("Your club has ") + formatCredits(double(clubBalance)) +
           QStringLiteral(", this offer costs ") + formatCredits(double(*fee));
  return std::nullopt;
}

std::optional<QString> OfferQuote::priceBreakdown() const {
  if (kind == OfferKind::freeAgent)
    return QStringLiteral("League signing cost for ") + QString::number(seasons) +
           (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  if (kind == OfferKind::transfer)
    return QStringLiteral("Transfer fee ") + QString::number(transferFee.value_or(0)) +
           QStringLiteral(" + release clause ") + QString::number(releaseClause.value_or(0)) +
           QStringLiteral(", to the selling club");
  return std::nullopt;
}

bool renewalEligible(qint64 seasonsRemaining, const QString& status) {
  return status == u"active" && seasonsRemaining <= 1;
}

}  // namespace qor
