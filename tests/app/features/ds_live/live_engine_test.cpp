// The live engine's rider states and groups: one frame at a time, the
// engine's only time the frames' own.
#include "app/features/ds_live/logic/live_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1767000000000, Qt::UTC);

LiveFrame frameAt(qint64 seq, double atS, QList<LiveRiderSample> riders, QList<double> field = {}) {
  return LiveFrame{.seq = seq,
                   .at = t0.addMSecs(qint64(std::llround(atS * 1000))),
                   .riders = std::move(riders),
                   .fieldM = std::move(field)};
}

// A rider at 36 km/h (10 m/s, the engine's field speed then).
LiveRiderSample at(const QString& rk, double d) {
  return LiveRiderSample{.rk = rk, .d = d, .kph = 36.0};
}
LiveRiderSample withPower(const QString& rk, double d, int w) {
  return LiveRiderSample{.rk = rk, .d = d, .kph = 36.0, .w = w};
}

LiveRoster rosterOf(QList<LiveRosterRider> riders) {
  LiveRoster roster;
  roster.riders = std::move(riders);
  return roster;
}

LiveRosterRider rider(const QString& rk, const QString& name, std::optional<int> ftp = 250) {
  return LiveRosterRider{.rk = rk, .name = name, .ftpW = ftp};
}

QStringList ids(const LiveSnapshot& s) {
  QStringList out;
  for (const LiveGroup& g : s.groups) out << g.id;
  return out;
}

TEST(LiveEngineOrder, AFrameNotNewerChangesNothing) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana Alto")}));
  EXPECT_TRUE(engine.snapshot()->isEmpty());
  const auto first = engine.ingest(frameAt(5, 0, {LiveRiderSample{.rk = "a", .d = 100}}));
  EXPECT_EQ(engine.ingest(frameAt(5, 1, {LiveRiderSample{.rk = "a", .d = 150}})), first);
  EXPECT_EQ(engine.ingest(frameAt(4, 2, {LiveRiderSample{.rk = "a", .d = 180}})), first);
  // The memory still holds the reading at 100 m, so 2 s later 120 m is 10 m/s.
  const auto next = engine.ingest(frameAt(6, 2, {LiveRiderSample{.rk = "a", .d = 120}}));
  EXPECT_NE(next, first);
  EXPECT_DOUBLE_EQ(next->rider("a")->speed, 10);
}

TEST(LiveEngineRiders, AnOldReadingIsPlacedButNotRemembered) {
  LiveCourse course{.lengthM = 5000};
  LiveEngine engine(course, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
  engine.ingest(frameAt(1, 0, {withPower("a", 100, 200), withPower("b", 100, 200)}));
  LiveRiderSample old = withPower("b", 80, 900);
  old.age = 6001;
  const auto s = engine.ingest(frameAt(2, 3, {withPower("a", 130, 200), old}));
  const LiveRiderState b = *s->rider("b");
  EXPECT_EQ(b.lastAt, t0);  // the old reading was not accepted
  EXPECT_DOUBLE_EQ(*b.gapS, 5.0);
  EXPECT_EQ(b.next->name, "Finish");
  EXPECT_EQ(b.groupId, "GROUP2");
  EXPECT_FALSE(b.stale);
  const auto later = engine.ingest(frameAt(3, 6, {withPower("a", 160, 200), old}));
  EXPECT_TRUE(later->rider("b")->stale);
  EXPECT_FALSE(later->rider("a")->stale);
}

TEST(LiveEngineRiders, SpeedFromDistanceNeverBackwards) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana")}));
  engine.ingest(frameAt(1, 0, {LiveRiderSample{.rk = "a", .d = 100}}));
  EXPECT_DOUBLE_EQ(engine.ingest(frameAt(2, 2, {LiveRiderSample{.rk = "a", .d = 124}}))->rider("a")->speed, 12);
  EXPECT_DOUBLE_EQ(engine.ingest(frameAt(3, 4, {LiveRiderSample{.rk = "a", .d = 110}}))->rider("a")->speed, 0);
  EXPECT_DOUBLE_EQ(engine.ingest(frameAt(4, 5, {LiveRiderSample{.rk = "a", .d = 110, .kph = 45.0}}))->rider("a")->speed,
                   12.5);
}

