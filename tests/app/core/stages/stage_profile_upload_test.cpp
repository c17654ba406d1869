/*
 * Checks what parseRouteProfileUpload makes of a picked JSON file: either [km, m] rows with their
 * meta, or a ProfileFormatError whose message is compared word for word. A file is either an
 * object holding a profile or a streams export with distance and altitude. The route takes part in
 * the decision, as its slug must agree with the file's, its lap length sets how much must be
 * ridden, and lead-in plus lap is where a streams export is cut. Rides of more than 300 points are
 * resampled to 300, which changes which later checks they pass.
 */
#include "app/core/stages/stage_profile_upload.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

// The 20 km lap puts the half-lap limit at 10 km.
RouteFacts lap20() {
  RouteFacts r;
  r.slug = QStringLiteral("volcano-circuit");
  r.distanceKm = 20;
  return r;
}

// Spreads count points evenly from fromKm to toKm, both included; count must be at least 2,
// because the step divides by count - 1. When kmOf is given it alone sets the distances, and the
// two ends are ignored.
QJsonArray ride(int count, double fromKm, double toKm, const std::function<double(int)>& kmOf = {}) {
  QJsonArray a;
  for (int i = 0; i < count; ++i) {
    const double km = kmOf ? kmOf(i) : fromKm + (toKm - fromKm) * i / (count - 1);
    a.append(QJsonArray{km, 100.0 + i % 7});
  }
  return a;
}

QJsonObject file(QJsonArray profile) { return {{QStringLiteral("profile"), profile}}; }

// Turns the exception into its message, so accepted files (empty text) and refused ones fit in one
// table. Any other exception passes through and fails the test.
QString refusal(const QJsonValue& json, const RouteFacts& facts = lap20()) {
  try {
    parseRouteProfileUpload(json, facts);
  } catch (const ProfileFormatError& e) {
    return e.message();
  }
  return {};
}

// The files an admin may pick, and what becomes of each.
TEST(RouteProfileUploadTest, TableOfFiles) {
  const auto backward = [](int i) { return 20.0 - i * 0.05; };
  // 37 and 400 share no factor, so 400 points visit each of the 400 distances once, out of order:
  // step 10 is at 18.5 km and step 11 at 0.35 km.
  const auto shuffled = [](int i) { return (i * 37 % 400) * 0.05; };
  const auto standing = [](int i) { return (i / 2) * 0.5; };  // every km twice
  struct Case {
    const char* name;
    QJsonValue json;
    QString error;  // empty when accepted
    qsizetype rows;
  };
  // Repeated km values are refused in a ride of 50 points, which is kept as it is, but accepted in
  // one of 400, which is resampled first. Resampling does not rescue rides that run backward or
  // jump about. The lap limit is inclusive: 10 km passes and 9.9 km does not.
  const QList<Case> cases{
      {"forward", file(ride(50, 0, 20)), {}, 50},
      {"exactly 300", file(ride(300, 0, 20)), {}, 300},
      {"more than 300", file(ride(400, 0, 20)), {}, 300},
      {"backward", file(ride(50, 0, 0, backward)), QStringLiteral("The km values must increase."), 0},
      {"backward, more than 300", file(ride(400, 0, 0, backward)), QStringLiteral("The km values must increase."), 0},
      {"shuffled, more than 300", file(ride(400, 0, 0, shuffled)), QStringLiteral("The km values must increase."), 0},
      {"standing still, more than 300", file(ride(400, 0, 0, standing)), {}, 300},
      {"standing still", file(ride(50, 0, 0, standing)), QStringLiteral("The km values must increase."), 0},
      {"one point", file(QJsonArray{QJsonArray{0, 100}}), QStringLiteral("The ride has fewer than 2 points."), 0},
      {"three numbers", file(QJsonArray{QJsonArray{0, 1}, QJsonArray{10, 2, 3}}),
       QStringLiteral("The profile must be a list of [km, m] numbers."), 0},
      {"text point", file(QJsonArray{QJsonArray{0, 1}, QStringLiteral("10,2")}),
       QStringLiteral("The profile must be a list of [km, m] numbers."), 0},
      {"half a lap short", file(ride(20, 0, 9.9)),
       QStringLiteral("The ride covers 9.9 km of a 20.0 km lap: record at least half a lap."), 0},
      {"half a lap", file(ride(20, 0, 10)), {}, 20},
      {"late start", file(ride(20, 5, 14.9)),
       QStringLiteral("The ride covers 14.9 km of a 20.0 km lap: record at least half a lap."), 0},
      {"not a profile", QJsonValue(QStringLiteral("hello")),
       QStringLiteral("Not a route profile: use the file from tool/import_route_profile.py or an Intervals.icu "
                      "streams export with distance and altitude."),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.json), c.error);
    // A refused file has no row count to compare, and parsing it again here would throw out of the
    // loop.
    if (c.error.isEmpty()) {
      EXPECT_EQ(parseRouteProfileUpload(c.json, lap20()).size(), c.rows);
    }
  }
}

