#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/league/records/league_season.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/core/stages/stage_results_api.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What a stage's pages read about one stage and the signed-in user's place
// in its season, loaded together. Only the stage row is required; every
// other part is read side by side and, when its read fails, is absent or
// takes its default, so one failing part never breaks the page. A value is
// never changed once loaded: a reload builds a new one, and the page's
// sections tell a reload by the value's identity.
struct StagePageData {
  Stage stage;
  QList<StageDivisionInfo> divisions;  // racing the stage, by tier then name; empty
  bool hasResults = false;             // at least one result row
  std::optional<QString> myDivisionId;  // the user's team's division in the stage's season
  std::optional<QString> myTeamId;      // the user's team in the stage's season
  // Facts, segments and recorded ride of the stage's Zwift route; none
  // without a route id, without a route row, or when the read failed.
  std::optional<RouteFacts> routeFacts;
  std::optional<LeagueSeason> season;  // the league's current season (not necessarily the stage's)
  QString timezone = QStringLiteral("Europe/Copenhagen");  // the league's, from the current season
  std::optional<MyStageStatus> myStatus;  // the signed-in rider's own status for the stage
  std::optional<qint64> seasonStageCount;  // stages of the stage's season; none when unknown or none

  // The entry of `divisions` that is the user's division; none when the
  // user has none or it does not race the stage.
  std::optional<StageDivisionInfo> myDivision() const;
  // The stage's profile from its route facts and laps; none without facts.
  std::optional<StageProfile> profile() const;
  // The current season is on hold, it is the stage's season, and the stage
  // is not completed.
  bool paused() const;
  // The same data with route facts read again in place of the old ones.
  StagePageData copyWith(std::optional<RouteFacts> facts) const;
};

// The stage through CalendarService::stageById (none when there is no such
// stage; a failure of that read is the load's failure), then, at once and
// each failure-quiet: the route's facts (not read without a route id), the
// stage's divisions, the league's season, whether it has results, the
// user's division and team of the stage's season and the season's stages
// (those three not read when the stage has no season), and the rider's own
// status.
QCoro::Task<std::optional<StagePageData>> loadStagePageData(QString stageId);

}  // namespace qor
