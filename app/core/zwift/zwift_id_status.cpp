/*
 * Turns the backend's status answer into the record the app keeps, and words the line about held
 * results. An answer that is no object or lacks a status text is rejected whole, while a malformed
 * check is skipped and the others stay.
 */
#include "app/core/zwift/zwift_id_status.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace qor {

std::optional<ZwiftIdCheck> ZwiftIdCheck::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  const QJsonValue dispute = json.value("dispute_id"_L1);
  const QJsonValue zwiftId = json.value("zwift_id"_L1);
  // An ID sent as text does not count as a number, so such a check is dropped.
  if (!dispute.isString() || !zwiftId.isDouble()) return std::nullopt;
  return ZwiftIdCheck{dispute.toString(), strict::truncatedInteger(zwiftId)};
}

std::optional<ZwiftIdStatus> ZwiftIdStatus::fromJson(const QJsonValue& answer) {
  if (!answer.isObject()) return std::nullopt;
  const QJsonObject json = answer.toObject();
  const QJsonValue status = json.value("status"_L1);
  if (!status.isString()) return std::nullopt;

  ZwiftIdStatus s;
  if (const QJsonValue id = json.value("zwift_id"_L1); id.isDouble()) s.zwiftId = strict::truncatedInteger(id);
  // The state is set only beside an ID: "verified" without a numeric "zwift_id" stays none, and so
  // does an unknown status text.
  if (s.zwiftId) {
    if (status.toString() == "verified"_L1)
      s.state = ZwiftIdState::verified;
    else if (status.toString() == "pending"_L1)
      s.state = ZwiftIdState::pending;
  }
  s.disputed = readStrictBool(json.value("disputed"_L1));
  if (const QJsonValue held = json.value("held_results"_L1); held.isDouble())
    s.heldResults = strict::saturatedInt(strict::truncatedInteger(held));
  // toArray gives an empty array for a missing or different value, which leaves the list empty.
  for (const QJsonValue& c : json.value("checks"_L1).toArray())
    if (auto check = ZwiftIdCheck::fromJson(c)) s.checks.append(*check);
  return s;
}

std::optional<QString> ZwiftIdStatus::heldLabel() const {
  // The count comes from the backend unchecked for its sign, so negative numbers give no label
  // either.
  if (heldResults <= 0) return std::nullopt;
  return QString::number(heldResults) + u" result"_s + (heldResults == 1 ? u" is"_s : u"s are"_s) +
         u" waiting for the check."_s;
}

}  // namespace qor
