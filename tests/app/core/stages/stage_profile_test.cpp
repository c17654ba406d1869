/*
 * Checks how the facts of a route, with a lap count, become the profile line and markers of a
 * stage. Most tests fill a RouteFacts by hand, pass it to buildStageProfile and compare points,
 * markers, length and finish type; the others cover the helpers that class a route, label a
 * marker, read an altitude off a line or judge a recording. Without a usable recorded ride the
 * line is drawn from the climbs and flagged approximate; with one it follows the ride's points.
 * Distances are km from the start of the stage, so the lead-in comes before the first lap.
 */
#include "app/core/stages/stage_profile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// The from and to values are km as ridden on the first lap, lead-in included; later laps add whole
// lap lengths to them. Without an incline the segment has no gain to draw.
RouteSegment segment(int ord, QString type, double from, double to, std::optional<double> incline = std::nullopt,
                     std::optional<QString> climbType = std::nullopt, QString name = QStringLiteral("Seg")) {
  return RouteSegment{.ord = ord, .fromKm = from, .toKm = to, .name = name, .type = type, .climbType = climbType,
                      .avgIncline = incline};
}

// The course of the built-in demo race: three laps of a 9.2 km loop ending uphill.
RouteFacts demoCourse() {
  RouteFacts r;
  r.distanceKm = 9.193;
  r.elevationM = 109;
  r.leadInKm = 0.502;
  // The stated type wins over one derived from the climbs: the last climb of lap 3 tops out at
  // 20.211 km, almost 8 km before the finish, which by itself would read as flat.
  r.finishType = QStringLiteral("uphill");
  // The first entry spans nearly the whole lap and is neither climb nor sprint, so it gets no
  // marker in the expected list.
  r.segments = {segment(1, QStringLiteral("segment"), 0, 9.081),
                segment(2, QStringLiteral("climb"), 0.941, 1.825, 5.0, std::nullopt, QStringLiteral("Zwift KOM")),
                segment(3, QStringLiteral("sprint"), 6.148, 6.49, std::nullopt, std::nullopt,
                        QStringLiteral("Watopia Sprint"))};
  return r;
}

TEST(StageProfileTest, DemoCourseWorkedExample) {
  const StageProfile p = buildStageProfile(demoCourse(), 3);
  EXPECT_TRUE(p.approximate);
  EXPECT_EQ(p.points.size(), 281);
  // The lead-in is ridden once and the lap three times: 0.502 + 3 × 9.193 = 28.081.
  EXPECT_DOUBLE_EQ(p.totalKm, 28.081);
  EXPECT_EQ(p.lapStartsKm, (QList<double>{0.502, 9.695, 18.888}));
  EXPECT_EQ(p.finishType, QStringLiteral("uphill"));
  struct Want {
    ProfileMarkerKind kind;
    double atKm;
    int lap;
  };
  // Each lap shifts a marker by 9.193 km: the climb at 0.941 comes back at 10.134 and 19.327. The
  // list is ordered by distance and closes with a single finish marker on the last lap.
  const QList<Want> want{{ProfileMarkerKind::kom, 0.941, 1},    {ProfileMarkerKind::sprint, 6.148, 1},
                         {ProfileMarkerKind::kom, 10.134, 2},   {ProfileMarkerKind::sprint, 15.341, 2},
                         {ProfileMarkerKind::kom, 19.327, 3},   {ProfileMarkerKind::sprint, 24.534, 3},
                         {ProfileMarkerKind::finish, 28.081, 3}};
  ASSERT_EQ(p.markers.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.markers[i].kind, want[i].kind);
    EXPECT_DOUBLE_EQ(p.markers[i].atKm, want[i].atKm);
    EXPECT_EQ(p.markers[i].lap, want[i].lap);
    if (want[i].kind != ProfileMarkerKind::finish) {
      // Lengths are end minus start: 1.825 - 0.941 = 0.884 for the climb and 6.49 - 6.148 = 0.342
      // for the sprint. The finish is a point, so its length is not compared.
      EXPECT_DOUBLE_EQ(p.markers[i].lengthKm, want[i].kind == ProfileMarkerKind::kom ? 0.884 : 0.342);
    }
  }
  // The finish marker carries the finish type in the field where a climb carries its category, and
  // the label is built from it.
  EXPECT_EQ(p.markers.last().category, QStringLiteral("uphill"));
  EXPECT_EQ(p.markers.last().label(), QStringLiteral("Finish · uphill"));
  // The climb's top sits near its 44.2 m gain (the line is sampled every 100 m).
  EXPECT_NEAR(p.markers[0].endM, 44.2, 1.0);
  // The km values must rise strictly, since two points at one distance would leave the slope
  // between them undefined.
  for (qsizetype i = 1; i < p.points.size(); ++i) ASSERT_GT(p.points[i].km, p.points[i - 1].km) << i;
}