TEST(LiveEngineWPrime, SpendsAboveAndRecoversBelowCriticalPower) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana")}));
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(1, 0, {withPower("a", 0, 300)}))->rider("a")->wBal, 20000);
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(2, 2, {withPower("a", 20, 300)}))->rider("a")->wBal, 19900);
  // 1,250 W for 4.9 s takes it to 15,000 J; then 200 W for 2 s recovers.
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(3, 6.9, {withPower("a", 70, 1250)}))->rider("a")->wBal, 15000);
  const LiveRiderState s = *engine.ingest(frameAt(4, 8.9, {withPower("a", 90, 200)}))->rider("a");
  const double tau = 546 * std::exp(-0.5) + 316;
  EXPECT_NEAR(*s.wBal, 20000 - 5000 * std::exp(-2 / tau), 1e-6);
  EXPECT_NEAR(*s.wBal, 15015.4, 0.05);
  EXPECT_FALSE(s.wEstimated);
}

TEST(LiveEngineWPrime, WithoutFtpOrWeightTheEstimateComesFromTheSample) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana", std::nullopt)}));
  engine.ingest(frameAt(1, 0, {LiveRiderSample{.rk = "a", .d = 0, .w = 360, .wkg = 4.0}}));
  // Weight 90 kg, critical power 324 W: 36 W over it for 2 s.
  const LiveRiderState s =
      *engine.ingest(frameAt(2, 2, {LiveRiderSample{.rk = "a", .d = 20, .w = 360, .wkg = 4.0}}))->rider("a");
  EXPECT_NEAR(*s.wBal, 20000 - 72, 1e-9);
  EXPECT_TRUE(s.wEstimated);
  EXPECT_DOUBLE_EQ(*s.avgWkg30, 4.0);
  EXPECT_EQ(s.wkgTrail, (QList<double>{4.0, 4.0}));
}

// After a silence the balance is kept and the model starts again: the
// seconds without data are no seconds spent above critical power.
TEST(LiveEngineWPrime, ALongSilenceNeitherDrainsNorRaisesANearlyEmptyAlert) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana")}));
  engine.ingest(frameAt(1, 0, {withPower("a", 0, 1250)}));
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(2, 2, {withPower("a", 20, 1250)}))->rider("a")->wBal, 18000);
  const auto after = engine.ingest(frameAt(3, 62, {withPower("a", 620, 1250)}));
  EXPECT_DOUBLE_EQ(*after->rider("a")->wBal, 18000);
  for (const LiveAlert& a : after->alerts) EXPECT_NE(a.kind, LiveAlertKind::wPrime) << a.text.toStdString();
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(4, 64, {withPower("a", 640, 1250)}))->rider("a")->wBal, 16000);
  // A silence of exactly 10 s counts as a silence too.
  EXPECT_DOUBLE_EQ(*engine.ingest(frameAt(5, 74, {withPower("a", 740, 1250)}))->rider("a")->wBal, 16000);
}

TEST(LiveEngineZones, HeartRateFirstThenPowerAndOnlyShortSteps) {
  LiveRosterRider withMax = rider("a", "Ana");
  withMax.hrMax = 190;
  LiveEngine engine({}, rosterOf({withMax, rider("b", "Bo")}));
  auto s = engine.ingest(frameAt(1, 0,
                                 {LiveRiderSample{.rk = "a", .d = 0, .w = 400, .hr = 150},
                                  LiveRiderSample{.rk = "b", .d = 0, .w = 260, .hr = 150}}));
  EXPECT_EQ(s->rider("a")->zoneNow(), 3);
  EXPECT_EQ(s->rider("a")->zoneBasis, LiveZoneBasis::heartRate);
  EXPECT_EQ(s->rider("b")->zoneNow(), 4);
  EXPECT_EQ(s->rider("b")->zoneBasis, LiveZoneBasis::power);
  s = engine.ingest(frameAt(2, 3, {LiveRiderSample{.rk = "a", .d = 30, .hr = 150}}));
  EXPECT_DOUBLE_EQ(s->rider("a")->zoneSeconds[2], 3);
  s = engine.ingest(frameAt(3, 13, {LiveRiderSample{.rk = "a", .d = 130, .hr = 150}}));
  EXPECT_DOUBLE_EQ(s->rider("a")->zoneSeconds[2], 3);  // a gap of 10 s adds nothing
  s = engine.ingest(frameAt(4, 22.5, {LiveRiderSample{.rk = "a", .d = 220, .hr = 180}}));
  EXPECT_DOUBLE_EQ(s->rider("a")->zoneSeconds[4], 9.5);
  EXPECT_EQ(toString(LiveZoneBasis::heartRate), "LiveZoneBasis.heartRate");
}

