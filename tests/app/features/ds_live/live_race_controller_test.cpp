// The live race controller: frames into snapshots and dots, the eased
// spans, the selection, calls sent one at a time with their cues, the
// call-for-me cue, and a live race followed over the local backend.
#include "app/features/ds_live/controllers/live_race_controller.h"
#include "app/core/moments/qor_feel_settings.h"
#include "app/features/ds_live/services/broadcast_race_source.h"
#include "app/features/ds_live/services/ds_live_race_loader.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_socket.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>

#include <deque>

namespace qor::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const QDateTime kNow = SimulatedRaceSource::raceStart().addSecs(2500);
const QString kLeader = QStringLiteral("a1f0c3d29b10");
// Must be the rider in slot 2 of the demo roster, since the selection test picks him by that slot.
const QString kClimber = QStringLiteral("b27e55c0d4a8");

// Sends wait until the test answers them; the context is there at once.
class HeldCallApi : public RaceCallApi {
 public:
  std::optional<RaceCallContext> context_;
  struct Request {
    QString call;
    QJsonObject target;
    Completer<RaceCallResult> result;
  };
  std::deque<Request> requests;

  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind, QString) override {
    // Read when the controller asks, so open() can still add the viewer to the context before it
    // starts the controller.
    std::optional<RaceCallContext> answer = context_;
    co_return answer;
  }
  QCoro::Task<RaceCallResult> send(RaceDayKind, QString, QString call, QJsonObject target) override {
    requests.push_back({call, target, {}});
    // The coroutine waits on its own copy, while answerSend completes the one kept in requests.
    // Both stand for the same pending result, and the wait does not depend on the place of the
    // entry in the deque.
    Completer<RaceCallResult> done = requests.back().result;
    co_return co_await done;
  }
  QCoro::Task<RaceCallResult> answer(QString, RaceCallAnswer) override {
    RaceCallResult ok;
    ok.ok = true;
    co_return ok;
  }
};

// Sends nothing by itself: join keeps the two callbacks, and the test plays the server by calling
// them. They are emptied on leave, so events can be handed in only while the controller is joined.
class HandFeed : public RaceCallFeed {
 public:
  EventCallback onEvent;
  StatusCallback onStatus;
  void join(EventCallback e, StatusCallback s, QDateTime, QString) override {
    onEvent = std::move(e);
    onStatus = std::move(s);
  }
  QCoro::Task<> leave() override {
    onEvent = {};
    onStatus = {};
    co_return;
  }
};

// Frames when the test hands them in, on a race clock the test sets.
class HandSource : public LiveRaceSource {
 public:
  QList<LiveFrame> past;
  FrameHandler onFrame;
  QDateTime clockNow = kNow;
  // Lets a test check that disposing of the controller stops its source, and does so once.
  int stops = 0;

  const LiveCourse& course() const override { return SimulatedRaceSource::demoCourse(); }
  ValueNotifier<LiveSourceStatus>& status() override { return status_; }
  QList<LiveFrame> backfill() const override { return past; }
  void start(FrameHandler f) override { onFrame = std::move(f); }
  // Time passes in this source only when a test sets clockNow, so the ticker moves the
  // controller's easing without moving the race clock.
  void tick(std::chrono::microseconds) override {}
  QDateTime now() const override { return clockNow; }
  QCoro::Task<> stop() override {
    ++stops;
    // Lets go of the controller's handler, so no frame can reach it after the stop.
    onFrame = nullptr;
    co_return;
  }
  QCoro::Task<> retry() override { co_return; }

 private:
  // Starts as connecting; a test that needs the race live or finished sets the value itself.
  ValueNotifier<LiveSourceStatus> status_{LiveSourceStatus::connecting};
};

// Keeps one entry for each cue and finishes at once, so the size of chains is the number of cues
// played so far.
class RecordingPlayer : public LiveRadioPlayer {
 public:
  QList<QList<LiveRadioSound>> chains;
  QCoro::Task<> playChain(QList<LiveRadioSound> sounds, double) override {
    chains.push_back(sounds);
    co_return;
  }
  QCoro::Task<> preload() override { co_return; }
};