TEST(StageProfileTest, EdgeRoutes) {
  RouteFacts empty;
  // A lap count of 0 is read as 1, and a route without length still yields one point and a finish
  // marker instead of empty lists.
  const StageProfile zero = buildStageProfile(empty, 0);
  EXPECT_EQ(zero.laps, 1);
  EXPECT_EQ(zero.points, (QList<ProfilePoint>{{0, 0}}));
  EXPECT_EQ(zero.markers.size(), 1);
  EXPECT_EQ(zero.markers[0].atKm, 0);
  EXPECT_EQ(zero.markers[0].lap, 1);

  RouteFacts flat;
  flat.distanceKm = 10;
  const StageProfile level = buildStageProfile(flat, 1);
  EXPECT_EQ(level.maxM(), 0);
  EXPECT_EQ(level.minM(), 0);
  EXPECT_EQ(level.finishType, QStringLiteral("flat"));

  // Climbs of more than 115 % of the route's elevation are shrunk to it.
  RouteFacts steep;
  steep.distanceKm = 10;
  steep.elevationM = 100;
  steep.segments = {segment(1, QStringLiteral("climb"), 2, 4, 10.0)};  // 200 m of gain
  // The limit is 115 m for a 100 m route, so the 200 m climb is scaled down until the line peaks
  // near 100 m.
  EXPECT_NEAR(buildStageProfile(steep, 1).maxM(), 100, 4);
  steep.elevationM = 180;  // 200 m is within 115 %: drawn at full height
  // 180 × 1.15 = 207, which is above 200, so nothing is scaled although the climb gains more than
  // the stated elevation.
  EXPECT_NEAR(buildStageProfile(steep, 1).maxM(), 200, 8);
}

TEST(StageProfileTest, LeadInSegmentsAreMarkedOnceOthersEveryLap) {
  RouteFacts r;
  r.distanceKm = 10;
  r.leadInKm = 2;
  // The sprint ends at 1.5 km, inside the 2 km lead-in, and is passed once. The climb starts in
  // the lead-in but ends at 2.5, beyond it, so it counts as part of the lap and is repeated.
  r.segments = {segment(1, QStringLiteral("sprint"), 0.5, 1.5), segment(2, QStringLiteral("climb"), 1.5, 2.5)};
  const StageProfile p = buildStageProfile(r, 3);
  // One lead-in sprint as lap 0, three climbs and the finish. The third climb is at 1.5 + 2 × 10 =
  // 21.5 km.
  ASSERT_EQ(p.markers.size(), 5);
  EXPECT_EQ(p.markers[0].lap, 0);
  EXPECT_EQ(p.markers[0].kind, ProfileMarkerKind::sprint);
  EXPECT_EQ((QList<int>{p.markers[1].lap, p.markers[2].lap, p.markers[3].lap}), (QList<int>{1, 2, 3}));
  EXPECT_EQ(p.markers[3].atKm, 21.5);
}

TEST(StageProfileTest, FinishTypeFollowsTheLastClimb) {
  struct Case {
    std::optional<double> climbEnd;
    QString want;
  };
  // On a 20 km route a climb ending 1.5 km before the finish makes it uphill, and one ending 2.5
  // km before does not. Without a climb the finish is flat, and the failure text then shows -1.
  for (const Case& c : {Case{18.5, QStringLiteral("uphill")}, Case{17.5, QStringLiteral("flat")},
                        Case{std::nullopt, QStringLiteral("flat")}}) {
    RouteFacts r;
    r.distanceKm = 20;
    if (c.climbEnd) r.segments = {segment(1, QStringLiteral("climb"), *c.climbEnd - 1, *c.climbEnd, 5.0)};
    EXPECT_EQ(buildStageProfile(r, 1).finishType, c.want) << c.climbEnd.value_or(-1);
  }
}

