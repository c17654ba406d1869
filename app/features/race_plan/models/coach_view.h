#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// A rider's training summary, when the rider shares it.
struct CoachTraining {
  bool shared = false;
  std::optional<QDateTime> lastActivityAt;
  qint64 rides7d = 0;
  double hours7d = 0;
  qint64 load7d = 0;
  qint64 rides28d = 0;
  double hours28d = 0;
  qint64 load28d = 0;
};

// One rider of a team's coach view.
struct CoachRider {
  QString riderId;
  QString name = QStringLiteral("Rider");
  std::optional<QString> specialty;
  std::optional<QString> condition;
  std::optional<QString> conditionNotes;
  std::optional<StageAvailability> effective;  // for the next stage
  std::optional<qint64> slot;
  bool reserve = false;
  bool picked = false;  // in the next stage's line-up
  qint64 races14d = 0;
  qint64 races28d = 0;
  std::optional<QDateTime> lastRaceAt;
  std::optional<CoachTraining> training;
};

// A team's coach view ("fn_team_coach_view"), which the team hub shows.
struct TeamCoachView {
  QString teamId;
  QString teamName = QStringLiteral("Your team");
  bool canViewAvailability = false;
  bool canEditCondition = false;
  std::optional<QString> nextStageId;
  std::optional<qint64> nextStageNumber;
  std::optional<QString> nextStageName;
  std::optional<QDateTime> nextRaceDate;
  QList<CoachRider> riders;

  // None unless an object with a non-blank "team_id".
  static std::optional<TeamCoachView> fromJson(const QJsonValue& value);
};

// A line-up summary read from a nested answer object (anything else: the
// summary of no line-up).
LineupSummary readLineupSummary(const QJsonValue& value);

}  // namespace qor
