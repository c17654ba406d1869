#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_roster.h"
#include "app/features/race_day/race_day_api.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Everything the live view of one race needs before its first frame.
struct DsLiveRace {
  DsLiveContext context;
  LiveCourse course;
  RaceDayData race;
  LiveRoster roster;
};

// The live view of one race: the race-day data and the viewer's live
// context (read together), the line-up's riders enriched with their Zwift
// data, their last training day, their line-up instructions and whether they
// are on the team radio, and the course. None when the race or its live view
// is not there for this user; a failure of the two first reads reaches the
// caller, every other read fails quietly and leaves its fields out.
QCoro::Task<std::optional<DsLiveRace>> loadDsLiveRace(RaceDayKind kind, QString raceId);

// The course of a route by its id, else by world and route name, from the
// route catalogue; a plain 30 km course when the catalogue has no facts.
// Never fails.
QCoro::Task<LiveCourse> liveCourseFor(std::optional<QString> world = std::nullopt,
                                      std::optional<QString> route = std::nullopt,
                                      std::optional<qint64> routeId = std::nullopt, int laps = 1);

// The course used when nothing is known about the route.
LiveCourse plainLiveCourse(std::optional<QString> world = std::nullopt, std::optional<QString> route = std::nullopt);

}  // namespace qor
