#include "app/core/routes/route_facts.h"

#include "app/core/models/record_fields.h"
#include "app/core/models/record_format_error.h"

#include <QJsonArray>

#include <algorithm>

namespace qor {

namespace {

using L1 = QLatin1StringView;

RouteSegment segmentOf(const QJsonObject& row) {
  RouteSegment s;
  s.ord = fields::optInt(row, L1("ord"));
  s.slug = fields::text(row, L1("segment_slug"), QString());
  s.fromKm = fields::optNumber(row, L1("from_km"));
  s.toKm = fields::optNumber(row, L1("to_km"));
  if (const auto seg = fields::firstObject(row.value(L1("zwift_segments")))) {
    if (s.slug.isEmpty()) s.slug = fields::text(*seg, L1("slug"), QString());
    s.name = fields::optText(*seg, L1("name"));
    s.type = fields::optText(*seg, L1("type"));
    s.climbType = fields::optText(*seg, L1("climb_type"));
    s.elevationM = fields::optNumber(*seg, L1("elevation_m"));
    s.avgIncline = fields::optNumber(*seg, L1("avg_incline"));
  }
  return s;
}

}  // namespace

RouteFacts RouteFacts::fromRow(const QJsonObject& row) {
  RouteFacts f;
  f.id = fields::integer(row, L1("id"));
  f.slug = fields::text(row, L1("slug"), QString());
  f.world = fields::text(row, L1("world"), QString());
  f.name = fields::text(row, L1("name"), QStringLiteral("Route"));
  f.distanceKm = fields::optNumber(row, L1("distance_km"));
  f.elevationM = fields::optNumber(row, L1("elevation_m"));
  f.leadInKm = fields::optNumber(row, L1("lead_in_km"));
  f.leadInM = fields::optNumber(row, L1("lead_in_m"));
  f.lap = fields::boolean(row, L1("lap"), false);
  f.finishType = fields::optText(row, L1("finish_type"));
  f.ziUrl = fields::optText(row, L1("zi_url"));
  f.wozUrl = fields::optText(row, L1("woz_url"));
  f.profile = row.value(L1("profile"));
  if (f.profile.isUndefined()) f.profile = QJsonValue(QJsonValue::Null);
  f.profileSource = fields::optText(row, L1("profile_source"));
  f.profileMeta = fields::objectOrEmpty(row, L1("profile_meta"));
  for (const QJsonValue& v : fields::list(row, L1("zwift_route_segments")))
    if (v.isObject()) f.segments.append(segmentOf(v.toObject()));
  std::stable_sort(f.segments.begin(), f.segments.end(),
                   [](const RouteSegment& a, const RouteSegment& b) { return a.ord.value_or(0) < b.ord.value_or(0); });
  return f;
}

}  // namespace qor
