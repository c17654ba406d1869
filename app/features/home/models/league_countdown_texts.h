#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/season_progress.h"
#include "app/features/home/models/home_board_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// The next stage as the countdown hero shows it: each value from the stage
// record first, else from the board's next stage; distance and elevation
// from the record only, the line-up deadline from the board only.
struct LeagueNextStage {
  std::optional<QDateTime> raceDate;
  std::optional<QString> stageId;
  std::optional<qint64> number;
  std::optional<QString> name;
  std::optional<QString> world;
  std::optional<QString> routeName;
  std::optional<double> distanceKm;
  std::optional<double> elevationM;
  std::optional<QDateTime> lineupDeadline;

  static LeagueNextStage of(const std::optional<Stage>& stage, const std::optional<BoardStage>& boardStage);
};

// "<weekday> <day> <month> · HH:mm" in local time, English names.
QString rlWhen(const QDateTime& time);

// "League", or "League · <season>"; wide: prefixed with "Qorvane Dizuro · ".
QString leagueCountdownEyebrow(const SeasonProgress& progress, bool wide);
QString leagueCountdownTitle(const SeasonProgress& progress, const LeagueNextStage& next);
// The known parts of when, world, distance, elevation and route joined by " · ".
QString leagueCountdownDetails(const LeagueNextStage& next);

}  // namespace qor
