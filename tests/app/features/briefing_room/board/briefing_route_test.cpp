/*
 * Checks how a stage profile becomes the route drawing of the briefing board: a thinned height
 * line, labelled key points, lap lines and rows for the labels. Small builders make a profile with
 * known distances and altitudes, WhiteboardRoute::fromProfile turns it into a route, and the tests
 * compare the result with numbers worked out by hand. Both x and y are shares of the drawing, and
 * y grows downwards, so the lowest ground sits at 0.96 and a full-height top at 0.4264. The label
 * layout is also tested by itself, and the last test starts from recorded route facts and goes
 * through buildStageProfile first.
 */
#include "app/features/briefing_room/briefing_route.h"

#include "app/core/stages/stage_profile.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The key point made from a marker sits at its end, atKm + lengthKm, so a climb from 10 km over
// 2.4 km is expected at 12.4. Lap 0 stands for the lead-in before the first lap. Without a
// category the field stays unset, which for a finish lets the profile's own finish type through.
ProfileMarker marker(ProfileMarkerKind kind, double atKm, double lengthKm, int lap = 1,
                     std::optional<QString> category = std::nullopt) {
  ProfileMarker m;
  m.kind = kind;
  m.atKm = atKm;
  m.lengthKm = lengthKm;
  m.lap = lap;
  m.category = std::move(category);
  return m;
}

// A profile of `n` points evenly over `km`, altitudes from `altitude(i)`.
template <typename F>
StageProfile evenProfile(int n, double km, F altitude) {
  StageProfile p;
  p.totalKm = km;
  for (int i = 0; i < n; ++i) {
    // A single point has no spacing to divide by, so it is placed at 0 km.
    const double d = n > 1 ? km * i / (n - 1) : 0;
    p.points.append({d, altitude(i)});
  }
  return p;
}

// Writes each point as tag@row in list order, such as "K1@0 S2@1", so one comparison covers both
// the sorting and the rows.
QString tags(const QList<BoardKeyPoint>& points) {
  QStringList out;
  for (const BoardKeyPoint& k : points) out.append(k.tag + QStringLiteral("@") + QString::number(k.row));
  return out.join(u' ');
}

