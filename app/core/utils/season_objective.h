#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One row of "fn_season_objective_progress": a team's season objective and
// how far it has come. Numbers are read leniently (a number as it is, any
// other value through its text form); booleans are true only for JSON true.
struct SeasonObjective {
  QString id;
  int slot = 0;
  QString metric;
  std::optional<qint64> target;
  std::optional<qint64> targetAux;
  std::optional<QString> targetText;
  qint64 weight = 1;
  std::optional<double> currentValue;
  double progress = 0;
  bool achieved = false;
  bool onTrack = false;
  bool hasData = false;
  std::optional<double> finalProgress;
  std::optional<QDateTime> settledAt;

  static SeasonObjective fromJson(const QJsonObject& row);
  bool isSettled() const { return settledAt.has_value(); }
  bool operator==(const SeasonObjective&) const = default;
};

enum class ObjectiveTone { done, onTrack, atRisk, missed, notStarted };

ObjectiveTone objectiveToneFor(const SeasonObjective& objective);

// "Finish top 3", "Win 2 stages", "Win the KOM jersey", ...
QString objectiveLabel(const SeasonObjective& objective);

// The weighted progress of the slate, 0-100, rounded (halves away from zero).
double slateScore(const QList<SeasonObjective>& objectives);

// The board's confidence, 0-100; nothing without objectives.
std::optional<int> boardConfidence(const QList<SeasonObjective>& objectives);

// "1 met · 2 on track of 4 objectives", or the no-result line.
QString boardReason(const QList<SeasonObjective>& objectives);

}  // namespace qor
