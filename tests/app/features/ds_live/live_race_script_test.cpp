// Four minutes of a scripted race through the engine, a frame every 2 s: an
// attack that opens a gap and is caught before the KOM, a rider whose data
// stops, a rider dropped from the bunch. The alerts come at the seconds the
// rules give, and the groups and gaps follow the road.
#include "app/features/ds_live/logic/live_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1767000000000, Qt::UTC);

LiveRosterRider rider(const QString& rk, const QString& name, std::optional<RaceRole> role) {
  return LiveRosterRider{.rk = rk, .name = name, .role = role};
}

// The bunch rides at 10 m/s from 1,000 m; Cam rides off its front at 20 s,
// 3 m/s faster for 40 s, then 3 m/s slower until the bunch has him back.
double camAhead(int t) {
  if (t <= 20) return 0;
  if (t <= 60) return 3.0 * (t - 20);
  if (t <= 98) return 120 - 3.0 * (t - 60);
  return 6;
}

double camKph(int t) {
  if (t <= 20) return 36;
  if (t <= 60) return 46.8;
  if (t <= 98) return 25.2;
  return 36;
}

LiveFrame frameAt(int t) {
  const double base = 1000 + 10.0 * t;
  LiveFrame f{.seq = t / 2 + 1, .at = t0.addSecs(t)};
  const double camWkg = t == 20 ? 6.5 : (t > 20 && t <= 60 ? 5.0 : 3.5);
  f.riders << LiveRiderSample{.rk = "cam", .d = base + camAhead(t), .kph = camKph(t), .wkg = camWkg};
  f.riders << LiveRiderSample{.rk = "lea", .d = base - 2, .kph = 36.0, .wkg = 3.5};
  if (t < 140) f.riders << LiveRiderSample{.rk = "rui", .d = base - 4, .kph = 36.0, .wkg = 3.5};
  // Sam rides at the back and loses 2 m/s from 160 s on.
  const double samBack = t <= 160 ? 0 : 2.0 * (t - 160);
  f.riders << LiveRiderSample{.rk = "sam", .d = base - 30 - samBack, .kph = t <= 160 ? 36.0 : 28.8, .wkg = 2.8};
  for (int i = 0; i < 20; ++i) f.fieldM << base - 8 - i;
  return f;
}

