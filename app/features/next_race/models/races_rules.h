#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/league/records/league_season.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What the races overview says of a stage that is under way or called off.
enum class StageRowState { racing, resultsPending, cancelled };

// "StageRowState.racing" and so on.
QString stageRowStateName(StageRowState state);

// Cancelled before anything else; only a stage in progress races, and once
// two hours have passed since its start it waits for its results.
std::optional<StageRowState> stageRowState(const Stage& stage, const QDateTime& now);

// "Sat 3 Jan" in the time given (callers pass local time); an em dash for no date.
QString fmtDate(const std::optional<QDateTime>& time);

// The completed, not cancelled stage with the highest number (the first of
// equal numbers).
std::optional<Stage> lastCompletedStage(const QList<Stage>& stages);

// The line under "ALL STAGES": the paused note, or the season's title with
// its first race while the season is being prepared or built.
std::optional<QString> seasonCaption(const std::optional<LeagueSeason>& season,
                                     const std::optional<Stage>& nextStage);

// The season opener can play: a season in play or being prepared, not on
// hold, with at least one raced route that is not called off.
bool openerAvailable(const std::optional<LeagueSeason>& season, const QList<Stage>& stages);

// The league's zone, "Europe/Copenhagen" when the season names none.
QString leagueZoneOf(const std::optional<LeagueSeason>& season);

}  // namespace qor
