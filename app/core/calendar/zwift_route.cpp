/*
 * Works out what a route's raw figures imply: its guide page, its character and its segments. The
 * character in turn picks one of five fixed analyses, whose title yields the short label.
 */
#include "app/core/calendar/zwift_route.h"


namespace qor {

namespace {

// The route-guide site's pages live under "/route/<slug>/".
const QString& routeGuideBase() {
  static const QString base = QStringLiteral("https://zwiftinsider.com");
  return base;
}

}  // namespace

std::optional<QString> ZwiftRoute::zwiftInsiderUrl() const {
  if (!slug || slug->trimmed().isEmpty()) return std::nullopt;
  return routeGuideBase() + QStringLiteral("/route/") + slug->trimmed() + QStringLiteral("/");
}

// "Hilly Route" climbs 109 m in 9.3 km, about 11.7 m/km. That lies between 4 and 20, the only band
// where the finish decides, so its uphill finish makes it a puncheur. A distance of 0 or less is
// flat, which also avoids the division.
RouteType ZwiftRoute::routeType() const {
  if (distanceKm <= 0) return RouteType::flat;
  const double perKm = double(elevationM) / distanceKm;
  if (perKm < 4) return RouteType::flat;
  if (perKm >= 20) return perKm >= 45 ? RouteType::mountain : RouteType::hilly;
  return finish == FinishType::uphill ? RouteType::puncheur : RouteType::rouleur;
}

QList<LeaderboardSegment> ZwiftRoute::segments() const {
  if (extras && extras->segments) return *extras->segments;
  return {};
}

QString RouteAnalysis::label() const {
  return title.section(QStringLiteral(" — "), 0, 0).trimmed();
}

const RouteAnalysis& analysisForType(RouteType type) {
  // One constant entry per type, in declaration order.
  static const RouteAnalysis analyses[] = {
      {RouteType::flat, QStringLiteral("Flat — Sprinter Stage")},
      {RouteType::rouleur, QStringLiteral("Rouleur — Breakaway Stage")},
      {RouteType::puncheur, QStringLiteral("Puncheur — Uphill Finish")},
      {RouteType::hilly, QStringLiteral("Hilly — Climber's Race")},
      {RouteType::mountain, QStringLiteral("Mountain — Pure Climbers")},
  };
  // The enum value is the index, so a new type needs its entry at the same position and a higher
  // bound below; a value outside the bound gets the flat entry.
  const int index = int(type);
  return analyses[index >= 0 && index < 5 ? index : 0];
}

}  // namespace qor
