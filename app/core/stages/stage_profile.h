#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/routes/profile_point.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

enum class ProfileMarkerKind { sprint, kom, finish };

// A mark on a stage's course: a sprint or a climb the race passes, or the finish.
struct ProfileMarker {
  ProfileMarkerKind kind = ProfileMarkerKind::finish;
  QString name;                   // the segment's name; "Finish" for the finish
  double atKm = 0;                // where the segment starts (3 decimals); the total for the finish
  double lengthKm = 0;            // 3 decimals; 0 for the finish
  int lap = 0;                    // 0 for a segment wholly in the lead-in, else from 1
  std::optional<QString> category;  // a climb's category; the finish type for the finish
  std::optional<double> avgIncline;
  double endM = 0;                // altitude where the segment ends
  std::optional<int> ord;         // the route segment's order number; none for the finish

  // "Sprint", "KOM", "KOM · HC", "KOM · Cat 2", "Finish · uphill", "Finish · flat".
  QString label() const;
  bool operator==(const ProfileMarker&) const = default;
};

enum class RouteClass { flat, hilly, mountainous };

// "ProfileMarkerKind.kom", "RouteClass.hilly".
QString toString(ProfileMarkerKind kind);
QString toString(RouteClass routeClass);
// The member's own name ("flat", "hilly", "mountainous").
QString routeClassName(RouteClass routeClass);

// One stage's elevation profile as raced: the lead-in and every lap, with the
// sprints, climbs and finish on it.
struct StageProfile {
  QList<ProfilePoint> points;  // ascending distance, the lead-in and every lap
  double leadInKm = 0;
  double lapKm = 0;
  int laps = 1;               // at least 1
  double totalKm = 0;         // 3 decimals
  bool approximate = false;   // drawn from the route's climbs, not from a recorded ride
  QList<double> lapStartsKm;  // one per lap, the first at the lead-in's end
  QList<ProfileMarker> markers;  // sprints and climbs by start, then the finish
  QString finishType;         // "uphill", "flat" or the route's own

  double maxM() const;
  double minM() const;
  QList<ProfileMarker> koms() const;
  QList<ProfileMarker> sprints() const;

  bool operator==(const StageProfile&) const = default;
};

// The stage's profile over `laps` laps (below 1 counts as 1) of the route:
// its recorded ride when it has one, else approximated from its climbs.
// Pure: the same facts always give the same profile.
StageProfile buildStageProfile(const RouteFacts& facts, int laps);

// The altitude at a distance along points in ascending distance, linear
// between neighbours and held flat beyond either end; 0 without points.
double altitudeAt(const QList<ProfilePoint>& points, double km);

RouteClass routeClassOf(const RouteFacts& facts);

// The lead-in and first lap drawn from the route's climbs and total elevation.
QList<ProfilePoint> approximatePass(const RouteFacts& facts);

// Rounded to `decimals` places, halves away from zero.
double roundTo(double value, int decimals);

}  // namespace qor
