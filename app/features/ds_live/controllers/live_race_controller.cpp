/*
 * Turns the frames of one race source into snapshots, rider dots and alerts, and joins them with
 * race calls and team radio. start() feeds the backfill and then the live frames through the same
 * ingest(), while tick() advances the clock that ingest() stamps on what it stores, and drives the
 * source, the radio and the practice script. Listeners hear of changes through changedNow(), which
 * falls silent after dispose(). Callbacks test disposed_ for the same reason, and coroutines that
 * touch members after a wait also hold a QPointer to the controller.
 */
#include "app/features/ds_live/controllers/live_race_controller.h"

#include "app/core/moments/qor_feedback.h"
#include "app/features/ds_live/practice/practice_calls.h"
#include "app/features/ds_live/radio/simulated_radio_presence.h"
#include "app/features/ds_live/services/live_radio_sounds.h"
#include "app/features/ds_live/services/simulated_race_source.h"
#include "lib/base/unhandled.h"

#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The demo scenario's second 0 is this far after the demo race's start.
constexpr qint64 kScenarioOriginS = 2460;
// Bounds the correction in both directions: a dot standing 100 m ahead of its rider's new sample
// gets a correction of 60 m, not 100.
constexpr double kMaxCorrectionM = 60;

// Both snapshot pointers start on this shared object and are only replaced by non-null ones, so
// the accessors can dereference them untested.
std::shared_ptr<const LiveSnapshot> emptySnapshot() {
  static const std::shared_ptr<const LiveSnapshot> empty = std::make_shared<const LiveSnapshot>(LiveSnapshot::empty());
  return empty;
}

Millis millisOf(Micros t) {
  return std::chrono::duration_cast<Millis>(t);
}

std::unique_ptr<LiveRaceController> practiceFor(std::optional<QString> meRk, QList<LiveScriptCall> script) {
  auto source = std::make_unique<SimulatedRaceSource>();
  const LiveRoster roster = SimulatedRaceSource::roster();
  // The practice clock keeps this raw pointer and the calls controller keeps one to the practice's
  // api. Members are destroyed in reverse order of declaration, so calls_ goes before practice_
  // and practice_ before source_; keep that order in the class.
  SimulatedRaceSource* demo = source.get();
  auto practice = std::make_unique<PracticeCalls>([demo] { return demo->now(); }, roster, meRk);
  auto radio = std::make_unique<SimulatedRadioPresence>(roster, !meRk.has_value(),
                                                        SimulatedRaceSource::raceStart().addSecs(kScenarioOriginS));
  auto calls = std::make_unique<RaceCallsController>(RaceDayKind::zrl, roster.raceId, &practice->api(),
                                                     practice->feed(), [] { QorFeedback::instance().heavy(); });
  LiveRaceSetup setup;
  setup.meRk = std::move(meRk);
  setup.practice = std::move(practice);
  setup.script = std::move(script);
  return std::make_unique<LiveRaceController>(std::move(calls), std::move(radio), roster, std::move(source),
                                              std::move(setup));
}

}  // namespace

// The source must not be null, since its course is read here. engine_ is built from source_ and
// roster_, which therefore have to stay declared before it.
LiveRaceController::LiveRaceController(std::unique_ptr<RaceCallsController> calls,
                                       std::unique_ptr<LiveRadioSource> radio, LiveRoster roster,
                                       std::unique_ptr<LiveRaceSource> source, LiveRaceSetup setup)
    : source_(std::move(source)),
      practice_(std::move(setup.practice)),
      radio_(radio ? std::move(radio) : std::make_unique<PolledRadioPresence>()),
      calls_(std::move(calls)),
      roster_(std::move(roster)),
      meRk_(std::move(setup.meRk)),
      script_(std::move(setup.script)),
      haptic_(setup.haptic ? std::move(setup.haptic) : std::function<void(QorHaptic)>([](QorHaptic h) {
        QorFeedback::instance().play(h, std::nullopt);
      })),
      engine_(source_->course(), roster_),
      snapshot_(emptySnapshot()),
      previousSnapshot_(emptySnapshot()),
      lastFrameAt_(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())) {}

