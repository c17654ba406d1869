// The route profile: the window it shows around the front, its road, marks
// and flag, the field, and how the team's riders stand above the road.
#include "app/features/ds_live/views/route_profile_painter.h"
#include "app/core/theme/qor_colors.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using std::chrono::milliseconds;

// One fixed instant serves as the view's time, the last frame's time and the time of each dot, so
// no time has passed unless a test moves in.now.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
const QSizeF kSize(800, 240);

// An empty elevation list stands for a course without a profile; the first test relies on that
// default.
std::shared_ptr<const LiveCourse> course(double lengthM, QList<double> elevations = {}) {
  auto c = std::make_shared<LiveCourse>();
  c->lengthM = lengthM;
  c->elevations = std::move(elevations);
  return c;
}

LiveRiderState rider(QString rk, int slot, QString groupId = "PELOTON") {
  LiveRiderState s;
  s.rider.rk = rk;
  s.rider.name = rk;
  s.rider.slot = slot;
  s.groupId = groupId;
  return s;
}

RouteProfileInputs inputs(std::shared_ptr<const LiveCourse> c, double leadM, QList<LiveRiderState> riders = {}) {
  RouteProfileInputs in;
  in.course = std::move(c);
  auto s = std::make_shared<LiveSnapshot>();
  s->seq = 5;
  s->leadM = leadM;
  s->riders = std::move(riders);
  in.snapshot = s;
  in.now = kNow;
  in.lastFrameAt = kNow;
  in.viewSpanM = 2000;
  in.lookAheadM = 520;
  in.radius = 10;
  in.animate = false;
  return in;
}

// Puts a rider m metres along the course at kNow. The speed counts only once a test turns on
// animate and moves in.now past kNow.
void place(RouteProfileInputs& in, const QString& rk, double m, double speed = 10) {
  in.dots.insert(rk, LiveDot{.baseM = m, .at = kNow, .speed = speed});
}

TEST(RouteProfile, ACourseWithoutAProfileIsAFlatRoadLowInTheChart) {
  const RouteProfileScene scene = RouteProfileScene::build(inputs(course(20000), 5000), kSize);
  ASSERT_EQ(scene.profile.size(), 161);
  EXPECT_DOUBLE_EQ(scene.chartTop, 18);
  EXPECT_DOUBLE_EQ(scene.chartBottom, kSize.height() - 18);
  // With the chart from 18 to 222 this is 222 - 4/28 * 204, about 192.86 px.
  const double flat = scene.chartBottom - 4.0 / 28 * (scene.chartBottom - scene.chartTop);
  for (const QPointF& pt : scene.profile) EXPECT_DOUBLE_EQ(pt.y(), flat);
  // The end is the lead plus the look-ahead, 5000 + 520. The finish at 20,000 m lies beyond it, so
  // finishX below stays empty.
  EXPECT_DOUBLE_EQ(scene.end, 5520);
  EXPECT_DOUBLE_EQ(scene.start, 5520 - 2520);
  EXPECT_DOUBLE_EQ(scene.profile.first().x(), 0);
  EXPECT_DOUBLE_EQ(scene.profile.last().x(), kSize.width());
  EXPECT_FALSE(scene.finishX);

  RouteProfileInputs strip = inputs(course(20000), 5000);
  strip.strip = true;
  EXPECT_DOUBLE_EQ(RouteProfileScene::build(strip, kSize).chartTop, 54);
}

TEST(RouteProfile, NearTheFinishTheWindowStopsPastTheLineAndTheRoadStaysLevel) {
  QList<double> rising;
  // 101 values make 100 intervals, both ends of the course included.
  for (int i = 0; i <= 100; ++i) rising << 100 + i;  // 10 km, one metre up every 100 m
  const RouteProfileScene scene = RouteProfileScene::build(inputs(course(10000, rising), 9900), kSize);
  // 9900 + 520 would be 10,420 m; the limit past the finish cuts it to 10,120.
  EXPECT_DOUBLE_EQ(scene.end, 10120) << "at most 120 m past the course end";
  ASSERT_TRUE(scene.finishX);
  EXPECT_DOUBLE_EQ(*scene.finishX, scene.xOf(10000, kSize.width()));
  const double finishY = scene.profile.last().y();
  for (const QPointF& pt : scene.profile)
    if (pt.x() >= *scene.finishX) {
      EXPECT_DOUBLE_EQ(pt.y(), finishY);
    }
  // y grows downwards, so the smaller y is the higher road.
  EXPECT_LT(finishY, scene.profile.first().y()) << "the road climbs towards the line";
}

