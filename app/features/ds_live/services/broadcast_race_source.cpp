#include "app/features/ds_live/services/broadcast_race_source.h"

#include "lib/base/clock.h"
#include "lib/base/log.h"

#include <QJsonDocument>

#include <algorithm>

namespace qor {

BroadcastRaceSource::BroadcastRaceSource(std::shared_ptr<const LiveCourse> course, QString topic,
                                         std::unique_ptr<LiveChannel> channel)
    : course_(std::move(course)),
      topic_(std::move(topic)),
      channel_(channel ? std::move(channel) : std::make_unique<SupabaseLiveChannel>()) {}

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
      [this, alive](const QJsonObject& message) {
        if (alive.lock()) receive(message);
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

void BroadcastRaceSource::receive(const QJsonObject& message) {
  // Measured before the frame is read, so an oversized message costs no parse of its riders.
  const qsizetype bytes = QJsonDocument(message).toJson(QJsonDocument::Compact).size();
  if (bytes > LiveFrameLimits::maxEncodedBytes) {
    log(u"DsLive", QStringLiteral("frame refused: %1 bytes").arg(bytes));
    return;
  }
  LiveFrameLimits limits;
  limits.encodedBytes = bytes;
  const std::optional<LiveFrame> frame = LiveFrame::fromJson(message, limits);
  if (!frame || frame->seq <= lastSeq_) return;

  const QDateTime local = clock().nowDateTime().toUTC();
  const qint64 delayMs = frame->at.msecsTo(local);
  // Stamped far ahead of this computer's clock: the sender's clock is wrong or
  // the frame is forged; taking it would set the race clock minutes ahead.
  if (delayMs < -std::chrono::duration_cast<std::chrono::milliseconds>(kMaxAhead).count()) return;
  // A far jump of the sequence would refuse every honest frame after it.
  if (lastAt_ && frame->seq - lastSeq_ > kMaxSeqJump && frame->at <= *lastAt_) return;

  lastSeq_ = frame->seq;
  if (!lastAt_ || frame->at > *lastAt_) lastAt_ = frame->at;
  delaysMs_.push_back(delayMs);
  if (delaysMs_.size() > static_cast<size_t>(kOffsetWindow)) delaysMs_.pop_front();

  if (message.value(QStringLiteral("final")) == QJsonValue(true))
    setStatus(LiveSourceStatus::finished);
  else if (status_.value() != LiveSourceStatus::live)
    setStatus(LiveSourceStatus::live);
  if (onFrame_) onFrame_(*frame);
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