// A call as the feed and the send answer carry it. Its target has a kind next to the rk, whereas
// the target of a send request holds just the rk, or "all".
QJsonObject callPayload(const QString& id, qint64 seq, const QString& rk, const QDateTime& at) {
  return QJsonObject{{"id", id},
                     {"seq", seq},
                     {"call", "go"},
                     {"target", QJsonObject{{"kind", "rider"}, {"rk", rk}}},
                     {"by", QJsonObject{{"name", "Ann"}, {"role", "ds"}, {"rk", "ds"}}},
                     {"at", at.toString(Qt::ISODateWithMs)}};
}

// Sets nothing but the position of each rider, so the other numbers stay unset unless a test fills
// them in.
LiveFrame frameOf(qint64 seq, const QDateTime& at, QList<std::pair<QString, double>> riders) {
  LiveFrame f;
  f.seq = seq;
  f.at = at;
  for (const auto& [rk, d] : riders) {
    LiveRiderSample s;
    s.rk = rk;
    s.d = d;
    f.riders.append(s);
  }
  return f;
}

class LiveRaceControllerTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // The sounds and the feel settings are shared by the whole process, so what an earlier test
    // left in them is cleared here and again at the end.
    LiveRadioSounds::instance().resetForTesting();
    LiveRadioSounds::instance().setPlayer(player);
    // Fixes the answer, so the cues don't depend on whether the test run has the focus.
    LiveRadioSounds::instance().setForegroundForTesting([] { return true; });
    QorFeelSettings::instance().sounds().setValue(true);
    RaceCallContext c;
    c.raceId = "r";
    c.topic = "race-calls:r";
    c.open = true;
    c.sender = true;
    // The riders a call may go to are those of the demo roster, so kLeader and kClimber are known
    // to the calls as well as to the race.
    for (const LiveRosterRider& r : SimulatedRaceSource::roster().riders) {
      RaceCallRider rider;
      rider.name = r.name;
      rider.rk = r.rk;
      rider.slot = r.slot;
      c.targets.append(rider);
    }
    api.context_ = c;
  }
  void TearDown() override {
    // The controller goes before the shared sounds and settings are reset, so it can't act on them
    // halfway through.
    live.reset();
    LiveRadioSounds::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  // The view: the directeur sportif's without `meRk`.
  void open(std::optional<QString> meRk = std::nullopt, QList<LiveFrame> past = {},
            LiveRoster roster = SimulatedRaceSource::roster()) {
    // The viewer is named twice, in the context for the calls and in the setup for the race. The
    // context is not cleared when meRk is absent, so a test that opens both views has to open the
    // staff's first.
    if (meRk) {
      api.context_->meRk = meRk;
      api.context_->meInLineup = true;
    }
    auto ownedFeed = std::make_unique<HandFeed>();
    // The controller takes over the feed and the source. These plain pointers are valid while live
    // exists, and the next open() replaces them.
    feed = ownedFeed.get();
    auto ownedSource = std::make_unique<HandSource>();
    source = ownedSource.get();
    // Filled in before the start, which is when the controller takes its backfill.
    source->past = std::move(past);
    LiveRaceSetup setup;
    setup.meRk = meRk;
    setup.haptic = [this](QorHaptic h) { haptics.append(h); };
    live = std::make_unique<LiveRaceController>(
        std::make_unique<RaceCallsController>(RaceDayKind::zrl, "r", &api, std::move(ownedFeed), [] {}), nullptr,
        std::move(roster), std::move(ownedSource), std::move(setup));
    // Runs the start to its end, so the test can call onFrame and the feed's callbacks as soon as
    // open() returns.
    run(live->start());
  }
  // The index is the order in which the sends reached the api. A send that was turned away earlier
  // has no entry, and at() then throws instead of completing the wrong one.
  void answerSend(size_t index, std::optional<QJsonObject> call) {
    RaceCallResult result;
    result.ok = true;
    result.call = std::move(call);
    api.requests.at(index).result.complete(result);
  }

  // Declared before live and so destroyed after it, since the controller's calls hold its address.
  HeldCallApi api;
  HandFeed* feed = nullptr;
  HandSource* source = nullptr;
  std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>();
  QList<QorHaptic> haptics;
  std::unique_ptr<LiveRaceController> live;
};