LiveRaceController::~LiveRaceController() {
  dispose();
}

std::unique_ptr<LiveRaceController> LiveRaceController::practiceDs() {
  return practiceFor(std::nullopt, {});
}

QString LiveRaceController::practiceRiderRk() {
  return QStringLiteral("c90d1e7f3b22");
}

std::unique_ptr<LiveRaceController> LiveRaceController::practiceRider() {
  return practiceFor(practiceRiderRk(), {
                                            {19, QStringLiteral("follow"), QStringLiteral("a1f0c3d29b10")},
                                            {27, QStringLiteral("easy"), practiceRiderRk()},
                                            {90, QStringLiteral("tempo"), std::nullopt},
                                            {430, QStringLiteral("get_ready"), QStringLiteral("e4c2a9b81f07")},
                                        });
}

void LiveRaceController::changedNow() {
  if (!disposed_) notify();
}

QCoro::Task<> LiveRaceController::start() {
  if (started_ || disposed_) co_return;
  // Set before the first wait, so a second call made while the calls are still loading returns at
  // once.
  started_ = true;
  // Taken before the calls load, because onCalls() compares the stamps of replayed calls with it.
  joinedAt_ = source_->now();
  // The backfill goes in before the source starts, so the live frames build on the history and not
  // the other way round.
  for (const LiveFrame& frame : source_->backfill()) ingest(frame, true);
  source_->start([this](const LiveFrame& frame) { ingest(frame, false); });
  listening_.append(connect(&source_->status(), &Notifier::changed, this, [this] { changedNow(); }));
  listening_.append(connect(&radio_->presence(), &Notifier::changed, this, [this] { changedNow(); }));
  listening_.append(connect(calls_.get(), &RaceCallsController::changed, this, [this] { onCalls(); }));
  // Loaded last, with onCalls() already connected, so changes made by the load are heard.
  co_await calls_->load();
}

// Works on its own copy and clears only the numbers; the rider's position stays. A sample whose
// rider is not on the roster passes unchanged.
LiveFrame LiveRaceController::withoutUnsharedNumbers(LiveFrame frame) const {
  for (LiveRiderSample& sample : frame.riders) {
    if (meRk_ && sample.rk == *meRk_) continue;  // a rider always sees his own numbers
    const std::optional<LiveRosterRider> rider = roster_.byRk(sample.rk);
    if (!rider || rider->sharesLive) continue;
    sample.w.reset();
    sample.wkg.reset();
    sample.hr.reset();
    sample.cad.reset();
    sample.dw.reset();
  }
  return frame;
}

void LiveRaceController::ingest(const LiveFrame& arrived, bool backfill) {
  if (disposed_) return;
  // A rider who keeps his numbers to himself is followed by position only:
  // what he did not share never reaches the engine, its alerts or a painter.
  const LiveFrame frame = withoutUnsharedNumbers(arrived);
  std::shared_ptr<const LiveSnapshot> next = engine_.ingest(frame);
  // When the engine gives nothing new, the dots, the alerts and the last frame time stay as they
  // were and nobody is notified.
  if (!next || next == snapshot_) return;
  previousSnapshot_ = snapshot_;
  snapshot_ = std::move(next);
  snapshotClock_ = clock_;

  const Millis now = millisOf(clock_);
  for (const LiveRiderSample& sample : frame.riders) {
    const auto old = dots_.constFind(sample.rk);
    const bool hasOld = old != dots_.constEnd();
    // The engine's speed comes first, then the speed of the rider's previous dot, then zero for a
    // rider seen for the first time without a state.
    double speed = 0;
    if (const std::optional<LiveRiderState> state = snapshot_->rider(sample.rk))
      speed = state->speed;
    else if (hasOld)
      speed = old->speed;
    // How far the old dot, carried on to this moment, is from the new sample: at 1012 m against a
    // sample of 1000 m the correction is 12. Backfilled frames and new riders have none.
    double correction = 0;
    if (!backfill && hasOld)
      correction = std::clamp(old->position(frame.at, now) - sample.d, -kMaxCorrectionM, kMaxCorrectionM);
    dots_.insert(sample.rk, LiveDot{sample.d, frame.at, speed, correction, now});
  }
  others_ = frame.fieldM;
  lastFrameAt_ = frame.at;
  // The race ends with the first frame that says so.
  if (source_->status().value() != LiveSourceStatus::finished)
    finishedAt_.reset();
  else if (!finishedAt_)
    finishedAt_ = frame.at;

  // An alert is fresh when its first sighting carries the current clock reading, so one that stays
  // open does not buzz again on later ticks. Backfilled alerts are stamped a day below zero, which
  // the clock does not match when a live frame repeats them.
  bool freshCritical = false;
  for (const LiveAlert& alert : snapshot_->alerts) {
    if (!alertFirstSeen_.contains(alert.id)) alertFirstSeen_.insert(alert.id, backfill ? kBackfillSeen : clock_);
    if (!backfill && alertFirstSeen_.value(alert.id) == clock_ && alert.isOpen() &&
        alert.severity == LiveSeverity::critical)
      freshCritical = true;
  }
  // One pulse per frame however many critical alerts it brings, and none in a rider's own view.
  if (freshCritical && !meRk_ && haptic_) haptic_(QorHaptic::medium);
  changedNow();
}

