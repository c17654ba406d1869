#pragma once

#include <QtGlobal>

#include <optional>

namespace qor {

struct RouteFacts;

// The climbing of a league stage, the one figure every page shows for it
// (the stage page's elevation, the briefing's race slide): the stage's own
// elevation when the league set one, else its route's climbing over the
// laps (at least one) plus the lead-in; none without either. Whole metres.
std::optional<double> stageClimbingM(std::optional<double> stageElevationM, const std::optional<RouteFacts>& route,
                                     qint64 laps);

}  // namespace qor
