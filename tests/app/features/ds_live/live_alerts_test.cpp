// The engine's alerts: who raises them, their texts and suggestions, the
// cool-downs and what resolves them.
#include "app/features/ds_live/logic/live_engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// A fixed instant in UTC on a whole second, so times in the tests are plain offsets from it and
// don't depend on the machine's clock or zone.
const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1767000000000, Qt::UTC);

// `atS` is in seconds from `t0`, rounded to the nearest millisecond. `field` holds only the road
// positions of riders outside the roster.
LiveFrame frameAt(qint64 seq, double atS, QList<LiveRiderSample> riders, QList<double> field = {}) {
  return LiveFrame{.seq = seq,
                   .at = t0.addMSecs(qint64(std::llround(atS * 1000))),
                   .riders = std::move(riders),
                   .fieldM = std::move(field)};
}

// Each rider is reported at 36 km/h, which is 10 m/s, so 10 m of road is a gap of 1 s. Without `w`
// the sample carries no power reading.
LiveRiderSample at(const QString& rk, double d, std::optional<int> w = std::nullopt) {
  return LiveRiderSample{.rk = rk, .d = d, .kph = 36.0, .w = w};
}

// With an FTP of 250 W, riding at 250 spends no W′, and each watt above it costs 1 J a second out
// of 20,000 J.
LiveRosterRider rider(const QString& rk, const QString& name, std::optional<RaceRole> role = std::nullopt) {
  return LiveRosterRider{.rk = rk, .name = name, .role = role, .ftpW = 250};
}

LiveRoster rosterOf(QList<LiveRosterRider> riders) {
  LiveRoster roster;
  roster.riders = std::move(riders);
  return roster;
}

// Resolved alerts stay in the snapshot's list and are counted here too; index 0 is the latest of
// its kind.
QList<LiveAlert> ofKind(const LiveSnapshot& s, LiveAlertKind kind) {
  QList<LiveAlert> out;
  for (const LiveAlert& a : s.alerts)
    if (a.kind == kind) out.append(a);
  return out;  // newest first
}

// Riders one metre apart from `front` backwards: bunch(997, 10) covers 997 down to 988, close
// enough to ride as one group.
QList<double> bunch(double front, int n) {
  QList<double> out;
  for (int i = 0; i < n; ++i) out << front - i;
  return out;
}

// Ana ahead; Bo behind her by `gapM` metres at 10 m/s on the second frame,
// while a split carried from the first frame keeps a gap under 2 s open.
std::shared_ptr<const LiveSnapshot> dropBo(LiveEngine& engine, double gapM, int boWatts = 287) {
  // Two frames are needed because the engine carries its groups from one to the next. The lone
  // field rider at 940 stays behind Bo in both.
  engine.ingest(frameAt(1, 0, {at("a", 1000), at("b", 990, boWatts)}, {940}));
  return engine.ingest(frameAt(2, 1, {at("a", 1010), at("b", 1010 - gapM, boWatts)}, {950}));
}

TEST(LiveAlertsDropped, OnlyFromTwoSecondsBehindTheGroupAhead) {
  LiveRosterRider bo = rider("b", "Bo Berg");
  // Without an FTP the engine falls back on an estimate from the weight, so the detail line below
  // rests on estimated figures.
  bo.ftpW.reset();
  bo.weightKg = 70;  // critical power 252 W estimated, 287 W is 4.1 W/kg
  {
    // Each gap gets an engine of its own, since alerts and groups from the first would carry over
    // into the second.
    LiveEngine engine({}, rosterOf({rider("a", "Ana"), bo}));
    const auto s = dropBo(engine, 19);
    EXPECT_EQ(s->rider("b")->groupId, "DROPPED1");  // split off, yet only 1.9 s behind
    EXPECT_TRUE(ofKind(*s, LiveAlertKind::dropped).isEmpty());
  }
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), bo}));
  // 20 m at 10 m/s is exactly 2 s, so the limit itself already counts as dropped.
  const auto s = dropBo(engine, 20);
  const auto dropped = ofKind(*s, LiveAlertKind::dropped);
  ASSERT_EQ(dropped.size(), 1);
  EXPECT_EQ(dropped[0].text, "Bo dropped from the peloton");
  // One second at 287 W costs 287 − 252 = 35 J, too little to move the balance off a rounded 100
  // %. 287 W over 70 kg gives the 4.1 W/kg.
  EXPECT_EQ(dropped[0].detail, "+0:02 off · W′ 100 % · 4.1 W/kg");
  EXPECT_EQ(dropped[0].severity, LiveSeverity::critical);
  // With W′ to spare the rider is told to get back on; a rider who is already low gets "easy" in
  // the same place.
  EXPECT_EQ(dropped[0].suggestion->call, "follow");
  EXPECT_EQ(dropped[0].suggestion->rk, "b");
  EXPECT_EQ(dropped[0].rks, QStringList{"b"});
  // Back with Ana: the alert is resolved.
  const auto back = engine.ingest(frameAt(3, 3, {at("a", 1030), at("b", 1029)}, {970}));
  // One metre behind Ana, Bo is in her group again. The alert stays in the list, closed with the
  // time of the frame that closed it.
  EXPECT_FALSE(back->alerts.first().isOpen());
  EXPECT_EQ(back->alerts.first().resolvedAt, t0.addSecs(3));
}