TEST(StageProfileTest, RouteClassAndLabels) {
  struct Case {
    double elevation;
    std::optional<QString> category;
    RouteClass want;
  };
  // The class follows the metres climbed per km over 10 km: 7.9 is flat, 12 and exactly 18 are
  // hilly, 18.1 is mountainous. A category 1 climb makes the route mountainous even at 7.9.
  for (const Case& c : {Case{120, {}, RouteClass::hilly}, Case{180, {}, RouteClass::hilly},
                        Case{181, {}, RouteClass::mountainous}, Case{79, {}, RouteClass::flat},
                        Case{79, QStringLiteral("1"), RouteClass::mountainous}}) {
    RouteFacts r;
    r.distanceKm = 10;
    r.elevationM = c.elevation;
    if (c.category) r.segments = {segment(1, QStringLiteral("climb"), 1, 2, 4.0, c.category)};
    EXPECT_EQ(routeClassOf(r), c.want) << c.elevation;
  }
  EXPECT_EQ(toString(RouteClass::hilly), QStringLiteral("RouteClass.hilly"));
  // A numbered category gets "Cat" before it, HC stands alone, and no category leaves the bare
  // word.
  const auto kom = [](std::optional<QString> cat) {
    return ProfileMarker{.kind = ProfileMarkerKind::kom, .category = cat}.label();
  };
  EXPECT_EQ(kom(std::nullopt), QStringLiteral("KOM"));
  EXPECT_EQ(kom(QStringLiteral("HC")), QStringLiteral("KOM · HC"));
  EXPECT_EQ(kom(QStringLiteral("2")), QStringLiteral("KOM · Cat 2"));
  // A marker is a finish unless told otherwise, and a finish type that the label does not know
  // reads as flat.
  EXPECT_EQ(ProfileMarker{.category = QStringLiteral("rolling")}.label(), QStringLiteral("Finish · flat"));
  EXPECT_EQ((ProfilePoint{1.5, 20}).toString(), QStringLiteral("(1.5, 20)"));
}

TEST(StageProfileTest, AltitudeAt) {
  // Both points lie at km 1, where interpolating would divide by zero; the first altitude is
  // returned.
  const QList<ProfilePoint> twins{{1, 10}, {1, 30}};
  EXPECT_EQ(altitudeAt(twins, 1), 10);
  const QList<ProfilePoint> line{{0, 0}, {2, 20}, {4, 0}};
  // Distances outside the line take the altitude of the nearest end, and an empty list gives 0.
  EXPECT_EQ(altitudeAt(line, -1), 0);
  EXPECT_EQ(altitudeAt(line, 1), 10);
  EXPECT_EQ(altitudeAt(line, 3), 10);
  EXPECT_EQ(altitudeAt(line, 9), 0);
  EXPECT_EQ(altitudeAt({}, 1), 0);
}

// Writes points in the stored shape, one [km, m] pair for each.
QJsonArray rows(const QList<ProfilePoint>& points) {
  QJsonArray a;
  for (const ProfilePoint& p : points) a.append(QJsonArray{p.km, p.m});
  return a;
}

