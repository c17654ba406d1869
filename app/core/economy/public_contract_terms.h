#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// The terms of a rider's running contract as any signed-in user may see them
// (the answer of "fn_rider_contract_terms").
struct PublicContractTerms {
  QString riderId;
  QString status = QStringLiteral("active");
  std::optional<QDateTime> signedAt;  // UTC
  qint64 seasonsTotal = 1;
  qint64 seasonsRemaining = 1;
  std::optional<qint64> releaseClause;
  QString clubId;
  std::optional<QString> clubName;
  std::optional<QString> clubTag;

  // None unless the answer is an object whose "club_id" and "rider_id" are texts.
  // Every other field is read leniently.
  static std::optional<PublicContractTerms> fromResponse(const QJsonValue& answer);
  bool isActive() const { return status == u"active"; }
  // "Harbour Wheelers (HBW)"; "Club" without a name; no brackets without a tag.
  QString clubLabel() const;
};

}  // namespace qor
