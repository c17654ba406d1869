/*
 * Turns a route's facts into the elevation profile of a whole race. buildStageProfile takes the
 * lead-in and first lap from recordedPass or, without a recorded ride, from approximatePass, cuts
 * it at the lap's end, repeats the lap for the laps that follow, and then places the segments and
 * the finish on the finished points. altitudeAt supplies heights between points along the way and
 * relies on ascending distances. Distances are in km and heights in metres.
 */
#include "app/core/stages/stage_profile.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Absorbs floating-point error in sums of km, such as 0.1 + 0.2 ending just above 0.3.
constexpr double kEps = 0.000000001;
constexpr double kTwoPi = 6.283185307179586;

// A recorded "lap" ride gets a flat lead-in at the lap start's height; an
// "event" ride starts at the race start and is used as stored.
QList<ProfilePoint> recordedPass(const RouteFacts& facts) {
  const QList<ProfilePoint> stored = facts.profilePoints().value_or(QList<ProfilePoint>());
  const double leadIn = facts.leadInKm.value_or(0);
  if (stored.isEmpty() || facts.profileOrigin() != QStringLiteral("lap") || leadIn <= 0) return stored;
  // With a 0.5 km lead-in, a stored point at 0 moves to 0.5, and the added point at 0 has the same
  // height, which makes the stretch between them flat.
  QList<ProfilePoint> out{{0, stored.first().m}};
  for (const ProfilePoint& p : stored) out.append({p.km + leadIn, p.m});
  return out;
}

struct Span {
  double from = 0;
  double to = 0;
};

}  // namespace

QString ProfileMarker::label() const {
  switch (kind) {
    case ProfileMarkerKind::sprint: return QStringLiteral("Sprint");
    case ProfileMarkerKind::kom:
      if (!category) return QStringLiteral("KOM");
      if (*category == QStringLiteral("HC")) return QStringLiteral("KOM · HC");
      return QStringLiteral("KOM · Cat ") + *category;
    case ProfileMarkerKind::finish:
      // Any category other than "uphill", none included, reads as flat.
      return category == QStringLiteral("uphill") ? QStringLiteral("Finish · uphill") : QStringLiteral("Finish · flat");
  }
  return {};
}

QString toString(ProfileMarkerKind kind) {
  switch (kind) {
    case ProfileMarkerKind::sprint: return QStringLiteral("ProfileMarkerKind.sprint");
    case ProfileMarkerKind::kom: return QStringLiteral("ProfileMarkerKind.kom");
    case ProfileMarkerKind::finish: return QStringLiteral("ProfileMarkerKind.finish");
  }
  return {};
}

QString routeClassName(RouteClass routeClass) {
  switch (routeClass) {
    case RouteClass::flat: return QStringLiteral("flat");
    case RouteClass::hilly: return QStringLiteral("hilly");
    case RouteClass::mountainous: return QStringLiteral("mountainous");
  }
  return {};
}

QString toString(RouteClass routeClass) { return QStringLiteral("RouteClass.") + routeClassName(routeClass); }

double roundTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;  // std::round takes halves away from zero
}

double StageProfile::maxM() const {
  if (points.isEmpty()) return 0;
  // Starts from the first point rather than 0, so a course wholly below 0 still gets its true,
  // negative maximum.
  double m = points.first().m;
  for (const ProfilePoint& p : points) m = std::max(m, p.m);
  return m;
}

double StageProfile::minM() const {
  if (points.isEmpty()) return 0;
  double m = points.first().m;
  for (const ProfilePoint& p : points) m = std::min(m, p.m);
  return m;
}

QList<ProfileMarker> StageProfile::koms() const {
  QList<ProfileMarker> out;
  for (const ProfileMarker& m : markers)
    if (m.kind == ProfileMarkerKind::kom) out.append(m);
  return out;
}

QList<ProfileMarker> StageProfile::sprints() const {
  QList<ProfileMarker> out;
  for (const ProfileMarker& m : markers)
    if (m.kind == ProfileMarkerKind::sprint) out.append(m);
  return out;
}