TEST(LiveAlertsDropped, ALowDroppedRiderIsToldToEaseAndGetsNoBalanceAlerts) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
  // 2,250 W for 8 s: 16,000 J of 20,000 spent, a W′ low warning.
  engine.ingest(frameAt(1, 0, {at("a", 1000), at("b", 995, 2250)}, {945}));
  auto s = engine.ingest(frameAt(2, 8, {at("a", 1080), at("b", 1075, 2250)}, {1020}));
  // 4,000 J are left, exactly 20 %, and that still reads as low and not as nearly empty.
  ASSERT_EQ(ofKind(*s, LiveAlertKind::wPrime).size(), 1);
  EXPECT_EQ(ofKind(*s, LiveAlertKind::wPrime)[0].text, "Bo is running low");
  // Bo falls from 5 m to 20 m behind, the 2 s that raise the alert. At 250 W nothing more is
  // spent, so the balance stays at 20 %.
  s = engine.ingest(frameAt(3, 9, {at("a", 1090), at("b", 1070, 250)}, {1030}));
  const auto dropped = ofKind(*s, LiveAlertKind::dropped);
  ASSERT_EQ(dropped.size(), 1);
  EXPECT_EQ(dropped[0].suggestion->call, "easy");
  // The dropped alert takes over: the open balance warning is closed in the same frame.
  EXPECT_FALSE(ofKind(*s, LiveAlertKind::wPrime)[0].isOpen());
  // Spending on below 20 %: the dropped alert stood for the balance alerts.
  for (int i = 0; i < 5; ++i)
    s = engine.ingest(frameAt(4 + i, 11 + 2 * i, {at("a", 1110 + 20 * i), at("b", 1090 + 20 * i, 300)}));
  // Five steps of 2 s at 50 W over the limit cost 500 J and leave 3,500 of 20,000, or 17.5 %. Bo
  // stays 20 m back throughout, so the dropped state never ends in between.
  EXPECT_LT(*s->rider("b")->wBalPct(), 0.2);
  // The one found here is the closed warning from before; no new one was added.
  EXPECT_EQ(ofKind(*s, LiveAlertKind::wPrime).size(), 1);
}

