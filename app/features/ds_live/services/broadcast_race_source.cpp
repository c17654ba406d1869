#include "app/features/ds_live/services/broadcast_race_source.h"

#include "lib/base/clock.h"
#include "lib/base/log.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr qint64 msOf(std::chrono::seconds s) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(s).count();
}

}  // namespace

BroadcastRaceSource::BroadcastRaceSource(std::shared_ptr<const LiveCourse> course, QString topic,
                                         std::unique_ptr<LiveChannel> channel, std::optional<QString> teamId)
    : course_(std::move(course)),
      topic_(std::move(topic)),
      channel_(channel ? std::move(channel) : std::make_unique<SupabaseLiveChannel>()),
      teamId_(std::move(teamId)) {}

BroadcastRaceSource::~BroadcastRaceSource() {
  *alive_ = false;
}

void BroadcastRaceSource::start(FrameHandler onFrame) {
  onFrame_ = std::move(onFrame);
  join();
}

void BroadcastRaceSource::join() {
  std::weak_ptr<bool> alive = alive_;
  channel_->join(
      topic_,
      [this, alive](const QJsonObject& message, qsizetype wireBytes) {
        if (alive.lock()) receive(message, wireBytes);
      },
      [this, alive](LiveSourceStatus reported) {
        if (!alive.lock()) return;
        // A rejoin while frames flow does not make the race look idle.
        if (reported == LiveSourceStatus::waiting && status_.value() == LiveSourceStatus::live) return;
        setStatus(reported);
      });
}

void BroadcastRaceSource::setStatus(LiveSourceStatus status) {
  if (status_.value() != status) status_.setValue(status);
}

QDateTime BroadcastRaceSource::now() const {
  const QDateTime local = clock().nowDateTime().toUTC();
  const std::optional<std::chrono::milliseconds> off = offset();
  return off ? local.addMSecs(-off->count()) : local;
}

std::optional<std::chrono::milliseconds> BroadcastRaceSource::offset() const {
  if (delaysMs_.empty()) return std::nullopt;
  return std::chrono::milliseconds(*std::min_element(delaysMs_.begin(), delaysMs_.end()));
}

bool BroadcastRaceSource::followsSequence(qint64 seq) const {
  if (seq <= lastSeq_) return false;
  // Nothing taken yet: the first frame sets where the stream stands.
  return lastSeq_ == 0 || seq - lastSeq_ <= kMaxSeqJump;
}

void BroadcastRaceSource::noteClock(qint64 delayMs) {
  if (delayMs >= -msOf(kMaxAhead)) {
    delaysMs_.push_back(delayMs);
    if (delaysMs_.size() > static_cast<size_t>(kOffsetWindow)) delaysMs_.pop_front();
    return;
  }
  // Stamped far ahead of this computer's clock: this clock is behind (or the
  // frame is forged). Its data is the race's all the same, but taking its
  // time would set the race clock minutes ahead.
  if (aheadLogged_) return;
  aheadLogged_ = true;
  log(u"DsLive", QStringLiteral("a frame stamped %1 s ahead of this computer's clock; the race clock stays on it")
                     .arg(-delayMs / 1000));
}

void BroadcastRaceSource::receive(const QJsonObject& message, qsizetype wireBytes) {
  // Held to the size it had on the wire, so an oversized message costs no read of its riders.
  if (wireBytes > LiveFrameLimits::maxEncodedBytes) {
    return;
  }
  LiveFrameLimits limits;
  limits.encodedBytes = wireBytes;
  const std::optional<LiveFrame> frame = LiveFrame::fromJson(message, limits);
  if (!frame) return;
  if (teamId_) {
    const QJsonValue team = message.value(QStringLiteral("team"));
    if (!team.isUndefined() && !(team.isString() && team.toString() == *teamId_)) return;
  }
  if (frame->seq < 1 || frame->seq > kMaxSeq) return;

  if (followsSequence(frame->seq)) {
    refusedSince_.reset();
  } else {
    const std::chrono::microseconds at = clock().monotonic();
    if (!refusedSince_) refusedSince_ = at;
    if (at - *refusedSince_ < kSeqResetAfter) return;
    // Refused for its numbers for that long while frames arrive: the sender
    // started over, or one forged number holds the stream. Start from here,
    // handing on numbers that go on rising from the last one handed on.
    log(u"DsLive", QStringLiteral("sequence reset: frames refused for %1 s, seq %2 after %3")
                       .arg(kSeqResetAfter.count())
                       .arg(frame->seq)
                       .arg(lastSeq_));
    seqShift_ = lastSeq_ + seqShift_ + 1 - frame->seq;
    refusedSince_.reset();
  }

  lastSeq_ = frame->seq;
  noteClock(frame->at.msecsTo(clock().nowDateTime().toUTC()));

  if (message.value(QStringLiteral("final")) == QJsonValue(true))
    setStatus(LiveSourceStatus::finished);
  else if (status_.value() != LiveSourceStatus::live)
    setStatus(LiveSourceStatus::live);
  if (!onFrame_) return;
  LiveFrame handed = *frame;
  handed.seq += seqShift_;
  onFrame_(handed);
}

QCoro::Task<> BroadcastRaceSource::stop() {
  onFrame_ = nullptr;
  co_await channel_->leave();
}

QCoro::Task<> BroadcastRaceSource::retry() {
  join();
  co_return;
}

}  // namespace qor