TEST(LiveEngineAttack, SurgeHoldEndAndTheCoolDown) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana Alto")}));
  double t = 0;
  qint64 seq = 0;
  auto send = [&](double wkg, double step = 2) {
    t += step;
    return engine.ingest(frameAt(++seq, t, {LiveRiderSample{.rk = "a", .d = t * 10, .wkg = wkg}}));
  };
  auto attacks = [](const LiveSnapshot& s) {
    return std::count_if(s.alerts.begin(), s.alerts.end(),
                         [](const LiveAlert& a) { return a.kind == LiveAlertKind::attack; });
  };
  send(3.6);
  send(4.0);
  auto s = send(6.0);
  EXPECT_EQ(s->rider("a")->attackSince, t0.addSecs(6));
  ASSERT_EQ(attacks(*s), 1);
  EXPECT_EQ(s->alerts.first().text, "Ana attacks");
  EXPECT_EQ(s->alerts.first().detail, "6.0 W/kg · 30 s 3.8");
  EXPECT_FALSE(s->alerts.first().suggestion);  // no leader in this roster
  EXPECT_EQ(send(4.7)->rider("a")->attackSince, t0.addSecs(6));
  EXPECT_FALSE(send(4.6)->rider("a")->attackSince);
  // 50 s after the first: a surge, but the cool-down holds the alert back.
  for (int i = 0; i < 3; ++i) send(3.0, 10);  // now at 40 s
  s = send(8.0, 16);                          // 56 s
  EXPECT_TRUE(s->rider("a")->attackSince);
  EXPECT_EQ(attacks(*s), 1);
  send(3.0, 4);
  s = send(8.0, 7);  // 67 s: 61 s after the first
  EXPECT_EQ(attacks(*s), 2);
}

TEST(LiveEngineAttack, TheSuggestionFollowsTheLeaderUnlessTheLeaderAttacks) {
  LiveRosterRider leader = rider("l", "Lea Lang");
  leader.role = RaceRole::leader;
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), leader}));
  engine.ingest(
      frameAt(1, 0, {LiveRiderSample{.rk = "a", .d = 0, .wkg = 3}, LiveRiderSample{.rk = "l", .d = 0, .wkg = 3}}));
  const auto s = engine.ingest(
      frameAt(2, 2, {LiveRiderSample{.rk = "a", .d = 20, .wkg = 6}, LiveRiderSample{.rk = "l", .d = 20, .wkg = 6}}));
  ASSERT_EQ(s->alerts.size(), 2);
  const LiveAlert& byAna = s->alerts[1];  // raised first, in roster order
  const LiveAlert& byLea = s->alerts[0];
  EXPECT_EQ(byAna.text, "Ana attacks");
  ASSERT_TRUE(byAna.suggestion);
  EXPECT_EQ(byAna.suggestion->call, "follow");
  EXPECT_EQ(byAna.suggestion->rk, "l");
  EXPECT_EQ(byAna.suggestion->name, "Lea");
  EXPECT_EQ(byAna.suggestion->target(), (QJsonObject{{"rk", "l"}}));
  EXPECT_EQ(byLea.text, "Lea attacks");
  EXPECT_FALSE(byLea.suggestion);
  EXPECT_EQ(byAna.id, "a1");
  EXPECT_EQ(byLea.id, "a2");
}

