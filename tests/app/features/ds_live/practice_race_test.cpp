// The practice race: the demo radio's script, the practice call backend and
// the two practice cockpits, run on virtual time from the demo's first frame
// to its finish.
#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/features/ds_live/practice/practice_calls.h"
#include "app/features/ds_live/radio/simulated_radio_presence.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "tests/support/harness/test_helpers.h"

#include <QSignalSpy>

#include <cmath>

namespace qor::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Second 0 of the scenario lies 41 minutes into the race. The payloads below bear this out: second
// 30 is stamped 18:41:30, so the race itself starts at 18:00:00.
const QDateTime kOrigin = SimulatedRaceSource::raceStart().addSecs(2460);
const QString kLeader = QStringLiteral("a1f0c3d29b10");
const QString kClimber = QStringLiteral("b27e55c0d4a8");
const QString kDomestique = QStringLiteral("c90d1e7f3b22");
const QString kSprinter = QStringLiteral("e4c2a9b81f07");
const QString kCaptain = QStringLiteral("f6b3d0e2a915");

// Turns scenario seconds into a date and time. Rounding matters because a product such as 10.4 *
// 1000 may land just below the whole millisecond, and truncating it would put a tick on the wrong
// side of a window's edge.
QDateTime scenario(double t) {
  return kOrigin.addMSecs(std::llround(t * 1000));
}

QStringList senderKeys(const LiveRadioState& state) {
  QStringList out;
  for (const RadioSender& s : state.senders) out << s.key() + (s.me ? "(me)" : "");
  return out;
}

TEST(SimulatedRadioPresenceTest, TheScriptAtItsMoments) {
  const SimulatedRadioPresence ds(SimulatedRaceSource::roster(), true, kOrigin);
  const SimulatedRadioPresence rider(SimulatedRaceSource::roster(), false, kOrigin);
  // The same script is read from both sides at each moment. The directeur sportif and the road
  // captain appear as senders while they talk, but an ordinary rider on air, such as the leader at
  // 21.5, appears in neither view. The pair 61.99 and 62.0 pins an edge: at exactly 62.0 the
  // climber is already off and the directeur sportif is on.
  const struct {
    double t;
    RadioState dsState;
    QStringList onAir;  // riders on air
    QStringList dsView, riderView;
  } cases[] = {
      {-1, RadioState::onRadio, {}, {}, {}},
      {10.4, RadioState::onRadio, {}, {"ds:You(me)"}, {"ds:Lars Brenner"}},
      {18.0, RadioState::onRadio, {kCaptain}, {"roadCaptain:Hanne Vold"}, {"roadCaptain:Hanne Vold"}},
      {21.5, RadioState::onRadio, {kLeader}, {}, {}},
      {41, RadioState::muted, {}, {}, {}},
      {49, RadioState::deafened, {}, {}, {}},
      {52, RadioState::onRadio, {}, {}, {}},
      {61.99, RadioState::onRadio, {kClimber}, {}, {}},
      {62.0, RadioState::onRadio, {}, {"ds:You(me)"}, {"ds:Lars Brenner"}},
      {70, RadioState::offRadio, {}, {}, {}},
      {76, RadioState::onRadio, {}, {}, {}},
  };
  for (const auto& c : cases) {
    const LiveRadioState state = ds.at(c.t);
    EXPECT_EQ(state.ds->state, c.dsState) << c.t;
    QStringList onAir;
    for (const LiveRosterRider& r : SimulatedRaceSource::roster().riders)
      if (state.of(r.rk)->onAir) onAir << r.rk;
    EXPECT_EQ(onAir, c.onAir) << c.t;
    EXPECT_EQ(state.of(kSprinter)->state, RadioState::muted) << c.t;
    EXPECT_EQ(state.of(kLeader)->state, RadioState::onRadio) << c.t;
    EXPECT_EQ(senderKeys(state), c.dsView) << c.t;
    EXPECT_EQ(senderKeys(rider.at(c.t)), c.riderView) << c.t;
    EXPECT_TRUE(state.dsIsMe);
    EXPECT_FALSE(rider.at(c.t).dsIsMe);
  }
}