LiveAlert suggesting(const char* id, const QString& rk) {
  LiveAlert alert;
  alert.id = id;
  alert.severity = LiveSeverity::warning;
  alert.suggestion = LiveSuggestion{"follow", rk, std::nullopt, "Tove"};
  return alert;
}

// While one call is on its way, every other send is told so: it plays no
// cue, records nothing, and the buttons read the controller as sending.
TEST_F(LiveRaceControllerTest, WhileACallIsOnItsWayOtherSendsAreBusy) {
  open();
  // The task runs up to the held answer and stays there, which keeps the controller in its sending
  // state for the checks below.
  QCoro::Task<RaceCallSendOutcome> first = live->sendWord("tempo");
  EXPECT_TRUE(live->sending());
  const RaceCallSendOutcome suggestion = run(live->sendSuggestion(suggesting("a1", kLeader)));
  const RaceCallSendOutcome word = run(live->sendWord("easy"));
  EXPECT_TRUE(suggestion.busy());
  EXPECT_TRUE(word.busy());
  EXPECT_FALSE(suggestion.failure) << "nothing to show: the send is not lost, it waits";
  EXPECT_TRUE(live->sentSuggestions().isEmpty());
  EXPECT_TRUE(player->chains.isEmpty());
  // The two busy sends were turned away before the api, so index 0 is still the first call.
  EXPECT_EQ(api.requests.size(), 1u);

  answerSend(0, callPayload("c1", 1, kLeader, kNow));
  const RaceCallSendOutcome sent = run(std::move(first));
  EXPECT_TRUE(sent.sent());
  EXPECT_EQ(sent.callId, "c1");
  EXPECT_FALSE(live->sending());
  EXPECT_EQ(player->chains.size(), 1) << "the cue of the call that went out";
  EXPECT_EQ(api.requests.at(0).target, (QJsonObject{{"all", true}})) << "no rider selected";
}

// Another staff member's call can land while ours is on its way: the
// suggestion keeps the call its own send got back.
TEST_F(LiveRaceControllerTest, ASuggestionRecordsTheCallItsSendGotBack) {
  open();
  feed->onStatus(RaceCallFeedStatus::live);
  QCoro::Task<RaceCallSendOutcome> pending = live->sendSuggestion(suggesting("a7", kLeader));
  // Their call arrives first and has the higher seq, 9 against 8, so it stays the last call even
  // after our answer is in.
  feed->onEvent("call", callPayload("theirs", 9, kClimber, kNow), {});
  answerSend(0, callPayload("mine", 8, kLeader, kNow));
  const RaceCallSendOutcome outcome = run(std::move(pending));
  ASSERT_TRUE(outcome.sent());
  EXPECT_EQ(live->calls().state().lastCall()->id, "theirs");
  // The last call is theirs at this point, so the id must come from the answer to the send;
  // looking it up in the state would record the wrong call.
  EXPECT_EQ(live->sentSuggestions(), (QHash<QString, QString>{{"a7", "mine"}}));
  EXPECT_EQ(api.requests.at(0).target, (QJsonObject{{"rk", kLeader}}));

  RaceCallResult refused;
  refused.reason = QStringLiteral("Calls are closed");
  QCoro::Task<RaceCallSendOutcome> failing = live->sendSuggestion(suggesting("a8", kLeader));
  api.requests.at(1).result.complete(refused);
  const RaceCallSendOutcome failed = run(std::move(failing));
  EXPECT_EQ(failed.failure, "Calls are closed");
  EXPECT_FALSE(live->sentSuggestions().contains("a8"));
  // One cue for the three events: our first call played it, while the other staff member's call
  // and the refused send were silent.
  EXPECT_EQ(player->chains.size(), 1);
}

