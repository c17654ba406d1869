#pragma once

#include "app/core/lineups/race_role.h"
#include "app/features/race_plan/models/key_moment.h"
#include "app/features/race_plan/models/plan_dial.h"
#include "app/features/race_plan/models/plan_phase.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace qor {

using RoleInstructions = std::map<RaceRole, QString>;

// What a copy replaces; a member left none keeps the plan's own.
struct RacePlanChanges {
  std::optional<QString> strategy;
  std::optional<QString> notes;
  std::optional<DialMap> dials;
  std::optional<QList<PlanPhase>> phases;
  std::optional<QList<KeyMoment>> keyMoments;
  std::optional<RoleInstructions> roleInstructions;
};

// What a team's staff tell their riders about one stage. Immutable: a change
// is a new plan (copyWith).
struct RacePlan {
  std::optional<QString> strategy;
  std::optional<QString> notes;
  DialMap dials;
  QList<PlanPhase> phases;
  QList<KeyMoment> keyMoments;
  RoleInstructions roleInstructions;

  // None when the value is not an object. Throws RecordFormatError for a key
  // moment whose description has the wrong type.
  static std::optional<RacePlan> fromJson(const QJsonValue& value);
  QJsonObject toJson() const;
  // The JSON form with "base_updated_at": the base in UTC with every digit
  // of the fraction the backend wrote (utcBaseText), or null without a base.
  QJsonObject saveJson(const std::optional<QString>& baseUpdatedAt) const;
  // The compact JSON text of toJson: equal for plans of equal content.
  QString fingerprint() const;
  bool isEmpty() const;
  bool hasBriefing() const;
  RacePlan copyWith(const RacePlanChanges& changes) const;

  bool operator==(const RacePlan&) const = default;
};

}  // namespace qor
