#pragma once

#include "app/features/race_plan/models/phase_trigger.h"
#include "app/features/race_plan/models/plan_dial.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// One phase of the race: from its trigger on, the dials it sets apply.
struct PlanPhase {
  QString name = QStringLiteral("Phase");
  PhaseTrigger trigger;
  std::optional<QString> note;
  DialMap dials;  // the dials that change from this phase on; may be empty

  // None when the value is not an object.
  static std::optional<PlanPhase> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;

  bool operator==(const PlanPhase&) const = default;
};

}  // namespace qor
