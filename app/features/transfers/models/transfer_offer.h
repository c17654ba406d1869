#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

// What a viewer may do to an offer.
enum class OfferAction { accept, reject, counter, withdraw };

// One transfer offer ("transfer_offers", and the lists of "fn_transfer_hub").
// The "from" club makes it; the "to" club is the rider's present club (none
// for a free agent). Live while "pending" (waiting for the rider) or
// "countered" (waiting for the club) and not past its expiry; it ends as
// "accepted", "rejected", "declined", "withdrawn" or "expired".
struct TransferOffer {
  QString id;
  QString fromClubId;
  std::optional<QString> toClubId;
  QString riderId;
  qint64 offeredFee = 0;
  std::optional<qint64> counterFee;
  qint64 seasons = 1;
  std::optional<qint64> counterSeasons;
  QString status = QStringLiteral("pending");
  std::optional<QString> message;
  std::optional<QString> counterMessage;
  qint64 counterCount = 0;
  bool isFounding = false;
  QDateTime expiresAt;
  QDateTime createdAt;
  std::optional<QDateTime> respondedAt;
  std::optional<QString> riderDisplayName;
  std::optional<QString> riderAvatarUrl;
  std::optional<double> riderZrs;
  std::optional<QString> riderType;
  std::optional<QString> fromClubName;
  std::optional<QString> fromClubTag;
  std::optional<QString> toClubName;
  std::optional<QString> toClubTag;

  // Fails (RecordFormatError) on a missing required key, a value of the wrong
  // type or a date that does not parse.
  static TransferOffer fromMap(const QJsonObject& map);

  bool isPending() const { return status == u"pending"; }
  bool isCountered() const { return status == u"countered"; }
  bool isActionable() const { return isPending() || isCountered(); }
  // "expired", or live and past its expiry on the app's clock.
  bool isExpired() const;
  qint64 liveSeasons() const;
  qint64 liveFee() const;
  std::chrono::milliseconds timeRemaining() const;
  // "Expired", "{d}d left", "{h}h left" or "{m}m left", units truncated.
  QString timeRemainingLabel() const;
  // The confirmation's body before accepting.
  QString acceptSummary() const;
  const std::optional<QString>& riderName() const { return riderDisplayName; }
  // `outgoing`: sent by the viewer's club; `forMe`: the viewer is the rider.
  QList<OfferAction> actionsFor(bool outgoing, bool forMe) const;

  bool operator==(const TransferOffer&) const = default;
};

// "{n} season" with an "s" unless n is 1.
QString seasonsText(qint64 seasons);

// The line after an answer to an offer, from the answer's "status" and the
// action that was sent ("accept", "reject", "withdraw" or "counter").
QString offerResultMessage(const QString& action, const QJsonObject& answer);

}  // namespace qor
