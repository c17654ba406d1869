/*
 * Reads the public contract answer leniently and builds the club's display label. Only the two ids
 * decide whether there are terms at all; any other unreadable field falls back to a default or
 * stays unset, and nothing here throws over a wrong type.
 */
#include "app/core/economy/public_contract_terms.h"

#include "app/core/utils/json_readers.h"

#include <QJsonObject>

namespace qor {

namespace {

// The lenient counterpart of optionalText: a value of another type counts as none.
std::optional<QString> textOf(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

}  // namespace

std::optional<PublicContractTerms> PublicContractTerms::fromResponse(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject row = answer.toObject();
  const auto clubId = textOf(row.value(u"club_id"));
  const auto riderId = textOf(row.value(u"rider_id"));
  if (!clubId || !riderId) return std::nullopt;
  PublicContractTerms terms;
  terms.riderId = *riderId;
  terms.status = textOf(row.value(u"status")).value_or(terms.status);
  if (auto signedAt = readDateTime(row.value(u"signed_at"))) terms.signedAt = signedAt->toUTC();
  terms.seasonsTotal = readIntOrNull(row.value(u"seasons_total")).value_or(1);
  // Needs seasonsTotal to be set first, since it is the fallback: a total of 3 without a remaining
  // count gives 3, and neither gives 1.
  terms.seasonsRemaining = readIntOrNull(row.value(u"seasons_remaining")).value_or(terms.seasonsTotal);
  terms.releaseClause = readIntOrNull(row.value(u"release_clause_credits"));
  terms.clubId = *clubId;
  terms.clubName = textOf(row.value(u"club_name"));
  terms.clubTag = textOf(row.value(u"club_tag"));
  return terms;
}

QString PublicContractTerms::clubLabel() const {
  QString label = clubName.value_or(QStringLiteral("Club"));
  if (clubTag && !clubTag->isEmpty()) label += QStringLiteral(" (") + *clubTag + QLatin1Char(')');
  return label;
}

}  // namespace qor
