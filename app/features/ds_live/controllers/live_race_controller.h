#pragma once

#include "app/core/moments/qor_moment_spec.h"
#include "app/features/ds_live/logic/live_engine.h"
#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/models/live_snapshot.h"
#include "app/features/ds_live/practice/practice_calls.h"
#include "app/features/ds_live/radio/ds_radio_status.h"
#include "app/features/ds_live/radio/live_radio_source.h"
#include "app/features/ds_live/radio/radio_on_air.h"
#include "app/features/ds_live/services/live_race_source.h"
#include "app/features/race_calls/race_calls_api.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

// One directeur-sportif call of a practice script: at a scenario second of
// the demo race, a call word to a rider (or to everybody without one).
struct LiveScriptCall {
  double atS = 0;
  QString call;
  std::optional<QString> rk;
};

// The last call that reached a rider, with the rider's answer if any.
struct LiveCallReach {
  std::optional<RaceCallAnswer> answer;
  RaceCallEvent call;
};

// What a live race view is, besides its calls, radio, roster and source.
struct LiveRaceSetup {
  // The viewer's own rider key; none in the directeur sportif's view.
  std::optional<QString> meRk;
  // The scripted calls of a practice race; owned.
  std::unique_ptr<PracticeCalls> practice;
  // In time order; sent only over the demo race with `practice` set.
  QList<LiveScriptCall> script;
  // The haptics; QorFeedback's when none.
  std::function<void(QorHaptic)> haptic;
};

// The one object behind a live race view, the directeur sportif's cockpit
// or a rider's own view. It feeds every frame of its source into the live
// engine, keeps the latest snapshot and each rider's dot, eases the route
// profile's and the gap ladder's spans on the view's ticker, follows the
// race calls and the team radio, plays the radio cues, holds the selected
// rider, and sends the scripted calls of a practice race. Every view of the
// race listens to changed(); the eased spans change on every tick without
// a notification (the views repaint on their ticker anyway).
class LiveRaceController : public Notifier {
 public:
  // The span of course the route profile shows and the gap ladder's span.
  static constexpr double kInitialViewSpanM = 1600;
  static constexpr double kInitialLadderSpanS = 20;
  // Alerts of backfill frames count as seen a day before the view opened.
  static constexpr Micros kBackfillSeen = std::chrono::hours(-24);
  // A call for the viewer stamped longer than this before the view joined
  // is history: the feed's replay brings it, but it gets no cue.
  static constexpr std::chrono::seconds kCallForMeGrace{5};

  // `radio`: no radio (a PolledRadioPresence) when none.
  LiveRaceController(std::unique_ptr<RaceCallsController> calls, std::unique_ptr<LiveRadioSource> radio,
                     LiveRoster roster, std::unique_ptr<LiveRaceSource> source, LiveRaceSetup setup = {});
  ~LiveRaceController() override;

  // The practice cockpits over the demo race: the directeur sportif's, and
  // the domestique Pavel Okafor's with the scripted directeur sportif's calls.
  static std::unique_ptr<LiveRaceController> practiceDs();
  static std::unique_ptr<LiveRaceController> practiceRider();
  // The rider the rider's practice is seen by.
  static QString practiceRiderRk();

  // Ingests the backfill, starts the source, follows the radio and the calls
  // and loads the calls; runs once.
  QCoro::Task<> start();
  // The view's ticker, with the time since it started.
  void tick(Micros elapsed);
  void dispose();