TEST(LiveAlertsWPrime, LowThenNearlyEmptyThenBackOncePerEpisode) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana Alto")}));
  double t = 0;
  qint64 seq = 0;
  // Mirrors the engine's balance in joules, starting from a full 20,000.
  double balance = 20000;
  // The engine needs an earlier frame to measure a time step from. This one rides at 250 W, so the
  // balance is still full afterwards.
  engine.ingest(frameAt(++seq, t, {at("a", 0, 250)}));
  // The power that takes the balance to `share` in a 2 s step.
  auto spendTo = [&](double share) {
    // The joules to burn, spread over 2 s, on top of the 250 W that cost nothing. From full to
    // 0.35: (20000 − 7000) / 2 + 250 = 6750 W.
    const int w = int(std::lround(250 + (balance - share * 20000) / 2));
    t += 2;
    auto s = engine.ingest(frameAt(++seq, t, {at("a", t * 10, w)}));
    // Read back from the engine, so the rounding of the watts doesn't add up over the steps.
    balance = *s->rider("a")->wBal;
    return s;
  };
  auto s = spendTo(0.35);
  EXPECT_TRUE(ofKind(*s, LiveAlertKind::wPrime).isEmpty());
  s = spendTo(0.28);
  auto w = ofKind(*s, LiveAlertKind::wPrime);
  ASSERT_EQ(w.size(), 1);
  EXPECT_EQ(w[0].severity, LiveSeverity::warning);
  EXPECT_EQ(w[0].detail, "W′ 28 % (estimate)");
  EXPECT_EQ(w[0].suggestion->call, "easy");
  // Kept to show further down that the repeat comes after the cool-down.
  const QDateTime firstWarning = w[0].at;
  s = spendTo(0.14);
  w = ofKind(*s, LiveAlertKind::wPrime);
  // The second level is an alert of its own and not an update of the first: the list grows to two
  // and the earlier one closes.
  ASSERT_EQ(w.size(), 2);
  EXPECT_EQ(w[0].text, "Ana is nearly empty");
  EXPECT_EQ(w[0].suggestion->call, "sit_in");
  EXPECT_TRUE(w[0].isOpen());
  EXPECT_FALSE(w[1].isOpen());
  // Easy riding until above 40 %, then a little further.
  while (balance <= 0.45 * 20000) {
    // At 0 W the balance recovers. The loop goes on past 45 %, clear of the 40 % that ends the
    // episode, so a new one can begin.
    t += 2;
    s = engine.ingest(frameAt(++seq, t, {at("a", t * 10, 0)}));
    balance = *s->rider("a")->wBal;
  }
  w = ofKind(*s, LiveAlertKind::wPrime);
  ASSERT_EQ(w.size(), 2);
  EXPECT_FALSE(w[0].isOpen());
  // At least a minute has gone by since the first warning, so the cool-down can't be what decides
  // whether the next one is raised.
  ASSERT_GE(firstWarning.secsTo(s->at), 60);
  s = spendTo(0.25);
  w = ofKind(*s, LiveAlertKind::wPrime);
  // The two closed alerts plus a new one: falling low again after a recovery is a fresh episode.
  ASSERT_EQ(w.size(), 3);
  EXPECT_EQ(w[0].text, "Ana is running low");
}

TEST(LiveAlertsStale, ASilentRiderAndTheFirstFreshReading) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), rider("b", "Bo Berg")}));
  engine.ingest(frameAt(1, 0, {at("a", 0), at("b", 0)}));
  // Bo is simply absent from this frame. Ana still reports, so just one alert is due.
  auto s = engine.ingest(frameAt(2, 7, {at("a", 70)}));
  auto stale = ofKind(*s, LiveAlertKind::stale);
  ASSERT_EQ(stale.size(), 1);
  EXPECT_EQ(stale[0].text, "No live data from Bo");
  EXPECT_EQ(stale[0].detail, "Last reading 7 s ago — check the broadcaster or the radio");
  EXPECT_EQ(stale[0].severity, LiveSeverity::data);
  // A silent rider is a problem of the data and not of the race, so the alert proposes no call.
  EXPECT_FALSE(stale[0].suggestion);
  s = engine.ingest(frameAt(3, 9, {at("a", 90), at("b", 90)}));
  EXPECT_FALSE(ofKind(*s, LiveAlertKind::stale)[0].isOpen());
}

// A rider silent for minutes gets a new stale alert each minute; each one
// takes the place of the last, so the list holds one open alert, not a pile.
TEST(LiveAlertsStale, ALongSilenceKeepsOneOpenAlertPerRider) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), rider("b", "Bo")}));
  // Bo's only reading is at 0 s, so the seconds in each later alert equal the time since the
  // start.
  engine.ingest(frameAt(1, 0, {at("a", 0), at("b", 0)}));
  std::shared_ptr<const LiveSnapshot> s;
  // A frame every 2 s up to 180 s. The alert after the one at 126 s would be due at 186 s, past
  // the end of the loop.
  for (int i = 1; i <= 90; ++i) s = engine.ingest(frameAt(1 + i, 2 * i, {at("a", 20.0 * i)}));
  const auto stale = ofKind(*s, LiveAlertKind::stale);
  ASSERT_EQ(stale.size(), 3);  // at 6 s, 66 s and 126 s
  EXPECT_EQ(stale[0].at, t0.addSecs(126));
  EXPECT_EQ(stale[0].detail, "Last reading 126 s ago — check the broadcaster or the radio");
  EXPECT_EQ(std::count_if(stale.begin(), stale.end(), [](const LiveAlert& a) { return a.isOpen(); }), 1);
  EXPECT_TRUE(stale[0].isOpen());
  // active() leaves out the closed ones, so the two earlier alerts no longer reach the reader
  // although they are still in the list.
  EXPECT_EQ(s->active().size(), 1);
}

