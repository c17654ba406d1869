/*
 * Reads and writes one phase, whose trigger type and value are stored flat beside the phase's own
 * keys, not in a nested object.
 */
#include "app/features/race_plan/models/plan_phase.h"

#include "app/core/utils/json_readers.h"

namespace qor {

std::optional<PlanPhase> PlanPhase::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  PlanPhase phase;
  phase.name = readNonBlankString(o.value("name")).value_or(QStringLiteral("Phase"));
  phase.trigger.type = phaseTriggerTypeParse(o.value("trigger_type"));
  phase.trigger.value = readNonBlankString(o.value("trigger_value"));
  phase.note = readNonBlankString(o.value("note"));
  phase.dials = readDialMap(o.value("dials"));
  return phase;
}

QJsonObject PlanPhase::toJson() const {
  // The trigger's object is the base that the phase's keys are added to. A blank note or an empty
  // dial map leaves its key out.
  QJsonObject o = trigger.toJson();
  o.insert(QStringLiteral("name"), name);
  if (note && !note->trimmed().isEmpty()) o.insert(QStringLiteral("note"), note->trimmed());
  if (!dials.empty()) o.insert(QStringLiteral("dials"), dialMapToJson(dials));
  return o;
}

}  // namespace qor