TEST(RouteProfileUploadTest, ResamplingRoundsAndExactSizeIsKept) {
  QJsonArray fine;
  for (int i = 0; i < 300; ++i) fine.append(QJsonArray{i * 0.0671111, 12.34567});
  const RouteProfileUpload kept = parseRouteProfileUpload(file(fine), lap20());
  // 300 points are within the limit, so the values come back exactly as they were given.
  EXPECT_EQ(kept.profile.at(1).toArray().at(0).toDouble(), 0.0671111);  // unrounded
  // The 301st point tips the ride into resampling: altitudes are rounded to one decimal, 12.34567
  // becoming 12.3, and the ride still ends at its own last km.
  fine.append(QJsonArray{20.1, 12.3});
  const RouteProfileUpload resampled = parseRouteProfileUpload(file(fine), lap20());
  ASSERT_EQ(resampled.size(), 300);
  EXPECT_EQ(resampled.profile.at(0).toArray().at(1).toDouble(), 12.3);
  EXPECT_EQ(resampled.lastKm(), 20.1);
}

TEST(RouteProfileUploadTest, SlugAndMeta) {
  QJsonObject f = file(ride(10, 0, 20));
  f.insert(QStringLiteral("route_slug"), QStringLiteral("other-route"));
  EXPECT_EQ(refusal(f), QStringLiteral("This file is for other-route, not volcano-circuit."));
  f.insert(QStringLiteral("route_slug"), QStringLiteral(""));
  // The file's origin is kept because it decides how the lead-in is drawn, while the upload entry
  // is overwritten: "cli" in the file still ends as "app".
  f.insert(QStringLiteral("meta"),
           QJsonObject{{QStringLiteral("origin"), QStringLiteral("lap")}, {QStringLiteral("upload"), QStringLiteral("cli")}});
  const RouteProfileUpload u = parseRouteProfileUpload(f, lap20());
  EXPECT_EQ(u.meta.value(QStringLiteral("origin")).toString(), QStringLiteral("lap"));
  EXPECT_EQ(u.meta.value(QStringLiteral("upload")).toString(), QStringLiteral("app"));
}

TEST(RouteProfileUploadTest, StreamsExports) {
  RouteFacts route = lap20();
  route.leadInKm = 1;
  const auto stream = [](const char* type, QJsonArray data) {
    return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("data"), data}};
  };
  // Starts at 40 m, stands still once, runs past lead-in + lap (21 km).
  const QJsonArray list{stream("fixed_altitude", {1, 1, 1, 1, 1}), stream("distance", {40, 40, 10000, 20000, 23000}),
                        stream("altitude", {10, 11, 20, 30, 60})};
  // Metres become km, and a point at km 0 is added with the first altitude. The second point at 40
  // m is dropped. The ride is cut at 21 km, a third of the way from 20 to 23, so its altitude is
  // 30 + 30 / 3 = 40.
  const RouteProfileUpload u = parseRouteProfileUpload(list, route);
  // None of the altitudes is 1, which shows that "altitude" is preferred when "fixed_altitude" is
  // present too, even when the latter comes first.
  const QJsonArray want{QJsonArray{0, 10}, QJsonArray{0.04, 10}, QJsonArray{10, 20}, QJsonArray{20, 30},
                        QJsonArray{21, 40}};
  EXPECT_EQ(u.profile, want);
  EXPECT_EQ(u.meta.value(QStringLiteral("source")).toString(), QStringLiteral("intervals"));
  EXPECT_EQ(u.meta.value(QStringLiteral("origin")).toString(), QStringLiteral("event"));

  // The other accepted shape is one object with the streams as keys; the fixed altitude is used
  // when it is the only one.
  const QJsonObject fixedOnly{{QStringLiteral("distance"), QJsonArray{0, 20000}},
                              {QStringLiteral("fixed_altitude"), QJsonArray{5, 6}}};
  EXPECT_EQ(parseRouteProfileUpload(fixedOnly, route).profile.last().toArray().at(1).toDouble(), 6);
  // Both points lie beyond the 21 km cut, so nothing is left to draw.
  const QJsonObject tooFar{{QStringLiteral("distance"), QJsonArray{30000, 31000}},
                           {QStringLiteral("altitude"), QJsonArray{5, 6}}};
  EXPECT_EQ(refusal(tooFar, route), QStringLiteral("The ride has fewer than 2 points."));
  // Distance without any altitude is not taken for a streams export. Only the first 20 characters
  // are compared, up to the colon.
  EXPECT_EQ(refusal(QJsonObject{{QStringLiteral("distance"), QJsonArray{0, 1}}}, route).left(20),
            QStringLiteral("Not a route profile:"));
}

}  // namespace
}  // namespace qor