TEST(RouteProfile, DistanceMarksEveryFiveHundredMetresUpToAThreeKilometreWindow) {
  // With the look-ahead of 520 m these spans give windows of exactly 3,000 m and 3,001 m, one on
  // each side of the change of step.
  const struct {
    double viewSpanM;
    double step;
  } cases[] = {{2480, 500}, {2481, 1000}};
  for (const auto& c : cases) {
    RouteProfileInputs in = inputs(course(50000), 20000);
    in.viewSpanM = c.viewSpanM;
    const RouteProfileScene scene = RouteProfileScene::build(in, kSize);
    // Stops the test here when there are too few marks, before marks[1] is read.
    ASSERT_GE(scene.marks.size(), 2) << c.viewSpanM;
    EXPECT_DOUBLE_EQ(scene.marks[1].m - scene.marks[0].m, c.step) << c.viewSpanM;
    for (const auto& m : scene.marks) EXPECT_EQ(std::fmod(m.m, c.step), 0);
  }
  RouteProfileInputs in = inputs(course(50000), 20000);
  // 20.5 km would lie at (20,500 - 17,520) / 3,000 * 800, about 795 px, only some 5 px from the
  // edge.
  in.viewSpanM = 2480;  // 17,520…20,520 m
  const RouteProfileScene scene = RouteProfileScene::build(in, kSize);
  EXPECT_EQ(scene.marks.first().label, "18.0 km");
  EXPECT_EQ(scene.marks.last().label, "20.0 km") << "20.5 km would cross the right edge and is left out";
}

TEST(RouteProfile, RidersAtOnePlaceStackInStepsOfAtMostThree) {
  RouteProfileInputs in = inputs(course(20000), 5000);
  QList<LiveRiderState> riders;
  for (int i = 1; i <= 5; ++i) riders << rider(QString::number(i), i);
  // The changed snapshot is a copy that then replaces the one in the inputs.
  auto s = std::make_shared<LiveSnapshot>(*in.snapshot);
  s->riders = riders;
  in.snapshot = s;
  for (int i = 1; i <= 5; ++i) place(in, QString::number(i), 5000);
  const RouteProfileScene scene = RouteProfileScene::build(in, kSize);
  ASSERT_EQ(scene.riders.size(), 5);
  QList<double> lifts;
  for (const auto& r : scene.riders) lifts << r.lift;
  EXPECT_EQ(lifts, QList<double>({0, 1, 2, 3, 4}));
  // A step is a rider's diameter plus 2 px, 22 px at radius 10. The lift itself counts on to 4,
  // but the drawn height stops at three steps, 66 px above the first rider.
  const double step = 2 * 10 + 2;
  EXPECT_DOUBLE_EQ(scene.riders[0].centre.y(), scene.riders[0].ground.y() - 13);
  EXPECT_DOUBLE_EQ(scene.riders[2].centre.y(), scene.riders[0].centre.y() - 2 * step);
  EXPECT_DOUBLE_EQ(scene.riders[4].centre.y(), scene.riders[3].centre.y()) << "no higher than the fourth";

  // 1.4 r apart a full step, 2.3 r apart none.
  RouteProfileInputs apart = in;
  apart.dots.clear();
  // Metres per pixel, 3.15 here: 14 px is 1.4 radii, or 44.1 m, and 23 px is 2.3 radii. The third
  // rider is measured from the second, not from the first.
  const double perPx = (apart.viewSpanM + apart.lookAheadM) / kSize.width();
  place(apart, "1", 5000);
  place(apart, "2", 5000 - 14 * perPx);
  place(apart, "3", 5000 - 14 * perPx - 23 * perPx);
  // Far behind the others, so that these two have no part in the stack under test.
  place(apart, "4", -100000);
  place(apart, "5", -100001);
  const RouteProfileScene spread = RouteProfileScene::build(apart, kSize);
  EXPECT_NEAR(spread.riders[1].lift, 1, 1e-6);
  EXPECT_NEAR(spread.riders[2].lift, 0, 1e-6);
}