// The first four windows of the directeur sportif, with gaps under the
// detector's 320 ms, are one period on air; listeners hear only of changes.
TEST(SimulatedRadioPresenceTest, TheFirstTalkIsOnePeriodOnAirAndQuietTicksWakeNobody) {
  SimulatedRadioPresence radio(SimulatedRaceSource::roster(), true, kOrigin);
  QSignalSpy changes(&radio.presence(), &Notifier::changed);
  // Stops at 10.39 s, one tick before the first window opens at 10.4 s, so any change counted here
  // would come from a quiet tick.
  for (int ms = 0; ms < 10400; ms += 10) radio.tick(scenario(ms / 1000.0));
  EXPECT_EQ(changes.count(), 0);

  RadioOnAir onAir;
  QList<std::pair<int, OnAirEdge>> edges;
  // Starts again at 10 s, a little before the point already reached. The repeated quiet ticks must
  // not count as changes either, since the total below allows for four openings and four closings
  // only.
  for (int ms = 10000; ms <= 16000; ms += 10) {
    radio.tick(scenario(ms / 1000.0));
    if (auto edge = onAir.update(milliseconds(ms), radio.presence().value().senders)) edges.append({ms, *edge});
  }
  // On these 10 ms ticks the last one to hear the fourth window is 13.49 s.
  EXPECT_EQ(edges, (QList<std::pair<int, OnAirEdge>>{{10620, OnAirEdge::start}, {13810, OnAirEdge::end}}));
  EXPECT_EQ(changes.count(), 8) << "each of the four windows opens and closes once";
  EXPECT_EQ(DsRadioStatus::of(radio.at(45), OnAirState::none()).reason, DsRadioReason::muted);
}

// Records what the practice feed hands the race-call controller.
struct Heard {
  QList<std::pair<QString, QJsonObject>> events;
  QList<RaceCallFeedStatus> statuses;
};

class PracticeCallsTest : public VirtualTimeTest {
 protected:
  void join(PracticeCalls& calls) {
    // The feed is kept in a member so that it outlives this function; as a local it would be
    // destroyed on return, before any acknowledgement could arrive.
    feed = calls.feed();
    feed->join(
        [this](const QString& e, const QJsonObject& p, RaceCallDelivery) {
          heard.events.append({e, p});
        },
        [this](RaceCallFeedStatus s) { heard.statuses.append(s); }, {}, {});
  }
  QStringList acks() const {
    QStringList out;
    // Characters 17 to 22 of the ISO time are the seconds with milliseconds, so
    // 2026-10-20T18:41:31.200Z shortens to 31.200 behind the rider's key.
    for (const auto& [event, payload] : heard.events)
      if (event == u"ack") out << payload["rk"].toString() + "@" + payload["at"].toString().mid(17, 6);
    return out;
  }
  // The practice race's clock: second 30 of the scenario when the test begins.
  QDateTime raceNow() const { return scenario(30).addMSecs(begun.msecsTo(clock.nowDateTime())); }
  // Taken while the fixture is constructed, before the test body runs. The race clock is this
  // moment's distance from the virtual time now, so advancing the clock by 1.2 s moves the race
  // from second 30 to 31.2.
  QDateTime begun = clock.nowDateTime();
  std::unique_ptr<RaceCallFeed> feed;
  Heard heard;
};

TEST_F(PracticeCallsTest, TheRidersAnswerInTurnAndFiredTimersLeaveTheList) {
  PracticeCalls calls([this] { return raceNow(); }, SimulatedRaceSource::roster());
  join(calls);
  EXPECT_EQ(heard.statuses, QList<RaceCallFeedStatus>({RaceCallFeedStatus::live}));
  // No viewer is passed to the backend here, so all five riders are due to answer.
  const RaceCallResult sent = run(calls.api().send(RaceDayKind::zrl, {}, "tempo", {{"all", true}}));
  ASSERT_TRUE(sent.ok && sent.call);
  EXPECT_EQ((*sent.call)["id"].toString(), "practice-1");
  EXPECT_EQ(sent.discord, "practice");
  EXPECT_TRUE(heard.events.isEmpty()) << "the controller applies its own call";
  EXPECT_EQ(calls.pendingAcks(), 5);

  const struct {
    int atMs;
    int acks;
  } steps[] = {{1199, 0}, {1200, 1}, {1600, 2}, {2000, 3}, {2400, 4}, {2799, 4}, {2800, 5}};
  // The steps hold absolute times while the clock moves by differences, so `done` remembers how
  // far it has come. The first answer is due after 1200 ms and the others follow 400 ms apart, the
  // fifth at 1200 + 4 * 400 = 2800. The steps at 1199 and 2799 check the millisecond before.
  int done = 0;
  for (const auto& s : steps) {
    clock.advance(milliseconds(s.atMs - done));
    done = s.atMs;
    EXPECT_EQ(acks().size(), s.acks) << s.atMs;
    EXPECT_EQ(calls.pendingAcks(), 5 - s.acks) << s.atMs;
  }
  EXPECT_EQ(acks(), QStringList({kLeader + "@31.200", kClimber + "@31.600", kDomestique + "@32.000",
                                 kSprinter + "@32.400", kCaptain + "@32.800"}));
  EXPECT_EQ(heard.events.first().second["answer"].toString(), "roger");
  EXPECT_EQ(heard.events.first().second["id"].toString(), "practice-1");
}