double altitudeAt(const QList<ProfilePoint>& points, double x) {
  if (points.isEmpty()) return 0;
  if (x <= points.first().km) return points.first().m;
  if (x >= points.last().km) return points.last().m;
  qsizetype lo = 0;
  qsizetype hi = points.size() - 1;
  // Bisection that keeps points[lo].km <= x < points[hi].km; the two early returns above make this
  // true at the start. It ends with the neighbours on either side of x.
  while (hi - lo > 1) {
    const qsizetype mid = (lo + hi) / 2;
    if (x < points[mid].km) hi = mid;
    else lo = mid;
  }
  const ProfilePoint& a = points[lo];
  const ProfilePoint& b = points[hi];
  if (a.km == b.km) return a.m;
  return a.m + (b.m - a.m) * (x - a.km) / (b.km - a.km);
}

RouteClass routeClassOf(const RouteFacts& facts) {
  const double km = facts.distanceKm.value_or(0);
  const double perKm = km > 0 ? facts.elevationM.value_or(0) / km : 0;
  const bool bigClimb = std::any_of(facts.segments.begin(), facts.segments.end(), [](const RouteSegment& s) {
    return s.isClimb() && (s.climbType == QStringLiteral("HC") || s.climbType == QStringLiteral("1"));
  });
  // 400 m over 20 km is 20 m per km and mountainous; 160 m over 20 km is exactly 8 and hilly. One
  // climb of category HC or 1 makes the route mountainous whatever the average.
  if (perKm > 18 || bigClimb) return RouteClass::mountainous;
  if (perKm >= 8) return RouteClass::hilly;
  return RouteClass::flat;
}