TEST(LiveEngineGroups, ACarriedSplitKeepsAShortGapOpen) {
  struct Case {
    double behindFirst;  // Bo's distance on the first frame, Ana at 1000 m
    QStringList second;  // the groups of the second frame: Ana at 1010 m, Bo at 995 m (1.5 s)
  };
  const Case cases[] = {
      {985, {"FRONT"}},            // no split before: 1.5 s is no gap
      {970, {"FRONT", "GROUP2"}},  // split at 985, carried to 995: 7.5 m from the midpoint
      {900, {"FRONT"}},            // split at 950, carried to 960: 42.5 m away
  };
  for (const Case& c : cases) {
    LiveEngine engine({}, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
    engine.ingest(frameAt(1, 0, {at("a", 1000), at("b", c.behindFirst)}));
    EXPECT_EQ(ids(*engine.ingest(frameAt(2, 1, {at("a", 1010), at("b", 995)}))), c.second) << c.behindFirst;
  }
}

TEST(LiveEngineGroups, LabelsWithAndWithoutTheField) {
  LiveEngine plain({}, rosterOf({rider("a", "Ana"), rider("b", "Bo"), rider("c", "Cy")}));
  const auto three = plain.ingest(frameAt(1, 0, {at("a", 1000), at("b", 970), at("c", 900)}));
  EXPECT_EQ(ids(*three), (QStringList{"FRONT", "GROUP2", "GROUP3"}));
  EXPECT_EQ(three->groups[1].label, "Group 2");
  EXPECT_DOUBLE_EQ(three->groups[2].gapS, 10);
  EXPECT_FALSE(three->hasField);
  EXPECT_FALSE(three->fieldSize);
  EXPECT_FALSE(three->rider("a")->place);

  LiveEngine field({}, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
  QList<double> others;
  for (int i = 0; i < 19; ++i) others << 900 - i;  // the bunch with Bo at its head
  for (int i = 0; i < 6; ++i) others << 800 - i;
  others << 700 << 699;
  const auto s = field.ingest(frameAt(1, 0, {at("a", 1000), at("b", 901)}, others));
  EXPECT_EQ(ids(*s), (QStringList{"FRONT", "PELOTON", "GRUPPETTO1", "DROPPED2"}));
  EXPECT_EQ(s->groups[1].size, 20);
  EXPECT_EQ(s->groups[1].rks, QStringList{"b"});
  EXPECT_EQ(s->groups[2].label, "Gruppetto");
  EXPECT_EQ(s->groups[3].label, "Dropped");
  EXPECT_DOUBLE_EQ(s->groups[3].frontM, 700);
  EXPECT_DOUBLE_EQ(s->groups[3].backM, 699);
  EXPECT_EQ(s->rider("b")->place, 2);
  EXPECT_EQ(s->fieldSize, 29);
  EXPECT_DOUBLE_EQ(s->leadM, 1000);
}

// Across the line a rider keeps the place, the gap and the group he
// finished with, however the road past it spreads the riders, and nothing
// more is raised of him.
TEST(LiveEngineFinish, ARiderAcrossTheLineKeepsWhereHeFinishedAndRaisesNothing) {
  LiveCourse course{.lengthM = 1000};
  LiveEngine engine(course, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
  engine.ingest(frameAt(1, 0, {at("a", 960), at("b", 900)}, {970, 890, 880}));
  const auto crossing = engine.ingest(frameAt(2, 2, {at("a", 1005), at("b", 920)}, {1010, 910, 900}));
  const LiveRiderState finished = *crossing->rider("a");
  ASSERT_EQ(finished.place, 2);
  ASSERT_DOUBLE_EQ(*finished.gapS, 0.5);
  ASSERT_TRUE(finished.groupId);

  // Past the line two of the field roll away from Ana: the road alone would
  // put her third, 8.8 s down, in a chase of her own.
  const auto after = engine.ingest(frameAt(3, 4, {at("a", 1012), at("b", 940)}, {1100, 1060, 930}));
  const LiveRiderState ana = *after->rider("a");
  EXPECT_EQ(ana.place, finished.place);
  EXPECT_EQ(ana.gapS, finished.gapS);
  EXPECT_EQ(ana.groupId, finished.groupId);
  EXPECT_EQ(ana.sample->d, 1012) << "her reading itself is the frame's";
  ASSERT_TRUE(after->group(*finished.groupId));
  EXPECT_TRUE(after->group(*finished.groupId)->rks.contains("a"));
  int holding = 0;
  for (const LiveGroup& g : after->groups) holding += g.rks.contains("a");
  EXPECT_EQ(holding, 1) << "she stands in one group only";
  EXPECT_EQ(after->rider("b")->place, 4) << "a rider still racing is placed by the road";
  // Bo still races and may be raised; nothing names Ana past the line.
  for (const LiveAlert& alert : after->alerts)
    EXPECT_FALSE(alert.rks.contains("a")) << alert.text.toStdString();
}

TEST(LiveGapLabel, RoundedClampedMinutesAndSeconds) {
  const std::pair<std::optional<double>, const char*> cases[] = {{std::nullopt, "—"}, {4.6, "+0:05"},  {90, "+1:30"},
                                                                 {5939.5, "+99:00"},  {1e9, "+99:00"}, {-3, "+0:00"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(liveGapLabel(s), text);
}

TEST(LiveRiderStateShare, BalanceShareIsClamped) {
  LiveRiderState s;
  EXPECT_FALSE(s.wBalPct());
  s.wBal = 25000;
  EXPECT_EQ(s.wBalPct(), 1.0);
  s.wBal = -500;
  EXPECT_EQ(s.wBalPct(), 0.0);
}

}  // namespace
}  // namespace qor