TEST_F(PracticeCallsTest, PayloadsOfSentAndScriptedCallsShareOneSequence) {
  PracticeCalls calls([this] { return raceNow(); }, SimulatedRaceSource::roster(), kDomestique);
  join(calls);
  // A scripted call reaches the listener as a feed event, whereas a call sent through the API
  // comes back only as its result. Both kinds draw on the same counter: follow is 1, go is 2, the
  // unknown word is 3 and tempo is 4.
  calls.dsSends("follow", kLeader);
  const RaceCallResult role = run(calls.api().send(RaceDayKind::zrl, {}, "go", {{"role", "climber"}}));
  const RaceCallResult none = run(calls.api().send(RaceDayKind::zrl, {}, "no_such_word", {{"role", "sprinter_x"}}));
  calls.dsSends("tempo", std::nullopt);

  const QJsonObject scripted = heard.events.first().second;
  EXPECT_EQ(scripted["id"].toString(), "practice-1");
  EXPECT_EQ(scripted["seq"].toInt(), 1);
  EXPECT_EQ(scripted["target"].toObject(),
            (QJsonObject{{"kind", "rider"}, {"slot", 1}, {"name", "Tove"}, {"rk", kLeader}}));
  EXPECT_EQ(scripted["by"].toObject(), (QJsonObject{{"name", "Lars Brenner"}, {"role", "ds"}, {"rk", "ds-script"}}));
  EXPECT_EQ(scripted["at"].toString(), "2026-10-20T18:41:30.000Z");
  EXPECT_EQ((*role.call)["id"].toString(), "practice-2");
  EXPECT_EQ((*role.call)["target"].toObject()["riders"].toArray(),
            (QJsonArray{QJsonObject{{"name", "Kai"}, {"rk", kClimber}}}));
  EXPECT_TRUE((*role.call)["text"].toString().contains("(Kai)"));
  EXPECT_EQ((*role.call)["by"].toObject()["rk"].toString(), "ds-practice");
  // An unknown word is not refused: it still gets a call and a number, and its label is the word
  // in capitals. A role that no rider holds gives an empty list, so this call produces no answers.
  EXPECT_EQ((*none.call)["label"].toString(), "NO_SUCH_WORD") << "not a call word";
  EXPECT_TRUE((*none.call)["target"].toObject()["riders"].toArray().isEmpty());
  // The last event is still the tempo call because the clock has not moved, so no acknowledgement
  // has been delivered after it.
  EXPECT_EQ(heard.events.last().second["seq"].toInt(), 4);

  // Five seconds reach well past 2.8 s, when the last answer to a call to everybody is due.
  clock.advance(seconds(5));
  // The leader answers the first call, the climber the role call, and the
  // call to everybody gets four rogers: the viewer answers for himself.
  EXPECT_EQ(acks().size(), 1 + 1 + 0 + 4);
  EXPECT_FALSE(acks().join(',').contains(kDomestique));
  EXPECT_EQ(calls.pendingAcks(), 0);

  // The viewer's own answer is returned in the result. Its time is second 30 plus the five seconds
  // just run, hence 18:41:35.
  const RaceCallResult own = run(calls.api().answer("practice-4", RaceCallAnswer::negative));
  EXPECT_EQ(*own.ack, (QJsonObject{{"v", 1},
                                   {"id", "practice-4"},
                                   {"rk", kDomestique},
                                   {"name", "Pavel"},
                                   {"answer", "negative"},
                                   {"at", "2026-10-20T18:41:35.000Z"}}));
}

