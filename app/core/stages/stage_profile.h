#pragma once

#include "app/core/routes/route_facts.h"

#include <QList>

#include <optional>

namespace qor {

// A mark on a stage's course: the line of a sprint or a climb, or the finish.
struct StageProfileMarker {
  enum class Kind { sprint, kom, finish };
  Kind kind = Kind::finish;
  double km = 0;                 // from the start
  int lap = 0;                   // 0 for a segment ridden only in the lead-in, else from 1
  std::optional<int> segmentOrd; // the route segment's order number; none for the finish
  bool operator==(const StageProfileMarker&) const = default;
};

// One point of the elevation line.
struct StageProfilePoint {
  double km = 0;
  double elevationM = 0;
  bool operator==(const StageProfilePoint&) const = default;
};

// A stage's course as the plan views place things on it: its markers in
// course order (sorted by km, the finish last), its lengths and laps. Built
// from the route's facts and the stage's number of laps.
struct StageProfile {
  QList<StageProfileMarker> markers;
  QList<StageProfilePoint> points;  // the elevation line, by km
  double totalKm = 0;
  double leadInKm = 0;
  double lapKm = 0;
  int laps = 1;                     // at least 1
  QList<double> lapStartsKm;        // one per lap, the first at the lead-in length
  bool approximate = false;         // built from the route's climbs, not from a recorded ride

  // None without a route length. Segments count from the start of the
  // course (the lead-in included); those ending inside the lead-in are
  // ridden once (lap 0), the others on every lap.
  static std::optional<StageProfile> fromRoute(const RouteFacts& facts, int laps);

  bool operator==(const StageProfile&) const = default;
};

}  // namespace qor
