/*
 * Reads the answer on whether a team may step up a division and words the button that offers it.
 * fromAnswer lets only an object through to fromMap, which reads both divisions through
 * DivisionRef::fromJson. An exception raised for either division ends the whole read, so no
 * half-filled status is returned.
 */
#include "app/features/qualification/models/step_up_status.h"

#include "app/core/utils/json_readers.h"
#include "app/core/utils/record_format_error.h"
#include "app/features/qualification/models/qualification_fields.h"

namespace qor {

std::optional<DivisionRef> DivisionRef::fromJson(const QJsonValue& value) {
  // An absent division is a normal case, and targetName covers it with its general wording.
  if (!value.isObject()) return std::nullopt;
  const QJsonObject map = value.toObject();
  // The id only proves that the object is a division record; it is not kept.
  if (!map.value(QStringLiteral("id")).isString())
    throw RecordFormatError(QStringLiteral("division: \"id\" is not a text"));
  DivisionRef d;
  d.name = qualfields::text(map.value(QStringLiteral("name"))).value_or(QStringLiteral("?"));
  d.tier = qualfields::whole(map.value(QStringLiteral("tier")), 0);
  return d;
}

StepUpStatus StepUpStatus::fromMap(const QJsonObject& map) {
  StepUpStatus s;
  s.visible = readStrictBool(map.value(QStringLiteral("visible")));
  s.allowed = readStrictBool(map.value(QStringLiteral("allowed")));
  s.seasonId = qualfields::text(map.value(QStringLiteral("season_id")));
  s.seasonName = qualfields::text(map.value(QStringLiteral("season_name")));
  s.fromDivision = DivisionRef::fromJson(map.value(QStringLiteral("from_division")));
  s.toDivision = DivisionRef::fromJson(map.value(QStringLiteral("to_division")));
  // A missing cost becomes 500, the same value a default-built status has, so the button always
  // has a price to show.
  s.cost = qualfields::whole(map.value(QStringLiteral("cost")), kDefaultCost);
  s.balance = qualfields::whole(map.value(QStringLiteral("balance")), 0);
  s.reasons = qualfields::textList(map.value(QStringLiteral("reasons")));
  s.gateReasons = qualfields::textList(map.value(QStringLiteral("gate_reasons")));
  return s;
}

StepUpStatus StepUpStatus::fromAnswer(const QJsonValue& answer) {
  return answer.isObject() ? fromMap(answer.toObject()) : StepUpStatus();
}

QString StepUpStatus::targetName() const {
  // The general wording is for an absent division only. One that is present without a name is
  // called "?", giving "Step up to ? · 500 pts".
  return toDivision ? toDivision->name : QStringLiteral("the next division");
}

QString StepUpStatus::buttonLabel() const {
  return QStringLiteral("Step up to ") + targetName() + QStringLiteral(" · ") + QString::number(cost) +
         QStringLiteral(" pts");
}

}  // namespace qor