// Stored rides as the route catalogue hands them over: the builder follows
// them in stored order; a ride of fewer than two points is no recording.
TEST(StageProfileTest, RecordedRidesFromFiles) {
  QList<ProfilePoint> forward;
  for (int i = 0; i <= 10; ++i) forward.append({i * 1.0, 100.0 + i});
  QList<ProfilePoint> backward(forward.rbegin(), forward.rend());
  QList<ProfilePoint> shuffled{forward[3], forward[0], forward[7], forward[1], forward[10]};
  QList<ProfilePoint> many;
  for (int i = 0; i <= 400; ++i) many.append({i * 0.025, 50 + std::sin(i / 10.0) * 20});
  struct Case {
    const char* name;
    QList<ProfilePoint> file;
    bool recorded;
    qsizetype points;  // over two laps of a 10 km route
  };
  // Two laps share the point where they meet, so n stored points give 2n - 1: 11 give 21, 5 give 9
  // and 401 give 801, with no thinning of long rides. A single point falls back to the approximate
  // line.
  const QList<Case> cases{{"forward", forward, true, 21},   {"backward", backward, true, 21},
                          {"shuffled", shuffled, true, 9},  {"more than 300", many, true, 801},
                          {"one point", {forward[0]}, false, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFacts r;
    r.distanceKm = 10;
    r.profileSource = QStringLiteral("ride");
    r.profile = rows(c.file);
    EXPECT_EQ(r.hasRecordedProfile(), c.recorded);
    const StageProfile p = buildStageProfile(r, 2);
    EXPECT_EQ(p.approximate, !c.recorded);
    EXPECT_EQ(p.points.size(), c.points);
    EXPECT_EQ(p.totalKm, 20);
  }
}

TEST(StageProfileTest, LapRecordingGetsAFlatLeadInEventRecordingIsCut) {
  RouteFacts r;
  r.distanceKm = 5;
  r.leadInKm = 2.1;
  r.profileSource = QStringLiteral("ride");
  r.profile = rows({{0, 40}, {2.5, 60}, {5, 40}});
  r.profileMeta = {{QStringLiteral("origin"), QStringLiteral("lap")}};
  const StageProfile lap = buildStageProfile(r, 1);
  // A lap recording starts after the lead-in, so every km moves by 2.1 (2.5 becomes 4.6) and a
  // level stretch at the first altitude, 40 m, fills the gap before it.
  EXPECT_EQ(lap.points, (QList<ProfilePoint>{{0, 40}, {2.1, 40}, {4.6, 60}, {7.1, 40}}));

  r.profileMeta = {{QStringLiteral("origin"), QStringLiteral("event")}};
  r.profile = rows({{0, 40}, {6, 100}, {8, 80}});
  const StageProfile event = buildStageProfile(r, 1);
  ASSERT_EQ(event.points.size(), 3);
  // An event recording already contains the lead-in, so it is not moved but cut at 2.1 + 5 = 7.1
  // km. The new end lies 1.1 km past km 6 on a fall of 10 m per km: 100 - 11 = 89.
  EXPECT_DOUBLE_EQ(event.points.last().km, 7.1);
  EXPECT_DOUBLE_EQ(event.points.last().m, 89);  // between 100 m at km 6 and 80 m at km 8
}

TEST(RouteFactsTest, RecordedProfileNeedsTwoGoodPointsAndARideSource) {
  RouteFacts r;
  r.profileSource = QStringLiteral("ride");
  // The second entry has text for its km and the third is no pair, which leaves one good point,
  // too few for a profile.
  r.profile = QJsonArray{QJsonArray{0, 10}, QJsonArray{QStringLiteral("x"), 2}, 7};
  EXPECT_FALSE(r.profilePoints());
  EXPECT_FALSE(r.hasRecordedProfile());
  // A third number in a stored point is ignored, whereas the upload parser refuses such a point.
  r.profile = QJsonArray{QJsonArray{0, 10}, QJsonArray{1, 12, 99}};
  EXPECT_TRUE(r.hasRecordedProfile());
  r.profileSource = QStringLiteral("estimate");
  EXPECT_FALSE(r.hasRecordedProfile());
  // With no origin in the meta, a recording counts as an event recording, lead-in included.
  EXPECT_EQ(r.profileOrigin(), QStringLiteral("event"));
  // 1.5 km at 6 % is 90 m. With the ends swapped the gain is 0, not -90, so a reversed segment
  // cannot lower the line.
  EXPECT_EQ((RouteSegment{.fromKm = 2.0, .toKm = 3.5, .avgIncline = 6.0}).gainM(), 90);
  EXPECT_EQ((RouteSegment{.fromKm = 3.5, .toKm = 2.0, .avgIncline = 6.0}).gainM(), 0);
}

}  // namespace
}  // namespace qor