TEST(RouteProfile, WithoutMotionNothingExtrapolatesAndAttackHalosStandStill) {
  RouteProfileInputs in = inputs(course(20000), 5000, {rider("a", 1)});
  auto s = std::make_shared<LiveSnapshot>(*in.snapshot);
  s->riders[0].attackSince = kNow;
  in.snapshot = s;
  // Two seconds after the dot was placed: at 10 m/s that is 20 m, which shows only when animate is
  // on.
  in.now = kNow.addSecs(2);
  in.lastFrameAt = kNow;
  in.clock = milliseconds(1250);
  in.others = {4000, 1000, 2000, 2500};
  place(in, "a", 5000);
  const RouteProfileScene still = RouteProfileScene::build(in, kSize);
  EXPECT_DOUBLE_EQ(still.riders[0].position, 5000);
  // An optional without a value would not equal 0.0, so this also checks that the halo is there,
  // at rest.
  EXPECT_EQ(still.riders[0].pulse, 0.0);
  EXPECT_DOUBLE_EQ(still.field[0].x(), still.xOf(4000, kSize.width()));
  EXPECT_EQ(still.behind, 3) << "behind the 2,480 m window start: counted, never drawn";
  EXPECT_EQ(still.field.size(), 1);

  in.animate = true;
  const RouteProfileScene moving = RouteProfileScene::build(in, kSize);
  EXPECT_DOUBLE_EQ(moving.riders[0].position, 5020);
  // The window moves on by the same 20 m, so the distance must be turned into x by the moved
  // scene's own xOf.
  EXPECT_DOUBLE_EQ(moving.field[0].x(), moving.xOf(4020, kSize.width()));
  EXPECT_NEAR(*moving.riders[0].pulse, 1.0, 1e-9) << "a quarter into the one-second beat";
  EXPECT_DOUBLE_EQ(moving.end, 5540);
}

TEST(RouteProfile, FocusDimsEveryOtherRiderAndRingsTellTheRidersState) {
  RouteProfileInputs in =
      inputs(course(20000), 5000, {rider("a", 1, "FRONT"), rider("b", 2, "DROPPED1"), rider("c", 3, "PELOTON")});
  place(in, "a", 5000);
  place(in, "b", 4000);
  place(in, "c", 4500);
  in.selectedRk = "c";
  in.focus = true;
  const RouteProfileScene scene = RouteProfileScene::build(in, kSize);
  // The scene lists riders from the front of the race backwards: a at 5,000 m, c at 4,500, b at
  // 4,000. Index 1 is therefore the selected c, not b.
  ASSERT_EQ(scene.riders.size(), 3);
  EXPECT_EQ(scene.riders[0].rk, "a");
  EXPECT_TRUE(scene.riders[0].dimmed);
  EXPECT_FALSE(scene.riders[1].dimmed);
  EXPECT_TRUE(scene.riders[1].focus);
  // Selection decides the ring before the group does: c rides in PELOTON but gets the accent
  // colour.
  EXPECT_EQ(scene.riders[1].ring, QorColors::accent());
  EXPECT_EQ(scene.riders[0].ring, QorColors::primary());
  EXPECT_EQ(scene.riders[2].ring, QorColors::error());

  in.focus = false;
  // With c still selected, this shows that selection alone dims nobody. The range is a member of
  // the temporary scene, which keeps that scene alive through the loop.
  for (const auto& r : RouteProfileScene::build(in, kSize).riders) EXPECT_FALSE(r.dimmed);

  LiveRiderState attacker = rider("d", 4, "PELOTON");
  // The same rider goes through three cases: plain, attacking, then attacking and selected, where
  // selection wins. The ring function gets no current time, so a set attackSince is enough to
  // count as an attack.
  EXPECT_EQ(routeProfileRing(attacker, false), QorColors::textPrimary());
  attacker.attackSince = kNow;
  EXPECT_EQ(routeProfileRing(attacker, false), QorColors::primary());
  EXPECT_EQ(routeProfileRing(attacker, true), QorColors::accent());
}

}  // namespace
}  // namespace qor