// Works in three steps: it sets knots at the feet and tops of the climbs with descents back to 0
// between them, adds gentle waves on the remaining road for elevation the climbs do not explain,
// and samples the sum at even distances.
QList<ProfilePoint> approximatePass(const RouteFacts& facts) {
  const double total = facts.leadInKm.value_or(0) + facts.distanceKm.value_or(0);
  if (total <= 0) return {{0, 0}};

  QList<const RouteSegment*> climbs;
  for (const RouteSegment& s : facts.segments)
    if (s.isClimb() && s.fromKm.value_or(0) < total && s.toKm.value_or(0) - s.fromKm.value_or(0) > 0)
      climbs.append(&s);
  std::stable_sort(climbs.begin(), climbs.end(), [](const RouteSegment* a, const RouteSegment* b) {
    return a->fromKm.value_or(0) < b->fromKm.value_or(0);
  });

  double sumGain = 0;
  for (const RouteSegment* c : climbs) sumGain += c->gainM();
  const double elev = facts.elevationM.value_or(0);
  // The climbs' gains may exceed the route's elevation by up to 15 % before they are scaled down.
  // With 500 m in total the limit is 575, so gains of 600 m are multiplied by 0.833.
  const double scale = sumGain > 1.15 * elev && sumGain > 0 ? elev / sumGain : 1;

  QList<ProfilePoint> knots{{0, 0}};
  double alt = 0;
  double lastEnd = 0;
  QList<Span> climbSpans;
  QList<Span> descentSpans;
  const auto descendTo = [&](double x) {
    const double gap = x - lastEnd;
    if (gap <= 0 || alt <= 0) return;
    // A gap under 2 km is used whole for the descent. From 2 km on the descent takes 40 % of the
    // gap, at least 1 km, and the rest is flat: a 5 km gap drops over 2 km.
    const double length = gap < 2 ? gap : std::max(1.0, 0.4 * gap);
    knots.append({lastEnd + length, 0});
    descentSpans.append({lastEnd, lastEnd + length});
    alt = 0;
  };

  double maxGain = 0;
  for (const RouteSegment* c : climbs) {
    // An overlapping climb starts where the previous one ended: after one from 2 to 5 km, a climb
    // from 4 to 7 is drawn from 5 to 7. One that lies wholly inside the road already covered is
    // skipped below.
    const double start = std::max(c->fromKm.value_or(0), lastEnd);
    const double end = std::min(c->toKm.value_or(0), total);
    if (!(start < end)) continue;
    descendTo(start);
    if (knots.last().km < start) knots.append({start, alt});
    alt += c->gainM() * scale;
    knots.append({end, alt});
    climbSpans.append({start, end});
    lastEnd = end;
  }
  for (const RouteSegment* c : climbs) maxGain = std::max(maxGain, c->gainM() * scale);

  // A route that is not a lap and has its last climb end within 2 km of the finish stays at that
  // height instead of descending to 0.
  const bool finishesOnClimb = !facts.lap && !climbs.isEmpty() && lastEnd > 0 && total - lastEnd <= 2;
  if (!finishesOnClimb && facts.finishType == QStringLiteral("uphill") && total - lastEnd > 1.2) {
    descendTo(total - 1);
    if (knots.last().km < total - 1) knots.append({total - 1, 0});
    // Dips to -12 m half a kilometre from the end, so that the closing knot at 0 makes the finish
    // rise.
    knots.append({total - 0.5, -12});
  } else if (!finishesOnClimb) {
    descendTo(total);
  }
  if (knots.last().km < total) knots.append({total, finishesOnClimb ? alt : 0});

  const double residual = std::max(0.0, elev - sumGain * scale);
  double climbKm = 0;
  for (const Span& s : climbSpans) climbKm += s.to - s.from;
  const double flatKm = std::max(0.0, total - climbKm);
  double amp = maxGain > 0 ? std::max(4.0, maxGain / 3) : 25;
  // A wave is 4 km long and rises by `amp` once, so flatKm / 4 waves climb amp * flatKm / 4. The
  // cap keeps that within the unexplained elevation: 100 m over 20 km allows 20 m waves. Under 1
  // km of road outside the climbs gets none.
  if (flatKm >= 1) amp = std::min(amp, residual * 4 / flatKm);
  else amp = 0;

  // Weight of the waves at x: 0 on climbs, descents and the last kilometre, growing to 1 over 0.3
  // km away from them and from the start. This keeps the waves from changing the climbs or the
  // finish and avoids steps at their edges.
  const auto mask = [&](double x) {
    double w = 1;
    for (const QList<Span>* list : {&climbSpans, &descentSpans})
      for (const Span& s : *list) {
        if (s.from <= x && x <= s.to) return 0.0;
        const double d = x < s.from ? s.from - x : x - s.to;
        if (d < 0.3) w = std::min(w, d / 0.3);
      }
    if (x < 0.3) w = std::min(w, x / 0.3);
    const double rest = total - x;
    if (rest >= 1.3) return w;
    return std::min(w, std::max(0.0, (rest - 1) / 0.3));
  };

  // Aims at a sample every 0.1 km, within 60 to 300: 20 km gives 200 samples, 3 km would give 30
  // and gets 60.
  const int n = std::clamp(static_cast<int>(std::round(total / 0.1)), 60, 300);
  QList<ProfilePoint> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double x = i == n - 1 ? total : total * i / (n - 1);
    const double m = altitudeAt(knots, x) + amp * (1 - std::cos(kTwoPi * x / 4)) / 2 * mask(x);
    out.append({roundTo(x, 3), roundTo(m, 1)});
  }
  return out;
}

