#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// How a route ends: on the flat or up a climb.
enum class FinishType { flat, uphill };

// A route's character; other views count on the order (hilly and mountain
// come after puncheur).
enum class RouteType { flat, rouleur, puncheur, hilly, mountain };

// A named leaderboard segment of a route.
struct LeaderboardSegment {
  QString name;
  double distanceKm = 0;
  double gradientPct = 0;  // negative downhill
  bool operator==(const LeaderboardSegment&) const = default;
};

// The optional facts of a route; none and an empty list mean the same.
struct ZwiftRouteExtras {
  std::optional<QList<LeaderboardSegment>> segments;
  bool operator==(const ZwiftRouteExtras&) const = default;
};

// One Zwift route of the built-in table: what a stage's route character,
// distance and route link are worked out from.
struct ZwiftRoute {
  QString world;
  QString name;
  // The route's path segment on the route-guide site; none when it has no page there.
  std::optional<QString> slug;
  double distanceKm = 0;  // one lap
  int elevationM = 0;     // climbing of one lap
  double leadInKm = 0;    // before the first lap
  FinishType finish = FinishType::flat;
  std::optional<ZwiftRouteExtras> extras;

  // The route's page on the route-guide site, none without a slug.
  std::optional<QString> zwiftInsiderUrl() const;
  // From the climbing per kilometre and the finish (bounds fall upwards:
  // 4 m/km is no longer flat, 20 is hilly, 45 is mountain).
  RouteType routeType() const;
  // The named segments (empty without any).
  QList<LeaderboardSegment> segments() const;

  bool operator==(const ZwiftRoute&) const = default;
};

// The fixed analysis of a route type: "<Type> — <subtitle>".
struct RouteAnalysis {
  RouteType type = RouteType::flat;
  QString title;
  // The part before " — ", trimmed: the stage's parcours label ("Flat", ...).
  QString label() const;
};

const RouteAnalysis& analysisForType(RouteType type);

// The two kinds of mark the race plan places on the stage profile: a key
// moment (labelled with its number) and a plan phase ("P" and its number).
enum class ProfileAnnotationKind { moment, phase };

}  // namespace qor