TEST(WhiteboardRoute, ProfileLineKeepsAtMostItsPointsAndEveryBucketsTop) {
  struct Case {
    int points;
    qsizetype expected;
  };
  // 160 is the limit and 161 the first count that has to be thinned. The two ends are kept, and
  // the 158 buckets between them give one point each: at 161 points the spacing is 0.25 km and a
  // bucket is about 0.253 km wide, so none stays empty.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{160, 160}, Case{161, 160}, Case{5000, 160}}) {
    SCOPED_TRACE(c.points);
    // A saw-tooth, so every bucket has a clear top somewhere inside it.
    const StageProfile p = evenProfile(c.points, 40, [](int i) { return 100.0 + (i * 37 % 101); });
    const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
    EXPECT_EQ(r.points.size(), c.expected);
    if (c.points > 1) {
      EXPECT_DOUBLE_EQ(r.points.first().x(), 0);
      EXPECT_DOUBLE_EQ(r.points.last().x(), 1);
    }
    if (c.points <= 160) {
      // Up to the limit nothing is thinned, so each point keeps its own distance.
      for (int i = 0; i < c.points; ++i) EXPECT_DOUBLE_EQ(r.points[i].x(), p.points[i].km / 40);
    }
  }
  {  // one spike among 2000 points is kept, and the line stays in route order
    StageProfile p = evenProfile(2000, 80, [](int i) { return i == 1234 ? 900.0 : 100.0 + (i % 7); });
    // Points 1234 and 1235 lie at about 49.39 and 49.43 km, inside the same bucket of roughly
    // 0.506 km, so just one of them can survive.
    p.points[1235].m = 900;  // a tie: the earlier point of the two is the one kept
    const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
    const double spikeX = p.points[1234].km / 80;
    const auto top = std::min_element(r.points.begin(), r.points.end(),
                                      [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_DOUBLE_EQ(top->x(), spikeX);
    // The spike is drawn at 0.4264 and the ground, at most 6 m above the lowest point, stays near
    // 0.96. Counting the points above the middle therefore shows that the tied neighbour was
    // dropped.
    EXPECT_EQ(std::count_if(r.points.begin(), r.points.end(), [](const QPointF& q) { return q.y() < 0.5; }), 1);
    EXPECT_TRUE(std::is_sorted(r.points.begin(), r.points.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
  }
  {  // empty buckets are skipped: every inner point lies in the first bucket (0, 10/158]
    StageProfile p;
    p.totalKm = 10;
    // The inner points end at 0.0198 km while a bucket is about 0.063 km wide. That leaves the
    // start, the 80 m top at index 7 and the end: three points.
    for (int i = 0; i < 200; ++i) p.points.append({i < 199 ? 0.0001 * i : 10.0, i == 7 ? 80.0 : 50.0});
    const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
    ASSERT_EQ(r.points.size(), 3);
    EXPECT_DOUBLE_EQ(r.points[1].x(), p.points[7].km / 10);
  }
}

TEST(WhiteboardRoute, HeightsSitInTheBandAndFlatRoutesStayLow) {
  {  // 20 m of difference: a band of 20/120 of the drawing share, from 0.96 up
    const WhiteboardRoute r = WhiteboardRoute::fromProfile(evenProfile(50, 20, [](int i) { return 10.0 + i % 21; }));
    // Both bounds start at the opposite end of the 0 to 1 range, so the first point replaces them.
    double lo = 1, hi = 0;
    for (const QPointF& q : r.points) {
      lo = std::min(lo, q.y());
      hi = std::max(hi, q.y());
    }
    EXPECT_DOUBLE_EQ(hi, 0.96);
    // This comes to about 0.089. Dividing by the route's own 20 m instead of 120 m would stretch
    // small bumps over the full 0.5336.
    EXPECT_NEAR(hi - lo, 20.0 / 120 * 0.58 * 0.92, 1e-12);
    EXPECT_LT(hi - lo, 0.1);
  }
  {  // a climb of 600 m reaches 0.4264 at its top, whatever its height
    const WhiteboardRoute r =
        WhiteboardRoute::fromProfile(evenProfile(3, 20, [](int i) { return i == 1 ? 700.0 : 100.0; }));
    EXPECT_NEAR(r.points[1].y(), 1 - 0.58 * 0.92 - 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(r.points[0].y(), 0.96);
  }
  {  // a total of 0 km divides by 1 km: x is the distance in km, clamped
    StageProfile p;
    p.points = {{0, 0}, {0.25, 0}, {3, 0}};
    const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
    ASSERT_EQ(r.points.size(), 3);
    EXPECT_DOUBLE_EQ(r.points[1].x(), 0.25);
    EXPECT_DOUBLE_EQ(r.points[2].x(), 1);
    EXPECT_EQ(r.keyPoints.size(), 1);  // only the finish, at x 1
    EXPECT_DOUBLE_EQ(r.keyPoints[0].x, 1);
  }
}

TEST(WhiteboardRoute, KeyPointsFromTheMarkers) {
  // Two laps of 20 km after a 2 km lead-in; markers listed out of order.
  StageProfile p = evenProfile(43, 42, [](int i) { return 100.0 + 10 * i; });  // 10 m per km
  p.laps = 2;
  // The first lap start, at the end of the lead-in, gets no line. Only the second does, at 22/42
  // of the width.
  p.lapStartsKm = {2, 22};
  p.finishType = QStringLiteral("uphill");
  p.approximate = true;
  // Numbers follow the route and not this list: the climb ending at 12.4 km becomes KOM 1 although
  // the one ending at 33 km is listed first. Sprints and climbs are counted separately.
  p.markers = {
      marker(ProfileMarkerKind::kom, 30, 3, 2, QStringLiteral("HC")),
      marker(ProfileMarkerKind::sprint, 1, 0.5, 0),
      marker(ProfileMarkerKind::kom, 10, 2.4, 1, QStringLiteral("2")),
      marker(ProfileMarkerKind::finish, 42, 0, 2),  // no category: the profile's finish type
      marker(ProfileMarkerKind::sprint, 12, 0.4, 1),  // ends at 12.4 like the first climb: kept after it
  };
  const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
  // The loop below indexes five entries, so a wrong count has to end the test here.
  ASSERT_EQ(r.keyPoints.size(), 5);
  struct Want {
    const char* id;
    BoardPointKind kind;
    const char* label;
    const char* tag;
    double km;
    int lap;
    std::optional<QString> category;
    const char* detail;
  };
  const Want want[] = {
      {"sprint-1", BoardPointKind::sprint, "Sprint 1", "S1", 1.5, 0, std::nullopt, "Sprint 1 · km 1.5"},
      {"kom-1", BoardPointKind::kom, "KOM 1", "K1", 12.4, 1, QStringLiteral("2"), "KOM 1 · Cat 2 · km 12.4"},
      {"sprint-2", BoardPointKind::sprint, "Sprint 2", "S2", 12.4, 1, std::nullopt, "Sprint 2 · km 12.4"},
      {"kom-2", BoardPointKind::kom, "KOM 2", "K2", 33, 2, QStringLiteral("HC"), "KOM 2 · HC · km 33.0"},
      {"finish", BoardPointKind::finish, "Finish", "F", 42, 2, QStringLiteral("uphill"), "Finish · uphill · km 42.0"},
  };
  for (int i = 0; i < 5; ++i) {
    const BoardKeyPoint& k = r.keyPoints[i];
    SCOPED_TRACE(want[i].id);
    EXPECT_EQ(k.id, QLatin1String(want[i].id));
    EXPECT_EQ(k.kind, want[i].kind);
    EXPECT_EQ(k.label, QLatin1String(want[i].label));
    EXPECT_EQ(k.tag, QLatin1String(want[i].tag));
    EXPECT_NEAR(k.km, want[i].km, 1e-9);
    EXPECT_EQ(k.lap, want[i].lap);
    EXPECT_EQ(k.category, want[i].category);
    // The middle dot takes two bytes in UTF-8, so this text can't be read as Latin-1 like the
    // plain ones above.
    EXPECT_EQ(k.detail(), QString::fromUtf8(want[i].detail));
    EXPECT_NEAR(k.x, want[i].km / 42, 1e-12);
    // the profile's height at the point, between two profile points
    EXPECT_NEAR(k.y, 1 - (10 * want[i].km / 420) * 0.58 * 0.92 - 0.04, 1e-9);
  }
  // sprint 2 sits on the same x as KOM 1: it is staggered into the next row
  EXPECT_EQ(tags(r.keyPoints), QStringLiteral("S1@0 K1@0 S2@1 K2@0 F@0"));
  ASSERT_EQ(r.lapLines.size(), 1);
  EXPECT_NEAR(r.lapLines[0], 22.0 / 42, 1e-12);
  EXPECT_EQ(r.laps, 2);
  EXPECT_TRUE(r.approximate);
  EXPECT_DOUBLE_EQ(r.totalKm, 42);
  // The lookup goes by id and its result tests false for an unknown one, so callers have to check
  // it before using it.
  EXPECT_EQ(r.point(QStringLiteral("kom-2"))->label, QStringLiteral("KOM 2"));
  EXPECT_FALSE(r.point(QStringLiteral("kom-3")));
}

TEST(WhiteboardRoute, FinishWithoutAMarkerAndTheEmptyRoute) {
  // The 150 m of difference is more than 120 m, so the last point reaches the full height of the
  // band.
  StageProfile p = evenProfile(11, 30, [](int i) { return i == 10 ? 250.0 : 100.0; });
  p.laps = 3;
  p.finishType = QStringLiteral("flat");
  p.markers = {marker(ProfileMarkerKind::kom, 5, 1, 1, QStringLiteral("4"))};
  const WhiteboardRoute r = WhiteboardRoute::fromProfile(p);
  ASSERT_EQ(r.keyPoints.size(), 2);
  const BoardKeyPoint& f = r.keyPoints.last();
  EXPECT_EQ(f.id, QStringLiteral("finish"));
  EXPECT_DOUBLE_EQ(f.x, 1);
  // With no finish marker to give a lap, the finish takes the profile's lap count.
  EXPECT_EQ(f.lap, 3);
  EXPECT_DOUBLE_EQ(f.km, 30);
  EXPECT_NEAR(f.y, 0.96 - 0.58 * 0.92, 1e-12);  // the top of the profile at its end
  EXPECT_EQ(f.detail(), QStringLiteral("Finish · flat · km 30.0"));

  const WhiteboardRoute& none = WhiteboardRoute::empty();
  EXPECT_TRUE(none.points.isEmpty());
  EXPECT_TRUE(none.keyPoints.isEmpty());
  EXPECT_TRUE(none.lapLines.isEmpty());
  EXPECT_EQ(none.totalKm, 0);
  EXPECT_EQ(none.laps, 1);
  EXPECT_FALSE(none.approximate);
  EXPECT_EQ(toString(BoardPointKind::kom), QStringLiteral("BoardPointKind.kom"));
  EXPECT_EQ(toString(BoardPointKind::finish), QStringLiteral("BoardPointKind.finish"));
}

TEST(WhiteboardRoute, LabelRowsStaggerNeighboursWithoutOverlap) {
  const auto points = [](std::initializer_list<double> xs) {
    QList<BoardKeyPoint> out;
    int n = 0;
    for (const double x : xs) {
      BoardKeyPoint k;
      k.tag = QStringLiteral("P") + QString::number(++n);
      k.x = x;
      k.row = 2;  // rows are given anew
      out.append(k);
    }
    return out;
  };
  struct Case {
    const char* name;
    QList<BoardKeyPoint> points;
    double gap;
    const char* rows;
  };
  // Each label takes the first row whose last label is at least a gap away, and row 0 if none is
  // free. With four points, P4 at 0.16 is only 0.06 from P1 and still lands in row 0. With the
  // wider gap, 0.36 fits row 0 again (0.26 from 0.1), and 0.46 goes to row 1 (0.26 from 0.2). In
  // the case of exactly one gap, 0.24 - 0.17 falls a hair short of 0.07 in doubles, so the
  // comparison needs some tolerance.
  const Case cases[] = {
      {"two 2 % apart", points({0.40, 0.42}), 0.07, "P1@0 P2@1"},
      {"four 2 % apart", points({0.10, 0.12, 0.14, 0.16}), 0.07, "P1@0 P2@1 P3@2 P4@0"},
      {"exactly a gap apart share a row", points({0.10, 0.17, 0.24}), 0.07, "P1@0 P2@0 P3@0"},
      {"sorted by x first", points({0.9, 0.1, 0.5}), 0.07, "P2@0 P3@0 P1@0"},
      {"a wider gap", points({0.1, 0.2, 0.3, 0.36, 0.46}), 0.25, "P1@0 P2@1 P3@2 P4@0 P5@1"},
      {"none", points({}), 0.07, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<BoardKeyPoint> laid = layoutLabelRows(c.points, c.gap);
    EXPECT_EQ(tags(laid), QLatin1String(c.rows));
    // no two labels of one row closer than the gap, unless every row was taken
    for (qsizetype i = 0; i < laid.size(); ++i)
      for (qsizetype j = i + 1; j < laid.size(); ++j)
        if (laid[i].row == laid[j].row && laid[i].row != 0) {
          // Row 0 is left out because it also takes the labels that fit nowhere. The list is
          // sorted by x, so the difference is not negative.
          EXPECT_GE(laid[j].x - laid[i].x, c.gap - 1e-9);
        }
  }
}

TEST(WhiteboardRoute, ARecordedRouteOverTwoLaps) {
  // A 14.2 km lap after a 1.1 km lead-in, with a sprint and a climb on every lap.
  RouteFacts facts;
  facts.distanceKm = 14.2;
  facts.leadInKm = 1.1;
  facts.profileSource = QStringLiteral("ride");
  QJsonArray rows;
  // The recorded profile covers the lead-in and one lap, 1.1 + 14.2 = 15.3 km. The second lap has
  // to be built from it.
  for (int i = 0; i < 300; ++i) rows.append(QJsonArray{15.3 * i / 299, 40 + 60 * std::sin(i / 23.0)});
  facts.profile = rows;
  facts.segments = {RouteSegment{.ord = 1, .fromKm = 3, .toKm = 3.4, .name = QStringLiteral("Banner"),
                                 .type = QStringLiteral("sprint")},
                    RouteSegment{.ord = 2, .fromKm = 7, .toKm = 9, .name = QStringLiteral("Hill"),
                                 .type = QStringLiteral("climb"), .climbType = QStringLiteral("2")}};
  // The second lap repeats the segments one lap length later, without the lead-in: the sprint end
  // at 3.4 km returns at 17.6 and the climb top at 9 km at 23.2. The total is 1.1 + 2 * 14.2 =
  // 29.5 km.
  const StageProfile profile = buildStageProfile(facts, 2);
  const WhiteboardRoute r = WhiteboardRoute::fromProfile(profile);
  EXPECT_EQ(r.points.size(), WhiteboardRoute::kMaxLinePoints);
  QStringList details;
  for (const BoardKeyPoint& k : r.keyPoints) details.append(k.id + u'=' + k.detail() + u'@' + QString::number(k.row));
  // The closest neighbours are 5.6 km apart, about 0.19 of the width, so all labels stay in row 0.
  EXPECT_EQ(details, (QStringList{"sprint-1=Sprint 1 · km 3.4@0", "kom-1=KOM 1 · Cat 2 · km 9.0@0",
                                  "sprint-2=Sprint 2 · km 17.6@0", "kom-2=KOM 2 · Cat 2 · km 23.2@0",
                                  "finish=Finish · flat · km 29.5@0"}));
  EXPECT_EQ(r.keyPoints[2].lap, 2);
  EXPECT_EQ(r.keyPoints.last().lap, 2);
  EXPECT_DOUBLE_EQ(r.keyPoints.last().x, 1);
  ASSERT_EQ(r.lapLines.size(), 1);
  // The second lap begins at 15.3 km, where the recorded profile ends.
  EXPECT_NEAR(r.lapLines[0], 15.3 / 29.5, 1e-9);
  EXPECT_EQ(r.laps, 2);
  EXPECT_FALSE(r.approximate);
  for (const QPointF& q : r.points) {
    EXPECT_GE(q.y(), 0.96 - 0.58 * 0.92 - 1e-9);
    EXPECT_LE(q.y(), 0.96 + 1e-9);
  }
}

}  // namespace
}  // namespace qor
