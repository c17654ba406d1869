#pragma once

#include "app/core/league/league_settings_service.h"
#include "app/core/league/records/league_season.h"
#include "app/core/league/records/league_stage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What the season overview read: the current season (none when there is
// none), its stages by stage number and the league settings (possibly not
// read from the backend).
struct SeasonOverview {
  std::optional<LeagueSeason> season;
  QList<LeagueStage> stages;
  LeagueSettings settings;
};

// A stage's place in the season.
enum class StageMark { raced, next, later };

// One mark per stage, same order: "completed" is raced, the first stage not
// completed is next, every other not completed is later.
QList<StageMark> stageMarks(const QList<LeagueStage>& sortedStages);
// "Tue 5 Jan" in local time, fixed English names.
QString formatWeekdayDayMonth(const QDateTime& at);
// "5 Jan 2027" in local time, fixed English names.
QString formatLongDate(const QDateTime& at);
// The season's own "on_hold" flag, else the league's seasons-on-hold switch.
bool seasonPaused(const LeagueSeason& season, const LeagueSettings& settings);
// The hero's phase pill text ("Paused", "Transfer window", "In play", "Pre-season", "Finished").
QString seasonPhaseLabel(const LeagueSeason& season, bool paused);
// When the countdown runs to: the season's next stage time, else the next stage's race date.
std::optional<QDateTime> countdownTarget(const LeagueSeason& season, const std::optional<LeagueStage>& nextStage);

}  // namespace qor