// The feed replays the race's earlier calls at the join; only a call for
// the viewer made since (or up to 5 s before) the join gets the cue, once.
TEST_F(LiveRaceControllerTest, TheCallForMeCuePlaysForNewCallsOnly) {
  open(kClimber);
  feed->onStatus(RaceCallFeedStatus::connecting);
  // The cues column is a running total, so a silent step repeats the number before it. The join is
  // at kNow, the time the source's clock shows.
  const struct {
    const char* what;
    QString id;
    qint64 seq;
    QString rk;
    qint64 atS;  // from the join
    bool replayed;
    int cues;
  } steps[] = {
      {"replayed, from before the join", "old", 1, kClimber, -60, true, 0},
      {"live, 4 s before the join", "just", 2, kClimber, -4, false, 1},
      {"the same call again", "just", 2, kClimber, -4, false, 1},
      {"live, for someone else", "other", 3, kLeader, 10, false, 1},
      {"live, after the join", "new", 4, kClimber, 20, false, 2},
      {"live, stamped long before the join", "late", 5, kClimber, -30, false, 2},
  };
  for (const auto& s : steps) {
    clock.advance(milliseconds(500));  // past the cues' gap
    // The replayed step comes while the feed is still connecting; from the second step on the feed
    // is live.
    if (!s.replayed) feed->onStatus(RaceCallFeedStatus::live);
    // With 5 s of tolerance a stamp 4 s before the join still counts as new, and one 30 s before
    // it does not, even though it is delivered live.
    feed->onEvent("call", callPayload(s.id, s.seq, s.rk, kNow.addSecs(s.atS)), RaceCallDelivery{s.replayed});
    EXPECT_EQ(player->chains.size(), s.cues) << s.what;
  }
  ASSERT_TRUE(live->openCallForMe());
  // It has the highest seq and came last, though its stamp is 50 s older than that of "new".
  EXPECT_EQ(live->openCallForMe()->id, "late") << "the call is shown all the same";
}

TEST_F(LiveRaceControllerTest, FramesBuildSnapshotsAndDots) {
  const QDateTime t0 = kNow;
  open(std::nullopt, {frameOf(1, t0, {{kLeader, 1000}, {kClimber, 990}}),
                      frameOf(2, t0.addSecs(2), {{kLeader, 1020}, {kClimber, 1010}})});
  EXPECT_EQ(live->snapshot().seq, 2);
  EXPECT_EQ(live->previousSnapshot().seq, 1);
  EXPECT_EQ(live->dots().value(kLeader).baseM, 1020);
  EXPECT_EQ(live->dots().value(kLeader).correctionM, 0) << "backfill frames set no correction";
  for (const LiveAlert& alert : live->snapshot().alerts)
    EXPECT_EQ(live->alertFirstSeen().value(alert.id), LiveRaceController::kBackfillSeen);
  EXPECT_TRUE(haptics.isEmpty());

  // Moves the ticker to 1 s, which is the time the next frame's snapshot and dots are stamped with
  // below.
  live->tick(seconds(1));
  QSignalSpy changes(live.get(), &Notifier::changed);
  source->onFrame(frameOf(3, t0.addSecs(4), {{kLeader, 1100}, {kClimber, 1030}}));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(live->snapshot().seq, 3);
  EXPECT_EQ(live->snapshotClock(), seconds(1));
  const LiveDot leader = live->dots().value(kLeader);
  EXPECT_EQ(leader.setAt, milliseconds(1000));
  // The new position is 80 m past the old one. The correction is negative because the dot is still
  // drawn behind its new base, and it is held at 60 m however large the jump.
  EXPECT_EQ(leader.correctionM, -60) << "the jump is eased, within 60 m";
  EXPECT_EQ(live->lastFrameAt(), t0.addSecs(4));

  // Keeps the address too: a stale frame must leave the very same snapshot in place, not build an
  // equal one.
  const LiveSnapshot* held = &live->snapshot();
  // One frame repeats seq 3 and one goes back to 2. Both carry a later time and a far position, so
  // taking either of them would show at once.
  source->onFrame(frameOf(3, t0.addSecs(6), {{kLeader, 5000}}));
  source->onFrame(frameOf(2, t0.addSecs(6), {{kLeader, 5000}}));
  EXPECT_EQ(changes.count(), 1) << "a frame that is not newer changes nothing";
  EXPECT_EQ(&live->snapshot(), held);
  EXPECT_EQ(live->dots().value(kLeader), leader);

  live->dispose();
  EXPECT_EQ(source->stops, 1);
  // The controller is disposed of but not destroyed, so it still owns the source and the pointer
  // is good.
  source->past.clear();
}

