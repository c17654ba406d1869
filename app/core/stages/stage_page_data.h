#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/stage_results_api.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What a stage's pages read about one stage and the signed-in user's place
// in its season, loaded together. Only the stage row is required; every
// other part is read side by side and, when its read fails, is absent or
// takes its default, so one failing part never breaks the page. The stage
// page adds its further parts (route facts, the season, the rider's own
// status, the season's stage count) beside these.
struct StagePageData {
  Stage stage;
  QList<StageDivisionInfo> divisions;  // racing the stage, by tier then name; empty
  bool hasResults = false;             // at least one result row
  std::optional<QString> myDivisionId;  // the user's team's division in the stage's season
  std::optional<QString> myTeamId;      // the user's team in the stage's season

  // The entry of `divisions` that is the user's division; none when the
  // user has none or it does not race the stage.
  std::optional<StageDivisionInfo> myDivision() const;
};

// The stage through CalendarService::stageById (none when there is no such
// stage; a failure of that read is the load's failure), then, at once and
// each failure-quiet: the stage's divisions, whether it has results, and
// the user's division and team of the stage's season (not read when the
// stage has no season).
QCoro::Task<std::optional<StagePageData>> loadStagePageData(QString stageId);

}  // namespace qor
