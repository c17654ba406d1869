#pragma once

#include "app/features/ds_live/models/live_frame.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace qor {

class LiveCourse;

// Where a live race stands as its source sees it.
enum class LiveSourceStatus {
  connecting,   // joining the channel
  live,         // frames are arriving
  waiting,      // joined, no frame yet
  unavailable,  // the channel failed or timed out
  finished,     // a final frame has arrived
};

// Where the live race controller gets its frames and its race clock: the
// race's broadcast or the scripted demo race.
class LiveRaceSource {
 public:
  using FrameHandler = std::function<void(const LiveFrame& frame)>;

  virtual ~LiveRaceSource();

  virtual const LiveCourse& course() const = 0;
  virtual ValueNotifier<LiveSourceStatus>& status() = 0;
  // The frames already past, oldest first, to ingest before the live ones.
  virtual QList<LiveFrame> backfill() const = 0;
  // Begins delivering frames to `onFrame`.
  virtual void start(FrameHandler onFrame) = 0;
  // Called on every view tick with the view's elapsed time.
  virtual void tick(std::chrono::microseconds elapsed) = 0;
  // The race clock.
  virtual QDateTime now() const = 0;
  // Stops delivering and lets go of the connection.
  virtual QCoro::Task<> stop() = 0;
  // Reconnects.
  virtual QCoro::Task<> retry() = 0;
};

}  // namespace qor