// A rider who does not share his numbers is followed by position only, in
// the staff's view; in his own view he still sees them.
TEST_F(LiveRaceControllerTest, NumbersOfRidersWhoDoNotShareAreDroppedOnArrival) {
  LiveRoster roster = SimulatedRaceSource::roster();
  roster.riders[1].sharesLive = false;
  const QString privateRk = roster.riders[1].rk;
  const QString sharingRk = roster.riders[0].rk;
  LiveFrame frame = frameOf(1, kNow, {{sharingRk, 1000}, {privateRk, 990}});
  for (LiveRiderSample& s : frame.riders) {
    s.w = 420;
    s.wkg = 6.0;
    s.hr = 181;
    s.cad = 95;
    s.dw = 60;
    s.kph = 44;
  }
  // The staff's view has to come first, because open() adds the viewer to the shared context and
  // does not take him out again.
  for (const std::optional<QString>& me : {std::optional<QString>(), std::optional<QString>(privateRk)}) {
    SCOPED_TRACE(me ? "own view" : "staff view");
    open(me, {}, roster);
    source->onFrame(frame);
    const std::optional<LiveRiderState> hidden = live->snapshot().rider(privateRk);
    const std::optional<LiveRiderState> shown = live->snapshot().rider(sharingRk);
    ASSERT_TRUE(hidden && shown && hidden->sample && shown->sample);
    EXPECT_EQ(shown->sample->w, 420);
    EXPECT_EQ(hidden->sample->d, 990) << "position and gaps stay";
    EXPECT_EQ(hidden->sample->kph, 44);
    if (me) {
      EXPECT_EQ(hidden->sample->w, 420);
      EXPECT_EQ(hidden->sample->hr, 181);
    } else {
      // Power, its ratio to weight, heart rate, cadence and dw go; the speed checked above stays,
      // as it belongs to following the position.
      EXPECT_FALSE(hidden->sample->w || hidden->sample->wkg || hidden->sample->hr || hidden->sample->cad ||
                   hidden->sample->dw);
      // The trail is checked as well, since a history kept from the dropped values would give them
      // away.
      EXPECT_TRUE(hidden->wkgTrail.isEmpty());
    }
    live->dispose();
    live.reset();
  }
}

TEST_F(LiveRaceControllerTest, TheSpansEaseTowardsTheRaceOnTheTicker) {
  open();
  live->tick(milliseconds(500));
  EXPECT_EQ(live->viewSpanM(), LiveRaceController::kInitialViewSpanM) << "nothing before the first frame";
  source->onFrame(frameOf(1, kNow, {{kLeader, 5000}, {kClimber, 3000}}));
  live->tick(milliseconds(600));
  // Riders 2000 m apart call for a span of 2300 m.
  EXPECT_DOUBLE_EQ(live->viewSpanM(), 2300) << "the first easing goes straight to the target";
  EXPECT_EQ(live->ladderSpanS(), std::round(live->ladderSpanS()));
  EXPECT_GE(live->ladderSpanS(), 20);
  source->onFrame(frameOf(2, kNow.addSecs(2), {{kLeader, 5040}, {kClimber, 4990}}));
  live->tick(milliseconds(700));
  // The 50 m gap calls for 900 m. From 600 to 700 ms is a quarter of the 0.4 s the easing takes,
  // so the span is 2300 − 1400 × 0.25 = 1950.
  EXPECT_DOUBLE_EQ(live->viewSpanM(), 2300 + (900 - 2300) * 0.25);
  live->tick(milliseconds(1100));
  EXPECT_DOUBLE_EQ(live->viewSpanM(), 900) << "the whole way after 0.4 s";
}

