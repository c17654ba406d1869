#include "app/features/renewals/models/renewal_offer.h"

#include "app/core/utils/iso_timestamp.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonValue>

namespace qor {

namespace {

qint64 requiredWhole(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (!v.isDouble()) throw RecordFormatError(QStringLiteral("renewal offer: \"") + key.toString() + u"\" missing");
  return strict::truncatedInteger(v);
}

QDateTime requiredTime(const QJsonObject& row, QStringView key) {
  const QString text = strict::requiredText(row, key);
  const std::optional<QDateTime> time = parseIsoTimestamp(text);
  if (!time) throw RecordFormatError(QStringLiteral("renewal offer: \"") + key.toString() + u"\" is no time");
  return *time;
}

}  // namespace

RenewalOfferStatus renewalOfferStatusFrom(const std::optional<QString>& text) {
  if (!text) return RenewalOfferStatus::pending;
  if (*text == u"accepted") return RenewalOfferStatus::accepted;
  if (*text == u"declined") return RenewalOfferStatus::declined;
  if (*text == u"expired") return RenewalOfferStatus::expired;
  if (*text == u"withdrawn") return RenewalOfferStatus::withdrawn;
  return RenewalOfferStatus::pending;
}

RenewalOffer RenewalOffer::fromRow(const QJsonObject& row) {
  RenewalOffer o;
  o.id = strict::requiredText(row, u"id");
  o.contractId = strict::requiredText(row, u"contract_id");
  o.clubId = strict::requiredText(row, u"club_id");
  o.riderId = strict::requiredText(row, u"rider_id");
  o.seasons = requiredWhole(row, u"seasons");
  o.signingCostProposed = requiredWhole(row, u"signing_cost_proposed");
  o.message = strict::optText(row, u"message");
  const QJsonValue status = row.value(QStringLiteral("status"));
  o.status = renewalOfferStatusFrom(status.isString() ? std::optional<QString>(status.toString()) : std::nullopt);
  o.expiresAt = requiredTime(row, u"expires_at");
  o.createdAt = requiredTime(row, u"created_at");
  if (const std::optional<QString> responded = strict::optText(row, u"responded_at"))
    o.respondedAt = parseIsoTimestamp(*responded);
  return o;
}

QString renewalSeasonsText(qint64 seasons) {
  return QString::number(seasons) + (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

QString renewalOfferedLine(const RenewalOffer& offer) {
  return QStringLiteral("Renewal offered · ") + QString::number(offer.seasons) +
         (offer.seasons == 1 ? QStringLiteral(" more season") : QStringLiteral(" more seasons"));
}

QString renewalExpiryText(const QDateTime& expiresAt, const QDateTime& now) {
  // Whole days of time left, truncated toward zero, as the offer's clock runs.
  const qint64 seconds = now.secsTo(expiresAt);
  const qint64 days = seconds / 86400;
  if (days <= 0) return QStringLiteral("expires soon");
  return QStringLiteral("expires in ") + QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

}  // namespace qor
