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
// clock:
// - a message over the size limit on the wire is not read;
// - a frame naming another team than the topic's is dropped;
// - a frame stamped more than `kMaxAhead` after the local time is taken for
//   its data but leaves the race clock alone (said once in the log);
// - the smallest delay is taken over the last `kOffsetWindow` frames only
//   (one odd frame ages out);
// - a jump of the sequence by more than `kMaxSeqJump` is refused, also on
//   the first frame after a rejoin and whatever its time; a stream refused
//   for its sequence (late or jumping) for `kSeqResetAfter` while frames
//   arrive starts its sequence again from the frame at hand, so one forged
//   number costs at most that long. The frames handed on keep rising
//   across such a restart (they are renumbered by a constant), so what
//   follows them sees one stream.
// A refused frame is dropped silently.
class BroadcastRaceSource : public LiveRaceSource {
 public:
  static constexpr std::chrono::seconds kMaxAhead{60};
  static constexpr int kOffsetWindow = 60;
  static constexpr qint64 kMaxSeqJump = 100000;
  // The highest sequence number a sender can write exactly as a JSON number.
  static constexpr qint64 kMaxSeq = qint64(1) << 53;
  static constexpr std::chrono::seconds kSeqResetAfter{5};

  // `course`: the race's course, shared with whoever draws it; `channel`: over
  // the app's realtime client when none; `teamId`: the team whose topic this
  // is, when known (frames that name another team are dropped).
  BroadcastRaceSource(std::shared_ptr<const LiveCourse> course, QString topic,
                      std::unique_ptr<LiveChannel> channel = {}, std::optional<QString> teamId = std::nullopt);
  ~BroadcastRaceSource() override;

  const LiveCourse& course() const override { return *course_; }
  ValueNotifier<LiveSourceStatus>& status() override { return status_; }
  QList<LiveFrame> backfill() const override { return {}; }
  void start(FrameHandler onFrame) override;
  void tick(std::chrono::microseconds) override {}
  QDateTime now() const override;
  QCoro::Task<> stop() override;
  QCoro::Task<> retry() override;

  // One message of the channel and the size of the socket frame it came in.
  void receive(const QJsonObject& message, qsizetype wireBytes);

  // The sequence number of the last frame taken, as the sender wrote it.
  qint64 lastSeq() const { return lastSeq_; }
  // The smallest delay of the recent frames; none before the first frame.
  std::optional<std::chrono::milliseconds> offset() const;

 private:
  void join();
  void setStatus(LiveSourceStatus status);
  // Whether the frame's number follows the stream's; false for a late one or a far jump.
  bool followsSequence(qint64 seq) const;
  void noteClock(qint64 delayMs);

  std::shared_ptr<const LiveCourse> course_;
  QString topic_;
  std::unique_ptr<LiveChannel> channel_;
  std::optional<QString> teamId_;
  ValueNotifier<LiveSourceStatus> status_{LiveSourceStatus::connecting};
  FrameHandler onFrame_;
  std::deque<qint64> delaysMs_;  // the recent frames' delays, oldest first
  qint64 lastSeq_ = 0;
  qint64 seqShift_ = 0;  // added to the sender's numbers since the last restart
  std::optional<std::chrono::microseconds> refusedSince_;  // monotonic: first sequence refusal in a row
  bool aheadLogged_ = false;  // a frame stamped beyond kMaxAhead was logged
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qor