TEST_F(PracticeCallsTest, TheContextOfEachPractice) {
  // The backend is a temporary that is gone after this statement; the context is held by value and
  // can be read afterwards. Passing no rider key makes the viewer the directeur sportif, while the
  // second context below passes one and so loses the right to send.
  const RaceCallContext ds = PracticeCalls([this] { return raceNow(); }, SimulatedRaceSource::roster()).context();
  EXPECT_TRUE(ds.sender && ds.open && ds.published && !ds.discord);
  EXPECT_EQ(ds.topic, "practice:" + SimulatedRaceSource::roster().raceId);
  EXPECT_EQ(ds.meRk, "ds-practice");
  EXPECT_FALSE(ds.meInLineup);
  EXPECT_EQ(ds.holder, (RaceCallHolder{"You", "DS", true}));
  ASSERT_TRUE(ds.roadCaptain);
  EXPECT_EQ(ds.roadCaptain->rk, kCaptain);
  EXPECT_EQ(ds.targets.size(), 5);
  EXPECT_EQ(ds.roles.size(), 5);

  const RaceCallContext rider =
      PracticeCalls([this] { return raceNow(); }, SimulatedRaceSource::roster(), kDomestique).context();
  EXPECT_FALSE(rider.sender);
  EXPECT_FALSE(rider.senderLabel);
  EXPECT_EQ(rider.meName, "Pavel Okafor");
  EXPECT_TRUE(rider.meInLineup);
  EXPECT_EQ(rider.holder, (RaceCallHolder{"Lars Brenner", "DS", false}));
  EXPECT_TRUE(rider.targets.at(2).me);
}

class PracticeCockpitTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    LiveRadioSounds::instance().resetForTesting();
    // The foreground check is replaced because a test run has no active window to depend on.
    // Sounds are switched on as well, so the races run with both conditions met, and TearDown
    // clears these shared settings again.
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(true);
  }
  void TearDown() override {
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // The view's ticker and the app's clock run together, in display-like steps.
  void runFor(LiveRaceController& live, milliseconds span, milliseconds step = milliseconds(50)) {
    // Moves the clock before the tick, so timers due within a step have fired when the controller
    // sees the new time. A span that is no multiple of the step overshoots: 120 ms in steps of 50
    // runs 150.
    for (milliseconds t{0}; t < span; t += step) {
      clock.advance(step);
      elapsed += step;
      live.tick(elapsed);
    }
  }
  // Carries on across calls of runFor, because the controller expects the total time since the
  // start and not the length of the last run.
  Micros elapsed{0};
};

TEST_F(PracticeCockpitTest, TheDirecteurSportifsPracticeRunsFromTheFirstFrameToTheFinish) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  run(live->start());
  EXPECT_EQ(live->snapshot().seq, 1008) << "the backfill and the frame of second 16";
  EXPECT_EQ(live->dots().size(), 5);
  ASSERT_TRUE(live->calls().context());
  EXPECT_EQ(live->calls().status(), RaceCallFeedStatus::live);

  // The first suggestion of a live alert goes out as a call, and the riders it names roger it.
  std::optional<LiveAlert> suggested;
  QStringList sentIds;
  // The limit of 15 minutes of virtual time ends the loop if the race fails to finish; the status
  // check after it then reports the failure instead of the test hanging.
  while (live->source().status().value() != LiveSourceStatus::finished && elapsed < std::chrono::minutes(15)) {
    runFor(*live, milliseconds(1000));
    if (suggested) continue;
    for (const LiveAlert& alert : live->snapshot().active()) {
      // Passes over alerts without a suggestion and those whose first-seen time is negative, so
      // what gets sent belongs to an alert first seen at time zero or later.
      if (!alert.suggestion || live->alertFirstSeen().value(alert.id) < Micros(0)) continue;
      const RaceCallSendOutcome outcome = run(live->sendSuggestion(alert));
      ASSERT_TRUE(outcome.sent()) << int(outcome.status);
      suggested = alert;
      sentIds << *outcome.callId;
      break;
    }
  }
  EXPECT_EQ(live->source().status().value(), LiveSourceStatus::finished);
  EXPECT_GE(live->snapshot().at, scenario(SimulatedRaceSource::endS() - 2));
  ASSERT_TRUE(suggested) << "the demo raises an alert with a suggestion";
  const QString callId = live->sentSuggestions().value(suggested->id);
  // Comparing whole lists checks two things at once: one call was sent, and the controller filed
  // that same call under the alert's id.
  EXPECT_EQ(QStringList(callId), sentIds);
  const std::optional<RaceCallEvent> call = live->callById(callId);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->call, suggested->suggestion->call);
  EXPECT_FALSE(live->calls().state().answersFor(callId).isEmpty()) << "the named riders answered";
  EXPECT_EQ(live->practice()->pendingAcks(), 0);
  // The controller is ticked for ten more seconds after the finish so that the eased spans can
  // settle. Easing only approaches its target, which is why the last check allows a difference of
  // 1e-6.
  runFor(*live, seconds(10));
  EXPECT_GE(live->viewSpanM(), 900);
  EXPECT_NEAR(live->ladderSpanS(), std::round(live->ladderSpanS()), 1e-6) << "eased to a whole number of seconds";
}

