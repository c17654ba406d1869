#pragma once

#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/race_plan/models/stage_plan_view.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The state of a team's race plan for one stage, as the desk counts it.
struct DeskPlan {
  PlanStatus status = PlanStatus::none;
  std::optional<QDateTime> publishedAt;
  bool dirty = false;
  bool announced = true;  // false only for the JSON false
  bool hasBriefing = false;
  qint64 dialCount = 0;
  qint64 phaseCount = 0;
  qint64 momentCount = 0;
  std::optional<QString> closed;
};

// The team's answers for a stage, counted.
struct DeskAvailability {
  qint64 riders = 0;
  qint64 yes = 0;
  qint64 maybe = 0;
  qint64 no = 0;
  qint64 injured = 0;
  qint64 unavailable = 0;
  qint64 unknown = 0;

  static DeskAvailability fromJson(const QJsonValue& value);
};

// One of the team's next stages on the race desk.
struct DeskStage {
  QString stageId;
  qint64 stageNumber = 0;
  QString name = QStringLiteral("Stage");
  std::optional<QString> stageType;
  std::optional<QDateTime> raceDate;
  std::optional<QDateTime> lineupDeadline;
  bool locked = false;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<QString> divisionName;
  LineupSummary lineup;
  DeskPlan plan;
  std::optional<QString> objective;
  std::optional<QString> target;
  DeskAvailability availability;
};

// A team's race desk ("fn_team_race_desk"): its next stages.
struct RaceDesk {
  QString teamId;
  QString teamName = QStringLiteral("Your team");
  bool onHold = false;
  bool canViewAvailability = false;
  QList<DeskStage> stages;

  // None unless an object with a non-blank "team_id".
  static std::optional<RaceDesk> fromJson(const QJsonValue& value);
};

}  // namespace qor
