// The live course: elevations from the stage profile, laps, segments, the
// next landmark, its texts and the drawn position of a rider.
#include "app/features/ds_live/models/live_course.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using std::chrono::milliseconds;

// Leaves the lap starts and markers empty, for a test to fill in where it needs them.
StageProfile profile(double totalKm, int laps, QList<ProfilePoint> points) {
  StageProfile p;
  p.totalKm = totalKm;
  p.laps = laps;
  p.points = std::move(points);
  return p;
}

TEST(LiveCourseBuild, SamplesEveryHundredMetresUpToTheLength) {
  // 91.93 m of climbing over 9.193 km is an even 1 %, so the height at any distance is easy to
  // work out: 100 m plus 1 m for every 100 m ridden.
  StageProfile p = profile(9.193, 1, {{0, 100}, {9.193, 191.93}});
  p.lapStartsKm = {0};
  p.markers = {ProfileMarker{
                   .kind = ProfileMarkerKind::sprint, .name = "Lead-in sprint", .atKm = 0.5, .lengthKm = 0.2, .lap = 0},
               ProfileMarker{.kind = ProfileMarkerKind::kom, .name = "Hill", .atKm = 2, .lengthKm = 1, .lap = 1},
               ProfileMarker{.kind = ProfileMarkerKind::finish, .name = "Finish", .atKm = 9.193}};
  const LiveCourse c = LiveCourse::fromProfile(p, "Loop", "Watopia");
  // Samples stand at 0, 100 and so on to 9100 m, which makes 92. The last 93 m get none of their
  // own, so the height at the finish is that of the last sample.
  EXPECT_EQ(c.elevations.size(), 92);
  EXPECT_TRUE(c.hasProfile());
  EXPECT_DOUBLE_EQ(c.elevationAt(9193), c.elevations.last());
  // Half-way between the samples of 101 m and 102 m.
  EXPECT_NEAR(c.elevationAt(150), 101.5, 1e-9);
  EXPECT_NEAR(c.gradientAt(0), 0.5, 1e-9);  // 0.5 m over a window clamped to 50 m, still counted as 100 m
  // Three markers make two segments, because the finish marker is not one.
  ASSERT_EQ(c.segments.size(), 2);
  EXPECT_EQ(c.segments[0].lap, 1);  // a lead-in marker counts as lap 1
  EXPECT_EQ(c.segments[0].seg.kind, LiveSegmentKind::sprint);
  EXPECT_DOUBLE_EQ(c.segments[1].startM, 2000);
  EXPECT_DOUBLE_EQ(c.segments[1].endM, 3000);
  EXPECT_TRUE(c.label().endsWith("1 lap · 9.2 km"));
  EXPECT_EQ(c.label(), "Watopia · Loop · 1 lap · 9.2 km");
  EXPECT_EQ(toString(LiveSegmentKind::kom), "LiveSegmentKind.kom");
}

TEST(LiveCourseBuild, WithoutAProfileEverythingIsFlat) {
  // A single point is not enough for a profile, so its 300 m are ignored and the height is 0
  // everywhere, also before the start and past the end.
  const LiveCourse c = LiveCourse::fromProfile(profile(5, 3, {{0, 300}}), "R", "W");
  EXPECT_FALSE(c.hasProfile());
  for (double m : {-100.0, 0.0, 2500.0, 99999.0}) {
    EXPECT_EQ(c.elevationAt(m), 0);
    EXPECT_EQ(c.gradientAt(m), 0);
  }
  EXPECT_TRUE(c.label().endsWith("3 laps · 5.0 km"));
}

TEST(LiveCourseLaps, LapFromTheLapStarts) {
  // Three laps of 9193 m. A lap start belongs to the lap it opens, and distances outside the
  // course are held to the first or last lap.
  LiveCourse c{.lengthM = 27579, .laps = 3, .lapStartsM = {0, 9193, 18386}};
  EXPECT_EQ(c.lapAt(9192.9), 1);
  EXPECT_EQ(c.lapAt(9193), 2);
  EXPECT_EQ(c.lapAt(40000), 3);
  EXPECT_EQ(c.lapAt(-5), 1);
  // Without lap starts the answer is lap 1, even though the course still says three laps.
  c.lapStartsM.clear();
  EXPECT_EQ(c.lapAt(20000), 1);
}

TEST(LiveCourseLandmarks, InsideAtTheStartPastAtTheEnd) {
  LiveCourse c{.lengthM = 10000};
  c.segments = {{1000, 2000, 1, {LiveSegmentKind::kom, "Hill", 1000, 2000}},
                {5000, 5200, 1, {LiveSegmentKind::sprint, "Line", 5000, 5200}}};
  struct Case {
    double m;
    const char* name;
    double inM;
  };
  // A segment includes its start but not its end. At 1000 m the rider is on the climb, with 1000 m
  // to its top; at 2000 m he has left it, and the sprint is 5000 - 2000 = 3000 m away. Past the
  // finish the distance turns negative and is not held at zero.
  const Case cases[] = {{500, "KOM", 500},      {1000, "KOM top", 1000},    {1999, "KOM top", 1},
                        {2000, "Sprint", 3000}, {5100, "Sprint line", 100}, {5200, "Finish", 4800},
                        {10500, "Finish", -500}};
  for (const Case& k : cases) {
    const LiveLandmark l = c.nextLandmark(k.m);
    EXPECT_EQ(l.name, k.name) << k.m;
    EXPECT_DOUBLE_EQ(l.inM, k.inM) << k.m;
  }
  EXPECT_FALSE(c.segmentAt(2000));
  EXPECT_EQ(c.nextLandmark(500).line(), "KOM in 500 m");
  EXPECT_EQ(LiveCourse{.lengthM = 100}.nextLandmark(0).name, "Finish");
}

TEST(LiveDistanceLabel, MetresInTensKilometresWithOneDecimal) {
  // The unit is chosen before rounding: 996 is below 1000 and stays in metres, although it rounds
  // to 1000 m. Negative distances and NaN read as 0 m.
  const std::pair<double, const char*> cases[] = {{0, "0 m"},         {4, "0 m"},           {-20, "0 m"},
                                                  {5, "10 m"},        {996, "1000 m"},      {1000, "1.0 km"},
                                                  {12345, "12.3 km"}, {std::nan(""), "0 m"}};
  for (const auto& [m, text] : cases) EXPECT_EQ(liveDistanceLabel(m), text) << m;
}

TEST(LiveDotPosition, RunsForwardAtMostFourSecondsAndEasesTheJump) {
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'000'000, Qt::UTC);
  // Two clocks are at work: the run forward is measured from at, the easing of the correction from
  // setAt. The correction is gone after 400 ms, so at 5200 half of that time has passed.
  const LiveDot dot{.baseM = 100, .at = at, .speed = 10, .correctionM = 20, .setAt = milliseconds(5000)};
  EXPECT_DOUBLE_EQ(dot.position(at.addSecs(10), milliseconds(6000)), 140);  // 4 s only, correction gone
  EXPECT_DOUBLE_EQ(dot.position(at, milliseconds(5200)), 105);              // (1 - 0.5)² × 20
  EXPECT_DOUBLE_EQ(dot.position(at, milliseconds(5400)), 100);
  EXPECT_DOUBLE_EQ(dot.position(at.addSecs(-3), milliseconds(9000)), 100);  // no running backwards
  // With the last argument false the dot stays at its base. Otherwise 2 s at 10 m/s and the full
  // correction would put it at 140.
  EXPECT_DOUBLE_EQ(dot.position(at.addSecs(2), milliseconds(5000), false), 100);
}

}  // namespace
}  // namespace qor