TEST_F(PracticeCockpitTest, APadCallIsAcknowledgedByEachRiderAtItsTime) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceDs();
  run(live->start());
  // The selection decides who receives the next word. With slot 2 selected the call goes to Kai
  // alone, and clearing the selection sends the following one to all five.
  live->selectSlot(2);
  const RaceCallSendOutcome toKai = run(live->sendWord("attack"));
  live->select(std::nullopt);
  const RaceCallSendOutcome toAll = run(live->sendWord("tempo"));
  ASSERT_TRUE(toKai.sent() && toAll.sent());
  EXPECT_EQ(toKai.callId, "practice-1");
  EXPECT_EQ(toAll.callId, "practice-2");
  // A rider's delay depends on his place within the call, not on his slot. Kai answers the call
  // meant for him after 1200 ms, but comes second in the call to all and answers that one after
  // 1600 ms.
  const struct {
    int atMs;
    int kai, all;
  } steps[] = {{1150, 0, 0}, {1200, 1, 1}, {1600, 1, 2}, {2400, 1, 4}, {2800, 1, 5}, {6000, 1, 5}};
  int done = 0;
  for (const auto& s : steps) {
    runFor(*live, milliseconds(s.atMs - done), milliseconds(50));
    done = s.atMs;
    EXPECT_EQ(live->calls().state().answersFor("practice-1").size(), s.kai) << s.atMs;
    EXPECT_EQ(live->calls().state().answersFor("practice-2").size(), s.all) << s.atMs;
  }
  const std::optional<LiveCallReach> kai = live->lastCallFor(kClimber);
  ASSERT_TRUE(kai);
  // Both calls reached Kai, and the later one counts as his last.
  EXPECT_EQ(kai->call.id, "practice-2");
  EXPECT_EQ(kai->answer, RaceCallAnswer::roger);
}

// The rider's practice: the scripted directeur sportif's calls go out as
// the demo reaches them, the viewer answers for himself, and disposing the
// cockpit stops the acknowledgements still to come.
TEST_F(PracticeCockpitTest, TheRidersPracticeFollowsTheScript) {
  std::unique_ptr<LiveRaceController> live = LiveRaceController::practiceRider();
  run(live->start());
  EXPECT_EQ(live->me()->rider.name, "Pavel Okafor");
  EXPECT_FALSE(live->calls().context()->sender);

  const auto callsHeld = [&] {
    QStringList out;
    // The events are held newest first, so prepending each one gives the calls in the order they
    // were sent.
    for (const RaceCallEvent& e : live->calls().state().events()) out.prepend(e.call);
    return out;
  };
  // The practice opens at second 16, so 2.9 s of running reaches second 18.9, just short of the
  // first scripted call. The later runs lead to seconds 19, 27 and 90.
  runFor(*live, milliseconds(2900));
  EXPECT_TRUE(callsHeld().isEmpty()) << "second 18.9";
  runFor(*live, milliseconds(100));
  EXPECT_EQ(callsHeld(), QStringList({"follow"})) << "second 19";
  EXPECT_FALSE(live->openCallForMe()) << "the call went to the leader";
  runFor(*live, milliseconds(8000));
  EXPECT_EQ(callsHeld(), QStringList({"follow", "easy"}));
  ASSERT_TRUE(live->openCallForMe());
  EXPECT_EQ(live->openCallForMe()->id, "practice-2");
  EXPECT_TRUE(live->calls().state().answersFor("practice-2").isEmpty()) << "nobody answers for the viewer";
  // A result that tests as false goes with success here: the open call is gone afterwards and the
  // roger is on record.
  EXPECT_FALSE(run(live->answer(RaceCallAnswer::roger)));
  EXPECT_FALSE(live->openCallForMe());
  EXPECT_EQ(live->lastCallFor(kDomestique)->answer, RaceCallAnswer::roger);

  runFor(*live, milliseconds(63000));
  EXPECT_EQ(callsHeld(), QStringList({"follow", "easy", "tempo"})) << "second 90";
  // The tempo call has only just gone out and its first answer is due 1.2 s later, so all four
  // acknowledgements are still waiting when the cockpit is disposed.
  EXPECT_EQ(live->practice()->pendingAcks(), 4) << "every rider but the viewer";
  PracticeCalls* practice = live->practice();
  const int answers = live->calls().state().answersFor("practice-3").size();
  live->dispose();
  EXPECT_EQ(practice->pendingAcks(), 0);
  // Five seconds would have let each of the waiting answers arrive, the last being due within 2.8
  // s of the call. An unchanged count shows that their timers were really stopped.
  clock.advance(seconds(5));
  EXPECT_EQ(live->calls().state().answersFor("practice-3").size(), answers);
}

}  // namespace
}  // namespace qor::test
