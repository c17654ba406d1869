/*
 * Reads a claim's answer into result, message and status, filling gaps according to whether an ID
 * was asked for.
 */
#include "app/core/zwift/zwift_claim_outcome.h"

#include <QJsonObject>

namespace qor {

ZwiftClaimOutcome ZwiftClaimOutcome::fromJson(const QJsonValue& answer, std::optional<qint64> askedZwiftId) {
  const QJsonObject json = answer.isObject() ? answer.toObject() : QJsonObject();
  ZwiftClaimOutcome o;
  const QJsonValue result = json.value(QStringLiteral("result"));
  if (result.isString())
    o.result = result.toString();
  else
    o.result = askedZwiftId ? QStringLiteral("claimed") : QStringLiteral("cleared");
  // Needs o.result settled first: an empty answer with no asked ID gives "cleared", hence "Zwift
  // ID removed."
  const QJsonValue message = json.value(QStringLiteral("message"));
  if (message.isString())
    o.message = message.toString();
  else
    o.message = o.result == QStringLiteral("cleared") ? QStringLiteral("Zwift ID removed.") : QStringLiteral("Zwift ID linked.");
  // The status is read from the same top-level object as the result.
  o.status = ZwiftIdStatus::fromJson(json);
  return o;
}

bool ZwiftClaimOutcome::opensCheck() const {
  return result == QStringLiteral("disputed") || result == QStringLiteral("reported");
}

}  // namespace qor