TEST_F(LiveRaceControllerTest, SelectionAndFocus) {
  open();
  QSignalSpy changes(live.get(), &Notifier::changed);
  // Focus needs a selected rider, so without one the toggle does nothing.
  live->toggleFocus();
  EXPECT_FALSE(live->focus());
  live->selectSlot(2);
  EXPECT_EQ(live->selectedRk(), kClimber);
  live->toggleFocus();
  EXPECT_TRUE(live->focus());
  const int seen = changes.count();
  live->select(kClimber);
  EXPECT_EQ(changes.count(), seen) << "the same rider again";
  // No rider has this slot. The selection is cleared, and the focus goes with it.
  live->selectSlot(9);
  EXPECT_FALSE(live->selectedRk());
  EXPECT_FALSE(live->focus());
  EXPECT_EQ(haptics, (QList<QorHaptic>{QorHaptic::selection, QorHaptic::selection}));
  // Before the start the clock stands at 0 instead of counting up from -30.
  source->clockNow = SimulatedRaceSource::raceStart().addSecs(-30);
  EXPECT_EQ(live->raceClock(), milliseconds(0));
  source->clockNow = SimulatedRaceSource::raceStart().addSecs(30);
  EXPECT_EQ(live->raceClock(), seconds(30));
}

// The race clock counts race time until the finish and stands there: at the
// frame that ended the race, or at the last frame when the source ended the
// race after it (the demo race), whatever time goes by after.
TEST_F(LiveRaceControllerTest, TheRaceClockStopsAtTheFinish) {
  const QDateTime start = SimulatedRaceSource::raceStart();
  for (const bool finalFrame : {true, false}) {
    SCOPED_TRACE(finalFrame ? "a frame ends the race" : "the source ends it after its last frame");
    open();
    source->status().setValue(LiveSourceStatus::live);
    source->onFrame(frameOf(1, start.addSecs(100), {{kClimber, 900}}));
    // Ten seconds after the last frame: while the race is live the clock follows the source and
    // not the frames.
    source->clockNow = start.addSecs(110);
    EXPECT_EQ(live->raceClock(), seconds(110)) << "live: the source's time";
    source->status().setValue(LiveSourceStatus::finished);
    if (finalFrame) {
      source->onFrame(frameOf(2, start.addSecs(120), {{kClimber, 1000}}));
      // Comes after the frame that ended the race, so the clock must stay at 120 s and not move on
      // to 130.
      source->onFrame(frameOf(3, start.addSecs(130), {{kClimber, 1080}}));
    }
    source->clockNow = start.addSecs(400);
    // Without a final frame the clock goes back to the last frame's 100 s, although it showed 110
    // while the race was live.
    EXPECT_EQ(live->raceClock(), seconds(finalFrame ? 120 : 100));
    live.reset();
  }
}

// Over the demo race: a critical alert that comes up live buzzes the
// directeur sportif, never one of the backfill and never in a rider's view.
TEST_F(LiveRaceControllerTest, OnlyNewCriticalAlertsBuzzTheDirecteurSportif) {
  for (const std::optional<QString>& meRk : {std::optional<QString>(), std::optional<QString>(kClimber)}) {
    haptics.clear();
    LiveRaceSetup setup;
    setup.meRk = meRk;
    setup.haptic = [this](QorHaptic h) { haptics.append(h); };
    auto demo = std::make_unique<SimulatedRaceSource>();
    // Taken before the source is moved into the controller, and used below to see when the race is
    // over.
    SimulatedRaceSource* running = demo.get();
    LiveRaceController race(
        std::make_unique<RaceCallsController>(RaceDayKind::zrl, "r", &api, std::make_unique<HandFeed>(), [] {}),
        nullptr, SimulatedRaceSource::roster(), std::move(demo), std::move(setup));
    run(race.start());
    EXPECT_FALSE(haptics.contains(QorHaptic::medium));

    // The controller's own ticks drive the demo race in steps of 100 ms, and the source's finished
    // status ends the loop.
    for (Micros t{0}; running->status().value() != LiveSourceStatus::finished; t += milliseconds(100)) race.tick(t);
    // Collects ticks and not alerts, because two critical alerts that come up at the same tick
    // buzz once.
    QSet<qint64> liveCritical;  // the ticks at which critical alerts came up
    for (const LiveAlert& alert : race.snapshot().alerts)
      if (alert.severity == LiveSeverity::critical && race.alertFirstSeen().value(alert.id) >= Micros(0))
        liveCritical.insert(race.alertFirstSeen().value(alert.id).count());
    // Without this the count below could match at zero and prove nothing.
    EXPECT_FALSE(liveCritical.isEmpty());
    EXPECT_EQ(haptics.count(QorHaptic::medium), meRk ? 0 : liveCritical.size());
  }

  // The same race as the backfill of a view opened after the finish.
  haptics.clear();
  // The frames lie 2 s apart from the start of the demo to its end, and the view gets them in one
  // go.
  QList<LiveFrame> past;
  for (double x = SimulatedRaceSource::kStartS; x <= SimulatedRaceSource::endS(); x += 2)
    past.append(SimulatedRaceSource::frameAt(x));
  open(std::nullopt, past);
  int critical = 0;
  for (const LiveAlert& alert : live->snapshot().alerts) {
    EXPECT_EQ(live->alertFirstSeen().value(alert.id), LiveRaceController::kBackfillSeen);
    if (alert.severity == LiveSeverity::critical) ++critical;
  }
  // Makes sure the backfill did hold critical alerts, so the silence checked next means something.
  EXPECT_GT(critical, 0);
  EXPECT_TRUE(haptics.isEmpty());
  // This frame arrives live but carries on the race of the backfill, so alerts that are still up
  // must keep their first-seen mark.
  source->onFrame(SimulatedRaceSource::frameAt(SimulatedRaceSource::endS() + 2));
  EXPECT_TRUE(haptics.isEmpty()) << "the backfill's alerts are not new to a live frame";
}

