#include "app/core/zwift/zwift_id_status.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

std::optional<ZwiftIdCheck> ZwiftIdCheck::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  const QJsonValue dispute = json.value(QStringLiteral("dispute_id"));
  const QJsonValue zwiftId = json.value(QStringLiteral("zwift_id"));
  if (!dispute.isString() || !zwiftId.isDouble()) return std::nullopt;
  return ZwiftIdCheck{dispute.toString(), strict::truncatedInteger(zwiftId)};
}

std::optional<ZwiftIdStatus> ZwiftIdStatus::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject json = answer.toObject();
  const QJsonValue status = json.value(QStringLiteral("status"));
  if (!status.isString()) return std::nullopt;

  ZwiftIdStatus s;
  if (const QJsonValue id = json.value(QStringLiteral("zwift_id")); id.isDouble()) s.zwiftId = strict::truncatedInteger(id);
  if (s.zwiftId) {
    if (status.toString() == QStringLiteral("verified"))
      s.state = ZwiftIdState::verified;
    else if (status.toString() == QStringLiteral("pending"))
      s.state = ZwiftIdState::pending;
  }
  s.disputed = readStrictBool(json.value(QStringLiteral("disputed")));
  if (const QJsonValue held = json.value(QStringLiteral("held_results")); held.isDouble())
    s.heldResults = strict::saturatedInt(strict::truncatedInteger(held));
  for (const QJsonValue& c : json.value(QStringLiteral("checks")).toArray())
    if (auto check = ZwiftIdCheck::fromJson(c)) s.checks.append(*check);
  return s;
}

std::optional<QString> ZwiftIdStatus::heldLabel() const {
  if (heldResults <= 0) return std::nullopt;
  return QString::number(heldResults) + QStringLiteral(" result") + (heldResults == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
         QStringLiteral(" waiting for the check.");
}

}  // namespace qor