StageProfile buildStageProfile(const RouteFacts& facts, int laps) {
  const double lead = std::max(0.0, facts.leadInKm.value_or(0));
  const double lapKm = facts.distanceKm.value_or(0);
  const int count = std::max(1, laps);
  const double oneLap = lead + lapKm;

  StageProfile p;
  p.approximate = !facts.hasRecordedProfile();
  const QList<ProfilePoint> base = p.approximate ? approximatePass(facts) : recordedPass(facts);

  for (const ProfilePoint& pt : base)
    if (pt.km <= oneLap + kEps) p.points.append(pt);
  // When the pass runs on beyond the lap, the cut gets its own end point: with a lap end at 10 km
  // and points at 9.9 and 10.2, one is interpolated at 10.
  if (!p.points.isEmpty() && p.points.last().km < oneLap &&
      std::any_of(base.begin(), base.end(), [&](const ProfilePoint& pt) { return pt.km > oneLap; }))
    p.points.append({oneLap, altitudeAt(base, oneLap)});

  // Holds the points after the lead-in, which recur every lap: with 10 km laps a point at 3 km
  // returns at 13 and 23. The point at the lead-in's end is left out because the previous lap's
  // end already lies at that distance. A separate list is needed since p.points grows while it is
  // read.
  QList<ProfilePoint> lapTemplate;
  for (const ProfilePoint& pt : std::as_const(p.points))
    if (pt.km > lead + kEps) lapTemplate.append(pt);
  for (int k = 2; k <= count; ++k)
    for (const ProfilePoint& pt : std::as_const(lapTemplate)) p.points.append({roundTo(pt.km + (k - 1) * lapKm, 3), pt.m});

  const double total = count * lapKm + lead;
  for (const RouteSegment& s : facts.segments) {
    if (!(s.isSprint() || s.isClimb()) || !(s.fromKm.value_or(0) < oneLap)) continue;
    const double from = s.fromKm.value_or(0);
    const double to = s.toKm.value_or(0);
    const bool inLeadIn = lead > 0 && to <= lead + kEps;
    const double len = std::max(0.0, to - from);
    // A segment that ends within the lead-in is passed once, as lap 0; any other gets a marker in
    // each lap it starts in before the finish.
    for (int l = inLeadIn ? 0 : 1; l <= (inLeadIn ? 0 : count); ++l) {
      const double start = from + (inLeadIn ? 0 : (l - 1) * lapKm);
      if (start >= total) continue;
      const double length = std::min(len, total - start);
      ProfileMarker m;
      m.kind = s.isSprint() ? ProfileMarkerKind::sprint : ProfileMarkerKind::kom;
      m.name = s.nameOrDefault();
      m.atKm = roundTo(start, 3);
      m.lengthKm = roundTo(length, 3);
      m.lap = l;
      if (s.isClimb()) m.category = s.climbType;
      m.avgIncline = s.avgIncline;
      m.ord = s.ord.value_or(0);
      // Reads the finished points, so the laps must have been added before the markers.
      m.endM = altitudeAt(p.points, start + length);
      p.markers.append(m);
    }
  }
  std::stable_sort(p.markers.begin(), p.markers.end(),
                   [](const ProfileMarker& a, const ProfileMarker& b) { return a.atKm < b.atKm; });

  // The furthest end of a climb in the first pass, capped at the lap's end; -1 means no climb.
  // Unless the route states a finish type, an end within 2 km of the lap's end makes the finish
  // uphill: 18.5 on a 20 km pass does, 17 does not.
  double top = -1;
  for (const RouteSegment& s : facts.segments)
    if (s.isClimb() && s.fromKm.value_or(0) < oneLap) top = std::max(top, std::min(s.toKm.value_or(0), oneLap));
  p.finishType = facts.finishType ? *facts.finishType
                                  : (top >= 0 && oneLap - top <= 2 ? QStringLiteral("uphill") : QStringLiteral("flat"));

  ProfileMarker finish;
  finish.kind = ProfileMarkerKind::finish;
  finish.name = QStringLiteral("Finish");
  finish.atKm = roundTo(total, 3);
  finish.lap = count;
  finish.category = p.finishType;
  finish.endM = p.points.isEmpty() ? 0 : p.points.last().m;
  p.markers.append(finish);

  p.leadInKm = lead;
  p.lapKm = lapKm;
  p.laps = count;
  p.totalKm = roundTo(total, 3);
  // With a 0.5 km lead-in and 10 km laps the starts are 0.5, 10.5 and 20.5.
  for (int l = 1; l <= count; ++l) p.lapStartsKm.append(roundTo((l - 1) * lapKm + lead, 3));
  return p;
}

}  // namespace qor
