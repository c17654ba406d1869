#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/stage_results_api.h"
#include "app/features/race_review/models/race_review.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One rider of the team's line-up as the rider's own race page lists it.
struct YourRaceRiderLine {
  std::optional<bool> counted;  // counted for the team; none when not known
  bool me = false;
  QString name;
  std::optional<qint64> place;
  std::optional<qint64> points;
  bool reserve = false;
  std::optional<QString> role;
  bool operator==(const YourRaceRiderLine&) const = default;
};

// The team's row of the stage's team table with its place on the stage.
struct YourRaceTeamRow {
  TeamStageRow row;
  qint64 place = 0;  // 1-based, by stage points
};

// Everything the signed-in rider's own page of one stage shows. Every value
// below is derived afresh from the loaded records on each read.
struct YourRaceData {
  QString stageId;
  Stage stage;
  std::optional<RaceReview> review;
  std::optional<StageResultsView> results;
  std::optional<QString> myRiderId;
  std::optional<QString> divisionName;
  std::optional<QString> teamId;
  std::optional<QString> teamName;

  std::optional<StageResult> mine() const;
  std::optional<ReviewRider> myEntry() const;
  bool resultsIn() const;
  std::optional<qint64> winnerMs() const;
  std::optional<QString> gapLabel() const;
  QString myPlaceLabel() const;
  QString heroName() const;
  QString heroLine() const;
  QList<JerseyHolder> myJerseys() const;
  QString kicker() const;
  std::optional<YourRaceTeamRow> teamRow() const;
  std::optional<qint64> standingsPosition() const;
  std::optional<qint64> standingsChange() const;
  std::optional<QString> teamSummary() const;
  std::optional<QString> gapToNextLabel() const;
  QList<YourRaceRiderLine> riders() const;
  std::optional<QString> countRule() const;
  QString debriefSummary() const;
};

}  // namespace qor