TEST(LiveAlertsGroups, AGapOpensWithTeamRidersAndTheCaptainBehind) {
  LiveEngine engine(
      {}, rosterOf({rider("p", "Pia Park"), rider("q", "Quinn Quay"), rider("r", "Rui Roca", RaceRole::roadCaptain)}));
  // The first frame with groups raises nothing.
  auto s = engine.ingest(frameAt(1, 0, {at("p", 1000), at("q", 999), at("r", 998)}, bunch(997, 10)));
  // All riders start within 12 m of each other, as one group; the gap can then only come from the
  // second frame.
  EXPECT_TRUE(s->alerts.isEmpty());
  s = engine.ingest(frameAt(2, 2, {at("p", 1160), at("q", 1159), at("r", 1020)}, bunch(1019, 10)));
  auto gaps = ofKind(*s, LiveAlertKind::gapOpening);
  ASSERT_EQ(gaps.size(), 1);
  // The front's head at 1160 is 140 m ahead of the peloton's at 1020, which is 14 s at 10 m/s.
  EXPECT_EQ(gaps[0].text, "Gap opening: Pia and Quinn +0:14");
  // The peloton's 11 are Rui and the ten field riders.
  EXPECT_EQ(gaps[0].detail, "Front of 2 · peloton of 11");
  EXPECT_EQ(gaps[0].rks, (QStringList{"p", "q"}));
  EXPECT_EQ(gaps[0].severity, LiveSeverity::warning);
  ASSERT_TRUE(gaps[0].suggestion);
  EXPECT_EQ(gaps[0].suggestion->call, "sit_in");
  // With team mates up the road the call is to sit in, and it goes to the road captain, who is
  // behind the gap; `rks` above names those ahead.
  EXPECT_EQ(gaps[0].suggestion->rk, "r");
  // The peloton catches them.
  s = engine.ingest(frameAt(3, 4, {at("p", 1180), at("q", 1179), at("r", 1178)}, bunch(1177, 10)));
  const auto merged = ofKind(*s, LiveAlertKind::merged);
  ASSERT_EQ(merged.size(), 1);
  EXPECT_EQ(merged[0].text, "The front group is caught");
  EXPECT_FALSE(merged[0].detail);
  // Being caught also closes the alert about the gap, since there is no gap left to report.
  EXPECT_FALSE(ofKind(*s, LiveAlertKind::gapOpening)[0].isOpen());
}

TEST(LiveAlertsGroups, FieldRidersAwaySuggestCoverByTheFreshestRiderBehind) {
  LiveEngine engine({}, rosterOf({rider("a", "Ana"), rider("b", "Bo"), rider("c", "Cy")}));
  engine.ingest(frameAt(1, 0, {at("a", 1000, 250), at("b", 999, 250), at("c", 998, 250)}, bunch(1003, 6)));
  // Bo spent some W′ on the way; Ana and Cy did not.
  const auto s = engine.ingest(frameAt(2, 2, {at("a", 1020, 250), at("b", 1019, 900), at("c", 1018, 250)},
                                       QList<double>{1110, 1109, 1108} + bunch(1017, 3)));
  const auto gaps = ofKind(*s, LiveAlertKind::gapOpening);
  ASSERT_EQ(gaps.size(), 1);
  // No team rider is in the group ahead, so the text counts the riders instead of naming them and
  // `rks` stays empty. Its head is 90 m clear, 1110 to 1020, or 9 s.
  EXPECT_EQ(gaps[0].text, "Gap opening: 3 riders away +0:09");
  EXPECT_TRUE(gaps[0].rks.isEmpty());
  EXPECT_EQ(gaps[0].suggestion->call, "cover");
  // Bo's 2 s at 900 W cost (900 − 250) × 2 = 1300 J, which rules him out as the freshest.
  EXPECT_EQ(gaps[0].suggestion->rk, "a");  // Ana and Cy are equal: the first wins
  EXPECT_EQ(gaps[0].suggestion->name, "Ana");
}