  RaceCallsController& calls() { return *calls_; }
  const RaceCallsController& calls() const { return *calls_; }
  LiveRadioSource& radio() { return *radio_; }
  const LiveRoster& roster() const { return roster_; }
  LiveRaceSource& source() { return *source_; }
  PracticeCalls* practice() { return practice_.get(); }
  const std::optional<QString>& meRk() const { return meRk_; }
  const RadioOnAir& onAir() const { return onAir_; }
  const LiveSnapshot& snapshot() const { return *snapshot_; }
  const LiveSnapshot& previousSnapshot() const { return *previousSnapshot_; }
  Micros clock() const { return clock_; }
  Micros snapshotClock() const { return snapshotClock_; }
  const QHash<QString, LiveDot>& dots() const { return dots_; }
  const QList<double>& others() const { return others_; }
  const QDateTime& lastFrameAt() const { return lastFrameAt_; }
  const QHash<QString, Micros>& alertFirstSeen() const { return alertFirstSeen_; }
  // The call sent for an alert's suggestion, by alert id.
  const QHash<QString, QString>& sentSuggestions() const { return sentSuggestions_; }
  const std::optional<QString>& selectedRk() const { return selectedRk_; }
  bool focus() const { return focus_; }
  double viewSpanM() const { return viewSpanM_; }
  double ladderSpanS() const { return ladderSpanS_; }
  // A call is on its way: the call buttons and suggestions wait for it.
  bool sending() const { return calls_->sending(); }
  bool disposed() const { return disposed_; }

  // The race clock.
  QDateTime now() const;
  // Time since the roster's start, never below zero; it stands still once
  // the source has finished.
  Millis raceClock() const;
  // The viewer's rider in the snapshot; none in the directeur sportif's view.
  std::optional<LiveRiderState> me() const;
  // The median speed of the riders moving (above 1 m/s); 10 m/s when none is.
  double fieldSpeed() const;
  DsRadioStatus dsRadio() const;
  // The newest call for the viewer while the viewer has not answered it.
  std::optional<RaceCallEvent> openCallForMe() const;
  // The newest call (not a handover or a cancel) that reached the rider.
  std::optional<LiveCallReach> lastCallFor(const QString& rk) const;
  std::optional<RaceCallEvent> callById(const QString& id) const;

  // Answers the open call for the viewer; nothing without one. Nothing on
  // success, else the text to show.
  QCoro::Task<std::optional<QString>> answer(RaceCallAnswer answer);
  // Sends an alert's suggested call and remembers it under the alert.
  QCoro::Task<RaceCallSendOutcome> sendSuggestion(LiveAlert alert);
  // Sends a call to the selected rider, or to everybody without a selection.
  QCoro::Task<RaceCallSendOutcome> sendWord(QString call);
  void select(std::optional<QString> rk);
  // Selects the roster rider in a slot; an empty slot clears the selection.
  void selectSlot(int slot);
  // Only with a selected rider.
  void toggleFocus();

 private:
  void ingest(const LiveFrame& arrived, bool backfill);
  LiveFrame withoutUnsharedNumbers(LiveFrame frame) const;
  void easeViews(Micros dt);
  void onCalls();
  void runScript();
  void changedNow();
  QCoro::Task<RaceCallSendOutcome> sendCall(QString call, QJsonObject target);

  std::unique_ptr<LiveRaceSource> source_;
  std::unique_ptr<PracticeCalls> practice_;
  std::unique_ptr<LiveRadioSource> radio_;
  std::unique_ptr<RaceCallsController> calls_;
  LiveRoster roster_;
  std::optional<QString> meRk_;
  QList<LiveScriptCall> script_;
  std::function<void(QorHaptic)> haptic_;
  LiveEngine engine_;
  RadioOnAir onAir_;
  std::shared_ptr<const LiveSnapshot> snapshot_;
  std::shared_ptr<const LiveSnapshot> previousSnapshot_;
  Micros clock_{0};
  Micros snapshotClock_{0};
  QHash<QString, LiveDot> dots_;
  QList<double> others_;
  QDateTime lastFrameAt_;
  // The time of the frame that finished the race.
  std::optional<QDateTime> finishedAt_;
  QHash<QString, Micros> alertFirstSeen_;
  QHash<QString, QString> sentSuggestions_;
  std::optional<QString> selectedRk_;
  bool focus_ = false;
  double viewSpanM_ = kInitialViewSpanM;
  double ladderSpanS_ = kInitialLadderSpanS;

  int scriptIndex_ = 0;
  bool started_ = false;
  bool disposed_ = false;
  bool eased_ = false;
  int rogers_ = 0;
  std::optional<QString> lastCallForMeId_;
  std::optional<QDateTime> joinedAt_;
  QList<QMetaObject::Connection> listening_;
};

}  // namespace qor
