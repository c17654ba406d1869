#pragma once

#include "app/core/league/records/league_season.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// How far the current season has come. An immutable value.
struct SeasonProgress {
  QString title = QStringLiteral("No active season");
  int totalStages = 0;
  int currentStage = 0;  // the stage in play from 1; 0 before the season starts
  std::optional<QDateTime> nextStageAt;
  QStringList stageIds;  // in stage-number order
  std::optional<int> completedCount;
  std::optional<LeagueSeasonPhase> phase;
  bool isPaused = false;
  bool isEmpty = true;  // true only when there is no active season (or none is known yet)
  // False until a read has told how far the season is or that none runs:
  // before that, nothing may be said of a season, "none running" included.
  bool isKnown = true;

  // "No active season", no stages, nothing counted.
  static SeasonProgress empty() { return {}; }
  // Empty, and not read yet.
  static SeasonProgress unknown() {
    SeasonProgress p;
    p.isKnown = false;
    return p;
  }

  // The completed count when there is one, else the current stage minus 1
  // (clamped to 0 … total).
  int completedStages() const;
  // Local calendar days from today to the next stage's day: 0 for a stage
  // today (before or after now), 1 for tomorrow, negative for a stage on an
  // earlier day; -1 without a next stage.
  int daysUntilNextStage() const;

  bool operator==(const SeasonProgress&) const = default;
};

// The standard line under "Season paused": why racing stands still.
QString seasonPausedDetail();

}  // namespace qor
