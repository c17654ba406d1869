/*
 * Settles a stage's climbing; a stored elevation that is not finite falls through to the route,
 * and a route sum that is not finite gives none.
 */
#include "app/core/stages/routes/stage_climbing.h"

#include "app/core/stages/routes/route_facts.h"

#include <algorithm>
#include <cmath>

namespace qor {

std::optional<double> stageClimbingM(std::optional<double> stageElevationM, const std::optional<RouteFacts>& route,
                                     qint64 laps) {
  if (stageElevationM && std::isfinite(*stageElevationM)) return std::round(*stageElevationM);
  if (!route) return std::nullopt;
  // 100 m per lap, 3 laps and a 20 m lead-in give 320.
  const double climbing = route->elevationM.value_or(0) * double(std::max<qint64>(1, laps)) + route->leadInM.value_or(0);
  if (!std::isfinite(climbing)) return std::nullopt;
  return std::round(climbing);
}

}  // namespace qor