// The demo league's Stage 4, watched by its manager over the local
// backend: frames broadcast on the team's topic reach the snapshot.
class LiveRaceTopicTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Set before the base class sets up the backend, so that the library is in place by the time a
    // socket is opened.
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    // The order matters: the controller lets go of its source and calls first, then the channels
    // are removed and the remaining work settles, and only then does the test leave the league the
    // channels belonged to.
    live.reset();
    run(SupabaseService::client().realtime().removeAllChannels());
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  std::unique_ptr<LiveRaceController> live;
};

TEST_F(LiveRaceTopicTest, TheStaffFollowStageFourOnTheTeamTopic) {
  const QString stage = QStringLiteral("40000000-0000-4000-8000-000000000004");
  // The race is loaded as this user, and the watch flag and topic checked below are his.
  signInAs("manager@demo.qorvane.test");
  const std::optional<DsLiveRace> race = run(loadDsLiveRace(RaceDayKind::stage, stage));
  ASSERT_TRUE(race);
  ASSERT_TRUE(race->context.watch);
  ASSERT_FALSE(race->roster.riders.isEmpty());
  const QString rk = race->roster.riders.first().rk;
  auto source =
      std::make_unique<BroadcastRaceSource>(std::make_shared<const LiveCourse>(race->course), race->context.topic);
  // Kept before the move, as the controller owns the source from then on.
  BroadcastRaceSource* broadcast = source.get();
  // No api or feed is handed in here, unlike in the fixture above, so the calls don't go through
  // the hand-driven fakes.
  live = std::make_unique<LiveRaceController>(std::make_unique<RaceCallsController>(RaceDayKind::stage, stage), nullptr,
                                              race->roster, std::move(source));
  run(live->start());
  // The source must have joined its topic before the frame goes out, since a broadcast is not kept
  // for those who join later.
  ASSERT_TRUE(waitUntil([&] { return broadcast->status().value() == LiveSourceStatus::waiting; }));

  QSignalSpy changes(live.get(), &Notifier::changed);
  // The frame is stamped 700 ms in the past, like one that took a while to arrive.
  const qint64 ts = clock.nowDateTime().toMSecsSinceEpoch() - 700;
  // The "realtime:" prefix belongs to the channel name on the wire; the race's context holds the
  // bare topic.
  backend.realtime().broadcastPrivate(
      QStringLiteral("realtime:") + race->context.topic, QStringLiteral("frame"),
      QJsonObject{{"v", 1}, {"seq", 41}, {"ts", ts}, {"riders", QJsonArray{QJsonObject{{"rk", rk}, {"d", 1234.5}}}}});
  ASSERT_TRUE(waitUntil([&] { return live->snapshot().seq == 41; }));
  EXPECT_EQ(live->snapshot().rider(rk)->sample->d, 1234.5);
  EXPECT_EQ(live->dots().value(rk).baseM, 1234.5);
  EXPECT_EQ(live->source().status().value(), LiveSourceStatus::live);
  EXPECT_GE(changes.count(), 1);
}

}  // namespace
}  // namespace qor::test
