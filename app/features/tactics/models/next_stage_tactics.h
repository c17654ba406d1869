#pragma once

#include "app/core/calendar/calendar_stage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the tactics screen shows: the next stage the user's team has to
// prepare, or why there is none.
struct NextStageTactics {
  bool hasSeason = false;
  std::optional<QString> teamId;
  std::optional<Stage> stage;
  bool onHold = false;

  static NextStageTactics noSeason() { return {}; }
  bool operator==(const NextStageTactics&) const = default;
};

// The stage to plan next: of the stages that are not completed, not past
// their race date and not cancelled, the one with the lowest number (the
// first of equal numbers). A stage without a race date stays a candidate.
std::optional<Stage> nextUpcomingStage(const QList<Stage>& stages, const QDateTime& now);

// The current season, the user's team in it (the roster season's team, else
// the owned club) and its next stage; none while the season is on hold. The
// stages and the team are read even then, so their failures fail the load;
// only a failed roster season read counts as none.
QCoro::Task<NextStageTactics> loadNextStageTactics();

}  // namespace qor