void LiveRaceController::tick(Micros elapsed) {
  if (disposed_) return;
  // elapsed is the total time, not a step, so the difference has to be taken before clock_ moves
  // on. clock_ in turn is set before the source ticks, because frames delivered during that tick
  // are stamped with it.
  easeViews(elapsed - clock_);
  clock_ = elapsed;
  source_->tick(elapsed);
  // The source's tick can reach listeners through ingest(), and one of them may have disposed the
  // controller.
  if (disposed_) return;
  radio_->tick(source_->now());
  if (const std::optional<OnAirEdge> edge = onAir_.update(elapsed, radio_->presence().value().senders)) {
    LiveRadioSounds::instance().onAir(!meRk_, *edge == OnAirEdge::start);
    changedNow();
  }
  runScript();
}

void LiveRaceController::runScript() {
  if (!practice_) return;
  const auto* demo = dynamic_cast<const SimulatedRaceSource*>(source_.get());
  if (!demo) return;
  const double second = demo->scenarioS();
  // Stops at the first entry that is not due yet, which is why the script must be in time order.
  // After a long gap between ticks every due entry goes out in one pass.
  while (scriptIndex_ < script_.size() && script_.at(scriptIndex_).atS <= second) {
    // The index moves on before the call is sent, so an entry is used once whatever the sending
    // sets off.
    const LiveScriptCall entry = script_.at(scriptIndex_++);
    // The demo opens at its second 16: what the script had before is past.
    if (entry.atS >= SimulatedRaceSource::kStartS) practice_->dsSends(entry.call, entry.rk);
    if (disposed_) return;
  }
}

void LiveRaceController::easeViews(Micros dt) {
  // Returning before eased_ is set lets the first snapshot with content jump straight to its
  // spans.
  if (snapshot_->isEmpty()) return;
  const double lead = snapshot_->leadM;
  double tail = lead;
  double maxGap = 0;
  for (const LiveRiderState& state : snapshot_->riders) {
    if (state.sample) tail = std::min(tail, state.sample->d);
    maxGap = std::max(maxGap, state.gapS.value_or(0));
  }
  // The span from leader to last rider plus 300 m, within bounds: 1400 m between them gives 1700,
  // while 500 m gives 800 and is raised to 900. Riders without a sample do not count.
  const double viewTarget = std::clamp(lead - tail + 300, 900.0, 5200.0);
  // The largest gap plus 18 percent, rounded up to whole tens: 42 s becomes 49.56 and then 50.
  const double ladderTarget = std::clamp(std::ceil(maxGap * 1.18 / 10) * 10, 20.0, 180.0);
  // The share of the remaining distance covered in this step: 16 ms gives 0.04, and from 400 ms on
  // the target is reached at once. A clock that steps back gives 0.
  const double k = eased_ ? std::clamp(double(dt.count()) / 1e6 * 2.5, 0.0, 1.0) : 1.0;
  eased_ = true;
  viewSpanM_ += (viewTarget - viewSpanM_) * k;
  ladderSpanS_ += (ladderTarget - ladderSpanS_) * k;
}

