#include "app/core/stages/stage_profile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qor {

namespace {

constexpr double kEps = 1e-9;

bool isSprint(const RouteSegment& segment) {
  return segment.type.value_or(QString()).compare(QStringLiteral("sprint"), Qt::CaseInsensitive) == 0;
}

// The recorded elevation line ([[km, m], ...] or [{"km", "elevation_m"}, ...]), for one lap.
QList<StageProfilePoint> recordedPoints(const QJsonValue& profile) {
  QList<StageProfilePoint> points;
  for (const QJsonValue& value : profile.toArray()) {
    if (value.isArray() && value.toArray().size() >= 2 && value.toArray().at(0).isDouble() &&
        value.toArray().at(1).isDouble())
      points.append({value.toArray().at(0).toDouble(), value.toArray().at(1).toDouble()});
    else if (value.isObject() && value.toObject().value("km").isDouble())
      points.append({value.toObject().value("km").toDouble(), value.toObject().value("elevation_m").toDouble()});
  }
  return points;
}

}  // namespace

std::optional<StageProfile> StageProfile::fromRoute(const RouteFacts& facts, int laps) {
  if (!facts.distanceKm || *facts.distanceKm <= 0) return std::nullopt;
  StageProfile p;
  p.laps = std::max(1, laps);
  p.leadInKm = std::max(0.0, facts.leadInKm.value_or(0));
  p.lapKm = *facts.distanceKm;
  p.totalKm = p.leadInKm + p.lapKm * p.laps;
  for (int lap = 0; lap < p.laps; ++lap) p.lapStartsKm.append(p.leadInKm + lap * p.lapKm);

  for (const RouteSegment& segment : facts.segments) {
    if (!segment.ord || !segment.fromKm) continue;
    const double line = segment.toKm.value_or(*segment.fromKm);
    const StageProfileMarker::Kind kind = isSprint(segment) ? StageProfileMarker::Kind::sprint
                                                             : StageProfileMarker::Kind::kom;
    if (p.leadInKm > 0 && line <= p.leadInKm + kEps) {
      p.markers.append({kind, line, 0, segment.ord});
      continue;
    }
    for (int lap = 1; lap <= p.laps; ++lap) p.markers.append({kind, line + (lap - 1) * p.lapKm, lap, segment.ord});
  }
  std::stable_sort(p.markers.begin(), p.markers.end(),
                   [](const StageProfileMarker& a, const StageProfileMarker& b) { return a.km < b.km; });
  p.markers.append({StageProfileMarker::Kind::finish, p.totalKm, p.laps, std::nullopt});

  const QList<StageProfilePoint> lap = recordedPoints(facts.profile);
  p.approximate = lap.size() < 2;
  if (!p.approximate) {
    for (int l = 0; l < p.laps; ++l)
      for (const StageProfilePoint& point : lap)
        if (l == 0 || point.km > p.leadInKm + kEps) p.points.append({point.km + l * p.lapKm, point.elevationM});
  } else {
    // Without a recorded ride: flat between the climbs, each climb a rise of its height.
    p.points.append({0, 0});
    for (const StageProfileMarker& m : std::as_const(p.markers)) {
      if (m.kind != StageProfileMarker::Kind::kom) continue;
      double rise = 0;
      for (const RouteSegment& s : facts.segments)
        if (s.ord == m.segmentOrd) rise = s.elevationM.value_or(0);
      p.points.append({m.km, rise});
    }
    p.points.append({p.totalKm, 0});
    std::stable_sort(p.points.begin(), p.points.end(),
                     [](const StageProfilePoint& a, const StageProfilePoint& b) { return a.km < b.km; });
  }
  return p;
}

}  // namespace qor
