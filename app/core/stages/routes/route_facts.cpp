/*
 * Turns one route row with its nested segments into typed facts, and answers questions about the
 * stored profile. fromRow() checks the plain fields at once and passes each nested row to
 * segmentOf(), but keeps the profile as raw JSON. That JSON is examined only in profilePoints(),
 * on each call, so a malformed profile does not stop the route from loading. hasRecordedProfile()
 * builds on the same check.
 */
#include "app/core/stages/routes/route_facts.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace qor {

namespace {


RouteSegment segmentOf(const QJsonObject& row) {
  RouteSegment s;
  s.ord = strict::optInt(row, QStringLiteral("ord"));
  s.slug = strict::text(row, QStringLiteral("segment_slug"), QString());
  s.fromKm = strict::optNumber(row, QStringLiteral("from_km"));
  s.toKm = strict::optNumber(row, QStringLiteral("to_km"));
  // The segment's own facts come embedded; without an embedded object the
  // placement row carries them itself.
  const QJsonObject seg = strict::firstObject(row.value(QStringLiteral("zwift_segments"))).value_or(row);
  // The slug of the placement row wins; the embedded segment's slug only fills in when that one is
  // empty.
  if (s.slug.isEmpty()) s.slug = strict::text(seg, QStringLiteral("slug"), QString());
  s.name = strict::optText(seg, QStringLiteral("name"));
  s.type = strict::optText(seg, QStringLiteral("type"));
  s.climbType = strict::optText(seg, QStringLiteral("climb_type"));
  s.elevationM = strict::optNumber(seg, QStringLiteral("elevation_m"));
  s.avgIncline = strict::optNumber(seg, QStringLiteral("avg_incline"));
  return s;
}

}  // namespace

QString ProfilePoint::toString() const {
  return u'(' + QString::number(km, 'g', QLocale::FloatingPointShortest) + QStringLiteral(", ") +
         QString::number(m, 'g', QLocale::FloatingPointShortest) + u')';
}

double RouteSegment::gainM() const {
  if (elevationM) return *elevationM;
  // From km 2 to km 5 at 4 percent this gives 3 * 1000 * 4 / 100 = 120 m. A missing start counts
  // as km 0. With a missing end, or an end before the start, the length is clamped to 0 and so is
  // the gain.
  return std::max(0.0, toKm.value_or(0) - fromKm.value_or(0)) * 1000 * avgIncline.value_or(0) / 100;
}

std::optional<QList<ProfilePoint>> RouteFacts::profilePoints() const {
  if (!profile.isArray()) return std::nullopt;
  QList<ProfilePoint> points;
  for (const QJsonValue& v : profile.toArray()) {
    const QJsonArray pair = v.toArray();
    // An entry may hold more than two values; the rest are ignored. The list [[0, 10], "x", [1.2,
    // 30]] gives two points, while [[0, 10], [1]] leaves one, which is too few for a line and
    // gives none.
    if (v.isArray() && pair.size() >= 2 && pair.at(0).isDouble() && pair.at(1).isDouble())
      points.append({pair.at(0).toDouble(), pair.at(1).toDouble()});
  }
  if (points.size() < 2) return std::nullopt;
  return points;
}

QString RouteFacts::profileOrigin() const {
  // Everything except the exact text "lap" counts as "event", including a missing or non-text
  // origin.
  return profileMeta.value(QStringLiteral("origin")).toString() == QStringLiteral("lap") ? QStringLiteral("lap")
                                                                                          : QStringLiteral("event");
}

bool RouteFacts::hasRecordedProfile() const {
  // The source alone is not enough: a row marked "ride" whose profile has fewer than two usable
  // points gives false.
  return profileSource == QStringLiteral("ride") && profilePoints().has_value();
}

RouteFacts RouteFacts::fromRow(const QJsonObject& row) {
  RouteFacts f;
  f.id = strict::integer(row, QStringLiteral("id"));
  f.slug = strict::text(row, QStringLiteral("slug"), QString());
  f.world = strict::text(row, QStringLiteral("world"), QString());
  f.name = strict::text(row, QStringLiteral("name"), QStringLiteral("Route"));
  f.distanceKm = strict::optNumber(row, QStringLiteral("distance_km"));
  f.elevationM = strict::optNumber(row, QStringLiteral("elevation_m"));
  f.leadInKm = strict::optNumber(row, QStringLiteral("lead_in_km"));
  f.leadInM = strict::optNumber(row, QStringLiteral("lead_in_m"));
  f.lap = strict::boolean(row, QStringLiteral("lap"), false);
  f.finishType = strict::optText(row, QStringLiteral("finish_type"));
  f.ziUrl = strict::optText(row, QStringLiteral("zi_url"));
  f.wozUrl = strict::optText(row, QStringLiteral("woz_url"));
  f.profile = row.value(QStringLiteral("profile"));
  // Qt treats undefined and null as different values. Storing null for an absent column keeps the
  // comparison of two RouteFacts from telling such a row from one with an explicit null.
  if (f.profile.isUndefined()) f.profile = QJsonValue(QJsonValue::Null);
  f.profileSource = strict::optText(row, QStringLiteral("profile_source"));
  f.profileMeta = strict::objectOrEmpty(row, QStringLiteral("profile_meta"));
  // List items that are not objects are skipped, but a field of the wrong type inside an object
  // still throws and fails the whole route.
  for (const QJsonValue& v : strict::list(row, QStringLiteral("zwift_route_segments")))
    if (v.isObject()) f.segments.append(segmentOf(v.toObject()));
  // A segment without "ord" sorts as 0, and the stable sort keeps equal ones in the order they
  // arrived: 2, none, 1 becomes none, 1, 2.
  std::stable_sort(f.segments.begin(), f.segments.end(),
                   [](const RouteSegment& a, const RouteSegment& b) { return a.ord.value_or(0) < b.ord.value_or(0); });
  return f;
}

}  // namespace qor
