#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// Where a race phase starts.
enum class PhaseTriggerType { start, km, kmToGo, segment, lap };

QString phaseTriggerTypeKey(PhaseTriggerType type);
QString phaseTriggerTypeLabel(PhaseTriggerType type);
// The type whose key equals the value exactly; `start` otherwise.
PhaseTriggerType phaseTriggerTypeParse(const QJsonValue& value);

// A phase's trigger: its type and value ("12.5" km, "4@2" segment on lap 2, "last" lap, ...).
struct PhaseTrigger {
  PhaseTriggerType type = PhaseTriggerType::start;
  std::optional<QString> value;

  static PhaseTrigger km(double km);
  static PhaseTrigger kmToGo(double km);

  std::optional<double> kmValue() const;
  std::optional<int> lapNumber() const;
  bool lastLap() const;
  std::optional<int> segmentOrd() const;
  std::optional<int> segmentLap() const;

  // "trigger_type" and, when set, "trigger_value".
  QJsonObject toJson() const;
  QString label(const RouteFacts* route = nullptr) const;
  // The km from the start at which the trigger fires on the profile; none when it cannot be placed.
  std::optional<double> kmOn(const StageProfile& profile, const RouteFacts* route) const;

  bool operator==(const PhaseTrigger&) const = default;
};

}  // namespace qor
