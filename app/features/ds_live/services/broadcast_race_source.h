#pragma once

#include "app/features/ds_live/services/live_channel.h"
#include "app/features/ds_live/services/live_race_source.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace qor {

// The race's frames from its realtime broadcast, on the sender's clock: the
// race time is the local time less the smallest delay seen, on the
// assumption that the fastest frame arrived with none.
//
// Frames come from outside, so one frame cannot take over the stream or the
// clock: a message over the size limit is not parsed, a frame stamped more
// than `kMaxAhead` after the local time is refused, the smallest delay is
// taken over the last `kOffsetWindow` frames only (one odd frame ages out),
// and a jump of the sequence by more than `kMaxSeqJump` is refused unless
// the frame is newer too.
class BroadcastRaceSource : public LiveRaceSource {
 public:
  static constexpr std::chrono::seconds kMaxAhead{60};
  static constexpr int kOffsetWindow = 60;
  static constexpr qint64 kMaxSeqJump = 100000;

  // `course`: the race's course, shared with whoever draws it; `channel`: over
  // the app's realtime client when none.
  BroadcastRaceSource(std::shared_ptr<const LiveCourse> course, QString topic,
                      std::unique_ptr<LiveChannel> channel = {});
  ~BroadcastRaceSource() override;

  const LiveCourse& course() const override { return *course_; }
  ValueNotifier<LiveSourceStatus>& status() override { return status_; }
  QList<LiveFrame> backfill() const override { return {}; }
  void start(FrameHandler onFrame) override;
  void tick(std::chrono::microseconds) override {}
  QDateTime now() const override;
  QCoro::Task<> stop() override;
  QCoro::Task<> retry() override;

  // One message of the channel.
  void receive(const QJsonObject& message);

  qint64 lastSeq() const { return lastSeq_; }
  // The smallest delay of the recent frames; none before the first frame.
  std::optional<std::chrono::milliseconds> offset() const;

 private:
  void join();
  void setStatus(LiveSourceStatus status);

  std::shared_ptr<const LiveCourse> course_;
  QString topic_;
  std::unique_ptr<LiveChannel> channel_;
  ValueNotifier<LiveSourceStatus> status_{LiveSourceStatus::connecting};
  FrameHandler onFrame_;
  std::deque<qint64> delaysMs_;  // the recent frames' delays, oldest first
  qint64 lastSeq_ = 0;
  std::optional<QDateTime> lastAt_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