void LiveRaceController::onCalls() {
  if (disposed_) return;
  const RaceCallFeedState& state = calls_->state();
  int rogers = 0;
  for (const RaceCallFeedState::Answers& answers : state.acks())
    for (const RaceCallAck& ack : answers)
      if (ack.answer == RaceCallAnswer::roger) ++rogers;
  // Compares totals over all calls, so several rogers arriving in one update make one sound.
  if (!meRk_ && rogers > rogers_) LiveRadioSounds::instance().rogerIn();
  rogers_ = rogers;

  if (meRk_) {
    // The id is remembered even when the call is too old for a cue, so later updates with the same
    // open call stay silent.
    if (const std::optional<RaceCallEvent> open = openCallForMe(); open && open->id != lastCallForMeId_) {
      lastCallForMeId_ = open->id;
      // The feed replays the race's earlier calls at the join: only a call
      // made since (or just before) deserves the cue.
      const bool fresh = !open->at || !joinedAt_ || *open->at >= joinedAt_->addSecs(-kCallForMeGrace.count());
      // Having joined at 14:00:00, a call stamped 13:59:55 still sounds and one from 13:59:54 does
      // not. A call without a stamp counts as fresh.
      if (fresh) LiveRadioSounds::instance().callForMe(open->id);
    }
  }
  changedNow();
}

QDateTime LiveRaceController::now() const {
  return source_->now();
}

Millis LiveRaceController::raceClock() const {
  // At the finish the clock stops: at the frame that ended the race, or at
  // the last frame when the source ended it after its last frame.
  QDateTime end = now();
  if (source_->status().value() == LiveSourceStatus::finished && (finishedAt_ || !snapshot_->isEmpty()))
    end = finishedAt_.value_or(lastFrameAt_);
  // Without a valid start the clock reads zero, and so it does before the start, where the
  // difference is negative.
  const qint64 ms = roster_.startsAt.isValid() ? roster_.startsAt.msecsTo(end) : 0;
  return Millis(std::max<qint64>(0, ms));
}

std::optional<LiveRiderState> LiveRaceController::me() const {
  if (!meRk_) return std::nullopt;
  return snapshot_->rider(*meRk_);
}

double LiveRaceController::fieldSpeed() const {
  QList<double> speeds;
  for (const LiveRiderState& state : snapshot_->riders)
    if (state.speed > 1) speeds.append(state.speed);
  if (speeds.isEmpty()) return 10;
  std::sort(speeds.begin(), speeds.end());
  // With an even count this takes the upper of the two middle values: 9, 10, 12 and 13 give 12.
  return speeds.at(speeds.size() / 2);
}

DsRadioStatus LiveRaceController::dsRadio() const {
  return DsRadioStatus::of(radio_->presence().value(), onAir_.state());
}

// Relies on the feed listing its newest event first. Before the calls have a context there is no
// open call.
std::optional<RaceCallEvent> LiveRaceController::openCallForMe() const {
  const std::optional<RaceCallContext>& context = calls_->context();
  if (!context || !meRk_) return std::nullopt;
  const RaceCallFeedState& state = calls_->state();
  for (const RaceCallEvent& event : state.events()) {
    if (!event.isForMe(context->meRk, context->meInLineup)) continue;
    // Only the newest call for the viewer can be open.
    if (state.myAnswer(event.id, context->meRk)) return std::nullopt;
    return event;
  }
  return std::nullopt;
}

std::optional<LiveCallReach> LiveRaceController::lastCallFor(const QString& rk) const {
  const std::optional<RaceCallContext>& context = calls_->context();
  if (!context) return std::nullopt;
  const RaceCallFeedState& state = calls_->state();
  for (const RaceCallEvent& event : state.events()) {
    if (event.handover() || event.call == u"cancel") continue;
    if (!event.recipients(context->targets).contains(rk)) continue;
    // The reach starts without an answer, so a call the rider has not reacted to is still
    // returned.
    LiveCallReach reach{std::nullopt, event};
    const auto answers = state.acks().constFind(event.id);
    if (answers != state.acks().constEnd()) {
      const auto mine = answers->constFind(rk);
      if (mine != answers->constEnd()) reach.answer = mine->answer;
    }
    return reach;
  }
  return std::nullopt;
}

