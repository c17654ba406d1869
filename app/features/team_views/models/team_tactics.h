#pragma once

#include "app/core/lineups/race_role.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace qor {

// The rider ids to default roles of a roster, in the roster's (or the
// editor's) order: the order the save body writes them in.
using RiderRoles = std::vector<std::pair<QString, RaceRole>>;

// One rider of the team's roster as the tactics answer lists it.
struct TacticsRosterRider {
  QString riderId;
  QString name;                      // "Rider" when the answer has none
  std::optional<QString> specialty;  // the stored word
  std::optional<RaceRole> raceRole;  // the rider's saved default role

  // None when the value is not an object or has no usable "rider_id".
  static std::optional<TacticsRosterRider> fromJson(const QJsonValue& value);
  bool operator==(const TacticsRosterRider&) const = default;
};

// A team's default tactics: the staff's standing race plan and each rider's
// default race role, from which new stage plans and line-ups start.
struct TeamTactics {
  QString teamId;
  bool canRead = false;
  bool canEdit = false;
  std::optional<RacePlan> defaults;
  std::optional<QDateTime> updatedAt;
  // "updated_at" exactly as the backend wrote it: the backend keeps
  // microseconds, QDateTime only milliseconds, so the base of the next save
  // is built from this text, never from updatedAt.
  std::optional<QString> updatedAtText;
  std::optional<QString> updatedBy;
  std::optional<RaceRole> myRole;
  std::optional<QList<TacticsRosterRider>> roster;

  // None when the value is not a JSON object.
  static std::optional<TeamTactics> fromJson(const QJsonValue& value);

  // Rider id to saved role for every roster rider with one, in roster order.
  RiderRoles roles() const;
  // The plan a new stage plan starts from: the defaults without phases and
  // key moments; none without defaults or when that plan is empty.
  std::optional<RacePlan> stagePlanStart() const;

  // The save body ("p_tactics"): strategy, notes, dials, role instructions,
  // rider roles and "base_updated_at" (null without a base).
  static QJsonObject saveJson(const std::optional<QString>& baseUpdatedAt, const RacePlan& plan,
                              const RiderRoles& roles);
};

// The compact text of the save body without a base: equal for equal content.
QString tacticsFingerprint(const RacePlan& plan, const RiderRoles& roles);

}  // namespace qor
