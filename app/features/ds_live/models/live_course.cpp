/*
 * Turns a stage profile given in kilometres into a course in metres and answers questions about
 * points on it: height, gradient, lap, current segment and next landmark. fromProfile samples the
 * heights once, and elevationAt and gradientAt read only those samples. The last part places a
 * moving dot between two readings.
 */
#include "app/features/ds_live/models/live_course.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {
// 10,000 km of course: more is no race and would only fill memory.
constexpr qsizetype maxSamples = 100'000;
}  // namespace

QString toString(LiveSegmentKind kind) {
  return kind == LiveSegmentKind::kom ? QStringLiteral("LiveSegmentKind.kom")
                                      : QStringLiteral("LiveSegmentKind.sprint");
}

QString LiveLandmark::line() const {
  return name + QStringLiteral(" in ") + liveDistanceLabel(inM);
}

LiveCourse LiveCourse::fromProfile(const StageProfile& profile, const QString& route, const QString& world) {
  LiveCourse course;
  course.world = world;
  course.route = route;
  course.lengthM = profile.totalKm * 1000;
  course.laps = profile.laps;
  for (double km : profile.lapStartsKm) course.lapStartsM.append(km * 1000);
  // elevationAt and the sampling loop both write out 100, so a different step has to be changed
  // there too.
  course.stepM = 100;
  // An endless length would run the loop up to its cap, so only a finite one is sampled.
  if (profile.points.size() >= 2 && std::isfinite(course.lengthM)) {
    // Sampled once so that the profile painter's many lookups stay cheap.
    for (double s = 0; s <= course.lengthM + 0.000001 && course.elevations.size() < maxSamples; s += 100)
      course.elevations.append(altitudeAt(profile.points, s / 1000));
  }
  for (const ProfileMarker& marker : profile.markers) {
    // The finish is no segment: nextLandmark falls back to lengthM for it.
    if (marker.kind == ProfileMarkerKind::finish) continue;
    const LiveSegmentKind kind = marker.kind == ProfileMarkerKind::kom ? LiveSegmentKind::kom : LiveSegmentKind::sprint;
    const double startM = marker.atKm * 1000;
    const double endM = (marker.atKm + marker.lengthKm) * 1000;
    course.segments.append(LiveCourseSegment{.startM = startM,
                                             .endM = endM,
                                             .lap = std::max(marker.lap, 1),
                                             .seg = LiveSegment{kind, marker.name, startM, endM}});
  }
  return course;
}

double LiveCourse::elevationAt(double m) const {
  if (!hasProfile() || !std::isfinite(m)) return 0;
  // Clamped to the course, so points before the start or past the finish take the height at that
  // end. 250 m gives 2.5, halfway between samples 2 and 3.
  const double q = std::clamp(m, 0.0, std::max(lengthM, 0.0)) / 100;
  const qsizetype last = elevations.size() - 1;
  const qsizetype i = std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(q)), 0, last);
  const qsizetype j = std::min(i + 1, last);
  return elevations[i] + (elevations[j] - elevations[i]) * (q - std::floor(q));
}

double LiveCourse::gradientAt(double m) const {
  // The rise over 100 m, as a percentage: 3 m more gives 3. Within 50 m of either end the clamped
  // heights flatten the result.
  return (elevationAt(m + 50) - elevationAt(m - 50)) / 100 * 100;
}

int LiveCourse::lapAt(double m) const {
  int lap = 1;
  // The last start reached wins, so lapStartsM must run in rising order.
  for (qsizetype k = 0; k < lapStartsM.size(); ++k)
    if (m >= lapStartsM[k]) lap = static_cast<int>(k + 1);
  return std::clamp(lap, 1, std::max(laps, 1));
}

std::optional<LiveCourseSegment> LiveCourse::segmentAt(double m) const {
  // The end is excluded: at endM itself the segment is over.
  for (const LiveCourseSegment& s : segments)
    if (s.startM <= m && m < s.endM) return s;
  return std::nullopt;
}

LiveLandmark LiveCourse::nextLandmark(double m) const {
  if (const auto inside = segmentAt(m)) {
    const bool kom = inside->seg.kind == LiveSegmentKind::kom;
    return {kom ? QStringLiteral("KOM top") : QStringLiteral("Sprint line"), inside->endM - m};
  }
  // The first match in list order is taken, which is the nearest one as long as segments are
  // sorted by start.
  for (const LiveCourseSegment& s : segments) {
    if (s.startM > m)
      return {s.seg.kind == LiveSegmentKind::kom ? QStringLiteral("KOM") : QStringLiteral("Sprint"), s.startM - m};
  }
  return {QStringLiteral("Finish"), lengthM - m};
}

QString LiveCourse::label() const {
  const QString dot = QStringLiteral(" · ");
  return world + dot + route + dot + QString::number(laps) +
         (laps == 1 ? QStringLiteral(" lap") : QStringLiteral(" laps")) + dot +
         QString::number(lengthM / 1000, 'f', 1) + QStringLiteral(" km");
}

QString liveDistanceLabel(double m) {
  if (!(m > 0)) m = 0;  // negatives and NaN read as the start
  if (m >= 1000) return QString::number(m / 1000, 'f', 1) + QStringLiteral(" km");
  // Rounded to 10 m: 347 reads as "350 m".
  return QString::number(static_cast<int>(std::round(m / 10)) * 10) + QStringLiteral(" m");
}

double LiveDot::position(const QDateTime& now, std::chrono::milliseconds elapsed, bool extrapolate) const {
  if (!extrapolate) return baseM;
  // Moves on from the last reading for at most 4 s, so a dot without new readings comes to rest.
  const double t = std::clamp(static_cast<double>(at.msecsTo(now)) / 1000.0, 0.0, 4.0);
  // A view clock behind the reading's moment counts as that moment.
  const double k = std::max(0.0, static_cast<double>((elapsed - setAt).count()) / 400.0);
  // The correction fades out over 400 ms, quickly at first: after 200 ms a quarter is left, 5 m of
  // 20 m.
  const double ease = k >= 1 ? 0 : (1 - k) * (1 - k);
  return baseM + speed * t + correctionM * ease;
}

}  // namespace qor