std::optional<RaceCallEvent> LiveRaceController::callById(const QString& id) const {
  for (const RaceCallEvent& event : calls_->state().events())
    if (event.id == id) return event;
  return std::nullopt;
}

QCoro::Task<std::optional<QString>> LiveRaceController::answer(RaceCallAnswer answer) {
  const std::optional<RaceCallEvent> open = openCallForMe();
  // With no open call the result is empty, the same as after a successful answer.
  if (!open || disposed_) co_return std::nullopt;
  std::optional<QString> outcome = co_await calls_->answer(open->id, answer);
  co_return outcome;
}

// The alert is taken by value because its id is needed after the wait, when the snapshot it came
// from may have been replaced.
QCoro::Task<RaceCallSendOutcome> LiveRaceController::sendSuggestion(LiveAlert alert) {
  if (!alert.suggestion) co_return RaceCallSendOutcome();
  QPointer<LiveRaceController> self(this);
  const RaceCallSendOutcome outcome = co_await sendCall(alert.suggestion->call, alert.suggestion->target());
  if (!self || self->disposed_) co_return RaceCallSendOutcome();
  // The id this very send got back: the feed's newest call may be someone else's.
  if (outcome.sent() && outcome.callId) {
    self->sentSuggestions_.insert(alert.id, *outcome.callId);
    self->changedNow();
  }
  co_return outcome;
}

QCoro::Task<RaceCallSendOutcome> LiveRaceController::sendWord(QString call) {
  // The target is fixed before the wait, so a selection changed while the call is on its way does
  // not redirect it.
  QJsonObject target;
  if (selectedRk_)
    target.insert(QStringLiteral("rk"), *selectedRk_);
  else
    target.insert(QStringLiteral("all"), true);
  RaceCallSendOutcome outcome = co_await sendCall(std::move(call), std::move(target));
  co_return outcome;
}

QCoro::Task<RaceCallSendOutcome> LiveRaceController::sendCall(QString call, QJsonObject target) {
  if (disposed_) co_return RaceCallSendOutcome();
  QPointer<LiveRaceController> self(this);
  // Read before the call word is moved into the request below.
  const bool priority = call == u"crash";
  const RaceCallSendOutcome outcome = co_await calls_->sendCall(std::move(call), std::move(target));
  // After a dispose the caller gets an empty outcome, even if the call did go out.
  if (!self || self->disposed_) co_return RaceCallSendOutcome();
  if (outcome.sent()) LiveRadioSounds::instance().callSent(priority);
  co_return outcome;
}

void LiveRaceController::select(std::optional<QString> rk) {
  if (disposed_ || rk == selectedRk_) return;
  selectedRk_ = std::move(rk);
  // Focus needs a selected rider, so clearing the selection ends it; moving to another rider keeps
  // it.
  if (!selectedRk_) focus_ = false;
  if (haptic_) haptic_(QorHaptic::selection);
  changedNow();
}

void LiveRaceController::selectSlot(int slot) {
  const std::optional<LiveRosterRider> rider = roster_.bySlot(slot);
  select(rider ? std::optional<QString>(rider->rk) : std::nullopt);
}

void LiveRaceController::toggleFocus() {
  if (disposed_ || !selectedRk_) return;
  focus_ = !focus_;
  changedNow();
}

// The flag goes up first, so anything the steps below set off finds the controller closed. The
// parts are only shut down here and stay allocated until destruction, so the accessors still work
// afterwards.
void LiveRaceController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (const QMetaObject::Connection& c : listening_) disconnect(c);
  listening_.clear();
  radio_->dispose();
  // Stopping is a coroutine and is not waited for here.
  startDetached(source_->stop());
  if (practice_) practice_->dispose();
  calls_->dispose();
  // Drops every remaining listener of changed().
  disconnect(this, &Notifier::changed, nullptr, nullptr);
}

}  // namespace qor
