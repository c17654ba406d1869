/*
 * Turns an uploaded JSON file into at most 300 profile rows of [km, m], or throws
 * ProfileFormatError with a message on what is wrong. parseRouteProfileUpload picks the reader by
 * the file's shape: profileFile for an object with a `profile` array, streamsExport for the rest.
 * Both end in checked, which resamples where asked and applies the rules they share.
 */
#include "app/core/stages/stage_profile_upload.h"

#include <algorithm>

namespace qor {

namespace {

constexpr int kMaxRows = 300;

const QString kNotAProfile = QStringLiteral(
    "Not a route profile: use the file from tool/import_route_profile.py or an Intervals.icu streams export with "
    "distance and altitude.");

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

// Only a falling distance is refused here: a rider standing still repeats a
// km, which resampling reads fine (the rows themselves are checked after).
void requireNotFalling(const QList<ProfilePoint>& points) {
  for (qsizetype i = 1; i < points.size(); ++i)
    if (points[i].km < points[i - 1].km) throw ProfileFormatError(QStringLiteral("The km values must increase."));
}

RouteProfileUpload checked(const QList<ProfilePoint>& points, QJsonObject meta, const RouteFacts& facts,
                           bool downsample) {
  // Resampling reads the ride through altitudeAt, which needs rising
  // distances: a backward or shuffled ride must be refused before it is
  // resampled, or it would be stored garbled.
  if (points.size() >= 2) requireNotFalling(points);
  QJsonArray rows;
  if (downsample) {
    rows = downsampleProfile(points);
  } else {
    for (const ProfilePoint& p : points) rows.append(QJsonArray{p.km, p.m});
  }
  // Counted after resampling, which can drop points: rides at 1.0001 and 1.0003 km both round to 1
  // km and leave a single row.
  if (rows.size() < 2) throw ProfileFormatError(QStringLiteral("The ride has fewer than 2 points."));
  for (qsizetype i = 1; i < rows.size(); ++i)
    if (!(rows[i].toArray().at(0).toDouble() > rows[i - 1].toArray().at(0).toDouble()))
      throw ProfileFormatError(QStringLiteral("The km values must increase."));
  const double first = rows.first().toArray().at(0).toDouble();
  const double last = rows.last().toArray().at(0).toDouble();
  const double lap = facts.distanceKm.value_or(0);
  // The distance between the first and last row counts, not the last km: on a 10 km lap a ride
  // from 3 to 7 km spans 4 and is refused. A route without a distance has a limit of 0.
  if (last - first < lap / 2)
    throw ProfileFormatError(QStringLiteral("The ride covers ") + oneDecimal(last) + QStringLiteral(" km of a ") +
                             oneDecimal(lap) + QStringLiteral(" km lap: record at least half a lap."));
  // Replaces an `upload` value that the file's own meta may carry.
  meta.insert(QStringLiteral("upload"), QStringLiteral("app"));
  return {rows, meta};
}

RouteProfileUpload profileFile(const QJsonObject& file, const RouteFacts& facts) {
  const QJsonValue slug = file.value(QStringLiteral("route_slug"));
  // Only a different slug is refused; a file without one, or with an empty one, is accepted for
  // the route at hand.
  if (slug.isString() && !slug.toString().isEmpty() && slug.toString() != facts.slug)
    throw ProfileFormatError(QStringLiteral("This file is for ") + slug.toString() + QStringLiteral(", not ") +
                             facts.slug + u'.');
  QList<ProfilePoint> points;
  for (const QJsonValue& v : file.value(QStringLiteral("profile")).toArray()) {
    const QJsonArray pair = v.toArray();
    // One malformed pair refuses the whole file, whereas streamsExport passes over samples that
    // are not numbers.
    if (!v.isArray() || pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
      throw ProfileFormatError(QStringLiteral("The profile must be a list of [km, m] numbers."));
    points.append({pair.at(0).toDouble(), pair.at(1).toDouble()});
  }
  const QJsonValue meta = file.value(QStringLiteral("meta"));
  // Up to 300 points are kept exactly as given, so a repeated km among them is refused in checked;
  // a longer list is resampled, which drops repeats.
  return checked(points, meta.isObject() ? meta.toObject() : QJsonObject(), facts, points.size() > kMaxRows);
}

RouteProfileUpload streamsExport(const QJsonValue& json, const RouteFacts& facts) {
  std::optional<QJsonArray> distance;
  std::optional<QJsonArray> altitude;
  if (json.isArray()) {
    // Makes "altitude" win over "fixed_altitude" whichever comes first in the list: a later
    // "altitude" replaces the fixed one, and a later fixed one is ignored.
    bool realAltitude = false;
    for (const QJsonValue& v : json.toArray()) {
      const QJsonObject stream = v.toObject();
      if (!v.isObject() || !stream.value(QStringLiteral("data")).isArray()) continue;
      const QString type = stream.value(QStringLiteral("type")).toString();
      const QJsonArray data = stream.value(QStringLiteral("data")).toArray();
      if (type == QStringLiteral("distance")) {
        distance = data;
      } else if (type == QStringLiteral("altitude")) {
        altitude = data;
        realAltitude = true;
      } else if (type == QStringLiteral("fixed_altitude") && !realAltitude && !altitude) {
        altitude = data;
      }
    }
  } else if (json.isObject()) {
    const QJsonObject o = json.toObject();
    if (o.value(QStringLiteral("distance")).isArray()) distance = o.value(QStringLiteral("distance")).toArray();
    if (o.value(QStringLiteral("altitude")).isArray()) altitude = o.value(QStringLiteral("altitude")).toArray();
    else if (o.value(QStringLiteral("fixed_altitude")).isArray())
      altitude = o.value(QStringLiteral("fixed_altitude")).toArray();
  }
  if (!distance || !altitude) throw ProfileFormatError(kNotAProfile);

  const double end = facts.leadInKm.value_or(0) + facts.distanceKm.value_or(0);
  QList<ProfilePoint> points;
  // The two streams are paired by index, so the surplus samples of the longer one are left out.
  const qsizetype n = std::min(distance->size(), altitude->size());
  for (qsizetype i = 0; i < n; ++i) {
    if (!distance->at(i).isDouble() || !altitude->at(i).isDouble()) continue;
    // The stream is in metres: 12500 becomes 12.5 km.
    const double km = distance->at(i).toDouble() / 1000;
    const double m = altitude->at(i).toDouble();
    if (!points.isEmpty() && !(km > points.last().km)) continue;  // standing still or a backward sample
    if (km > end) {
      if (!points.isEmpty()) {
        const ProfilePoint& last = points.last();
        // Closes the ride exactly at the end of the first lap: with an end at 10 km, samples of 50
        // m at 9.8 and 60 m at 10.2 give 55 m at 10. The check above ensures km differs from
        // last.km, so the division is defined.
        points.append({end, last.m + (m - last.m) * (end - last.km) / (km - last.km)});
      }
      break;
    }
    points.append({km, m});
  }
  // A ride whose first sample lies past 0 gets a flat start at that sample's height.
  if (!points.isEmpty() && points.first().km > 0) points.prepend({0, points.first().m});
  // An "event" ride is measured from the race start, which is why `end` above includes the
  // lead-in; recordedPass shifts only "lap" rides.
  const QJsonObject meta{{QStringLiteral("source"), QStringLiteral("intervals")},
                         {QStringLiteral("origin"), QStringLiteral("event")}};
  return checked(points, meta, facts, true);
}

}  // namespace

double RouteProfileUpload::lastKm() const { return profile.isEmpty() ? 0 : profile.last().toArray().at(0).toDouble(); }

double RouteProfileUpload::lowestM() const {
  double m = profile.isEmpty() ? 0 : profile.first().toArray().at(1).toDouble();
  for (const QJsonValue& row : profile) m = std::min(m, row.toArray().at(1).toDouble());
  return m;
}

double RouteProfileUpload::highestM() const {
  double m = profile.isEmpty() ? 0 : profile.first().toArray().at(1).toDouble();
  for (const QJsonValue& row : profile) m = std::max(m, row.toArray().at(1).toDouble());
  return m;
}

QJsonArray downsampleProfile(const QList<ProfilePoint>& points) {
  QJsonArray rows;
  double lastKm = 0;
  // Rounds to 3 decimals of km and drops a row that does not pass the one before it after
  // rounding, so the rows rise strictly.
  const auto keep = [&](double km, double m) {
    const double rk = roundTo(km, 3);
    if (!rows.isEmpty() && !(rk > lastKm)) return;
    rows.append(QJsonArray{rk, roundTo(m, 1)});
    lastKm = rk;
  };
  // Also takes the empty list, so first() and last() below have a point to read.
  if (points.size() <= kMaxRows) {
    for (const ProfilePoint& p : points) keep(p.km, p.m);
    return rows;
  }
  const double a = points.first().km;
  const double b = points.last().km;
  for (int i = 0; i < kMaxRows; ++i) {
    // 300 rows have 299 gaps, so a 29.9 km ride is read every 0.1 km. The last row uses `b`
    // itself, so rounding in the division cannot move the end.
    const double x = i == kMaxRows - 1 ? b : a + i * (b - a) / (kMaxRows - 1);
    keep(x, altitudeAt(points, x));
  }
  return rows;
}

RouteProfileUpload parseRouteProfileUpload(const QJsonValue& json, const RouteFacts& facts) {
  // An object whose `profile` is not an array goes on to streamsExport, which refuses it unless it
  // holds distance and altitude.
  if (json.isObject() && json.toObject().value(QStringLiteral("profile")).isArray())
    return profileFile(json.toObject(), facts);
  return streamsExport(json, facts);
}

}  // namespace qor