TEST(LiveAlertsLandmarks, OnceWhenTheLeaderIsWithin600Metres) {
  LiveCourse course{.lengthM = 20000};
  course.segments = {{5000, 6000, 2, {LiveSegmentKind::kom, "Hilltop", 5000, 6000}},
                     {8000, 8200, 2, {LiveSegmentKind::sprint, "Banner", 8000, 8200}}};
  LiveEngine engine(course, rosterOf({rider("a", "Ana", RaceRole::climber), rider("b", "Bo")}));
  // The climb starts at 5000, so the leader at 4350 has 650 m to go, just too far.
  auto s = engine.ingest(frameAt(1, 0, {at("a", 4350), at("b", 4340)}));
  EXPECT_TRUE(ofKind(*s, LiveAlertKind::landmark).isEmpty());
  // Exactly 600 m to go, and the limit counts as within.
  s = engine.ingest(frameAt(2, 5, {at("a", 4400), at("b", 4390)}));
  auto marks = ofKind(*s, LiveAlertKind::landmark);
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].text, "KOM in 600 m");
  EXPECT_EQ(marks[0].detail, "Hilltop · lap 2 · 1.0 km");
  EXPECT_EQ(marks[0].suggestion->call, "get_ready");
  // The call goes to a role and not to a rider. It needs someone in the roster with that role,
  // here Ana.
  EXPECT_EQ(marks[0].suggestion->role, "climber");
  EXPECT_EQ(marks[0].suggestion->target(), (QJsonObject{{"role", "climber"}}));
  s = engine.ingest(frameAt(3, 10, {at("a", 4450), at("b", 4440)}));
  // Still inside the 600 m at 4450, but a landmark is announced once and not in each frame.
  EXPECT_EQ(ofKind(*s, LiveAlertKind::landmark).size(), 1);
  // No sprinter in the roster: the sprint comes without a call.
  s = engine.ingest(frameAt(4, 15, {at("a", 7500), at("b", 7490)}));
  marks = ofKind(*s, LiveAlertKind::landmark);
  ASSERT_EQ(marks.size(), 2);
  // The text gives the real distance, 8000 − 7500, and not the 600 m limit: the leader was already
  // closer when this frame came.
  EXPECT_EQ(marks[0].text, "Sprint in 500 m");
  EXPECT_FALSE(marks[0].suggestion);
  // 45 s on, the KOM notice has aged out.
  s = engine.ingest(frameAt(5, 51, {at("a", 7600), at("b", 7590)}));
  // The list is newest first, so [1] is the KOM, raised at 5 s and now 46 s old, while the sprint
  // at [0] is 36 s old and still open.
  EXPECT_FALSE(ofKind(*s, LiveAlertKind::landmark)[1].isOpen());
  EXPECT_TRUE(ofKind(*s, LiveAlertKind::landmark)[0].isOpen());
}

TEST(LiveSnapshotActive, BySeverityThenNewest) {
  auto alert = [](const char* id, LiveAlertKind kind, LiveSeverity severity, int atS) {
    return LiveAlert{.id = id, .kind = kind, .severity = severity, .at = t0.addSecs(atS)};
  };
  LiveSnapshot s;
  // Listed newest first, as the engine's own lists are. The attack alert is already resolved and
  // must not show up among the active ones.
  s.alerts = {alert("a4", LiveAlertKind::dropped, LiveSeverity::critical, 600),
              alert("a3", LiveAlertKind::landmark, LiveSeverity::info, 599),
              alert("a2", LiveAlertKind::attack, LiveSeverity::info, 300).resolved(t0.addSecs(345)),
              alert("a1", LiveAlertKind::stale, LiveSeverity::data, 0)};
  QStringList order;
  for (const LiveAlert& a : s.active()) order << a.id;
  // Critical comes before info, and data comes last.
  EXPECT_EQ(order, (QStringList{"a4", "a3", "a1"}));
  EXPECT_EQ(toString(LiveSeverity::data), "LiveSeverity.data");
  EXPECT_EQ(toString(LiveAlertKind::gapOpening), "LiveAlertKind.gapOpening");
}

TEST(LiveSuggestionText, LabelAndTargetByTheTargetKind) {
  EXPECT_EQ((LiveSuggestion{.call = "easy", .rk = "b", .name = "Bo"}.label()), "BO — EASY");
  // A role is addressed in the plural, and the underscore of the call's name turns into a space.
  EXPECT_EQ((LiveSuggestion{.call = "get_ready", .role = "climber"}.label()), "CLIMBERS — GET READY");
  // With neither a rider nor a role, the call goes to the whole team.
  EXPECT_EQ(LiveSuggestion{.call = "easy"}.target(), (QJsonObject{{"all", true}}));
}

}  // namespace
}  // namespace qor
