#pragma once

#include "app/features/ds_live/models/live_course.h"
#include "app/features/ds_live/models/live_roster.h"
#include "app/features/ds_live/services/live_race_source.h"

#include <QDateTime>
#include <QList>

#include <chrono>

namespace qor {

// The scripted demo race of the practice views: five riders of a demo team
// on three laps of Watopia's Hilly Route, computed frame by frame from a
// script, the same frame for the same scenario second every time. The
// climber attacks at the foot of the last KOM with the leader and one rider
// from outside the team, the domestique drops back (a minute behind by
// second 300), the move is caught between seconds 470 and 500, and the road
// captain leads the sprinter out to cross the line 1.6 s ahead.
//
// Scenario second x is the race time `raceStart()` + 2460 s + x. The demo
// opens at second 16 and runs on the view's elapsed time: `tick` hands on
// every frame up to 16 s + the elapsed time, catching up after a long tick.
class SimulatedRaceSource : public LiveRaceSource {
 public:
  static constexpr double kStartS = 16;
  static constexpr double kFrameEveryS = 2;
  static constexpr double kBackfillSpanS = 600;

  SimulatedRaceSource();

  const LiveCourse& course() const override;
  ValueNotifier<LiveSourceStatus>& status() override { return status_; }
  // The frames of seconds -584, -582, ... 14, oldest first.
  QList<LiveFrame> backfill() const override;
  void start(FrameHandler onFrame) override;
  void tick(std::chrono::microseconds elapsed) override;
  QDateTime now() const override;
  QCoro::Task<> stop() override;
  // Nothing to reconnect.
  QCoro::Task<> retry() override { co_return; }

  // The scenario second the race clock stands at.
  double scenarioS() const;

  static QDateTime raceStart();
  static const LiveRoster& roster();
  static const LiveCourse& demoCourse();
  // Where the head of the race is at a scenario second, metres.
  static double headM(double x);
  // Where the head of the race is at second 0: 140 m before the last KOM.
  static double head0M();
  // The last scenario second with a frame of the race.
  static double endS();
  static LiveFrame frameAt(double x);

 private:
  ValueNotifier<LiveSourceStatus> status_{LiveSourceStatus::connecting};
  FrameHandler onFrame_;
  std::chrono::microseconds elapsed_{0};
  int emitted_ = 0;
};

}  // namespace qor