TEST(LiveRaceScript, GroupsGapsAndAlertsAtTheirSeconds) {
  LiveCourse course{.world = "Watopia", .route = "Hilly Route", .lengthM = 40000};
  course.segments = {{2500, 3500, 1, {LiveSegmentKind::kom, "Forest KOM", 2500, 3500}}};
  LiveRoster roster;
  roster.riders = {rider("cam", "Cam Cole", RaceRole::climber), rider("lea", "Lea Lang", RaceRole::leader),
                   rider("rui", "Rui Roca", RaceRole::roadCaptain), rider("sam", "Sam Sole", std::nullopt)};
  LiveEngine engine(course, roster);

  QMap<int, std::shared_ptr<const LiveSnapshot>> at;
  for (int t = 0; t <= 240; t += 2) at.insert(t, engine.ingest(frameAt(t)));
  const LiveSnapshot& end = *at.value(240);

  // Every alert of the race, oldest first, with the second it was raised.
  struct Raised {
    int second;
    LiveAlertKind kind;
    const char* text;
    const char* detail;
  };
  const Raised expected[] = {
      {20, LiveAlertKind::attack, "Cam attacks", "6.5 W/kg · 30 s 3.5"},
      {28, LiveAlertKind::gapOpening, "Gap opening: Cam +0:03", "Front of 1 · peloton of 23"},
      {86, LiveAlertKind::landmark, "KOM in 600 m", "Forest KOM · lap 1 · 1.0 km"},
      {98, LiveAlertKind::merged, "The front group is caught", ""},
      {144, LiveAlertKind::stale, "No live data from Rui", "Last reading 6 s ago — check the broadcaster or the radio"},
      {170, LiveAlertKind::dropped, "Sam dropped from the peloton", "+0:06 off · 2.8 W/kg"},
      {204, LiveAlertKind::stale, "No live data from Rui",
       "Last reading 66 s ago — check the broadcaster or the radio"},
  };
  ASSERT_EQ(end.alerts.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const LiveAlert& a = end.alerts[end.alerts.size() - 1 - i];
    const Raised& e = expected[i];
    EXPECT_EQ(t0.secsTo(a.at), e.second) << e.text;
    EXPECT_EQ(a.kind, e.kind) << e.text;
    EXPECT_EQ(a.text, e.text);
    EXPECT_EQ(a.detail.value_or(QString()), e.detail);
    EXPECT_EQ(a.id, QStringLiteral("a%1").arg(i + 1));
  }
  auto alert = [&](int i) { return end.alerts[end.alerts.size() - i]; };  // 1-based, oldest first

  // The suggestions: follow the leader, the captain sits in, the climbers get ready.
  EXPECT_EQ(alert(1).suggestion->label(), "LEA — FOLLOW");
  EXPECT_EQ(alert(2).suggestion->call, "sit_in");
  EXPECT_EQ(alert(2).suggestion->rk, "rui");
  EXPECT_EQ(alert(3).suggestion->role, "climber");
  EXPECT_EQ(alert(6).suggestion->call, "follow");
  EXPECT_EQ(alert(6).suggestion->rk, "sam");

  // Resolution: the attack and the gap age out after 45 s, the notice too,
  // the first stale alert gives way to the second.
  EXPECT_EQ(t0.secsTo(*alert(1).resolvedAt), 66);
  EXPECT_EQ(t0.secsTo(*alert(2).resolvedAt), 74);
  EXPECT_EQ(t0.secsTo(*alert(3).resolvedAt), 132);
  EXPECT_EQ(t0.secsTo(*alert(5).resolvedAt), 204);
  QStringList active;
  for (const LiveAlert& a : end.active()) active << a.text;
  EXPECT_EQ(active, (QStringList{"Sam dropped from the peloton", "No live data from Rui"}));

  // The road: one bunch, Cam away, Cam caught, Sam off the back.
  auto groups = [&](int t) {
    QStringList out;
    for (const LiveGroup& g : at.value(t)->groups) out << g.id + ":" + QString::number(g.size);
    return out;
  };
  EXPECT_EQ(groups(26), QStringList{"PELOTON:24"});
  EXPECT_EQ(groups(28), (QStringList{"FRONT:1", "PELOTON:23"}));
  EXPECT_EQ(groups(96), (QStringList{"FRONT:1", "PELOTON:23"}));
  EXPECT_EQ(groups(98), QStringList{"PELOTON:24"});
  EXPECT_EQ(groups(170), (QStringList{"PELOTON:22", "DROPPED1:1"}));
  const LiveSnapshot& away = *at.value(60);
  EXPECT_DOUBLE_EQ(*away.rider("lea")->gapS, 12.2);
  EXPECT_EQ(liveGapLabel(away.rider("lea")->gapS), "+0:12");
  EXPECT_EQ(away.rider("cam")->groupId, "FRONT");
  EXPECT_EQ(away.rider("cam")->place, 1);
  EXPECT_EQ(away.rider("lea")->place, 2);
  EXPECT_EQ(away.fieldSize, 24);
  EXPECT_EQ(away.rider("cam")->next->line(), "KOM in 780 m");
  EXPECT_EQ(away.rider("cam")->attackSince, t0.addSecs(20));
  EXPECT_FALSE(at.value(62)->rider("cam")->attackSince);

  // Rui's last sample stays on his state while he is silent.
  const LiveRiderState rui = *end.rider("rui");
  EXPECT_TRUE(rui.stale);
  EXPECT_EQ(rui.lastAt, t0.addSecs(138));
  EXPECT_DOUBLE_EQ(rui.sample->d, 1000 + 1380 - 4);
  EXPECT_FALSE(rui.gapS);
  EXPECT_FALSE(rui.groupId);
  EXPECT_DOUBLE_EQ(*end.rider("sam")->gapS, (30 + 160 + 6) / 10.0);
}

}  // namespace
}  // namespace qor
