#include "app/features/race_calls/services/race_call_feed.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/log.h"

namespace qor {

RaceCallFeed::~RaceCallFeed() = default;

qint64 raceCallReplayMs(const QDateTime& since) {
  // QDateTime keeps whole milliseconds, so the epoch count is already floored.
  return since.toMSecsSinceEpoch();
}

SupabaseRaceCallFeed::SupabaseRaceCallFeed(backend::BackendClient* client) : client_(client) {}

SupabaseRaceCallFeed::~SupabaseRaceCallFeed() {
  listeners_.reset();
  if (channel_) {
    QCoro::Task<> removed = client().realtime().removeChannel(channel_);
    (void)removed;
  }
}

backend::BackendClient& SupabaseRaceCallFeed::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void SupabaseRaceCallFeed::join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) {
  if (channel_) {
    QCoro::Task<> removed = client().realtime().removeChannel(channel_);
    (void)removed;
    channel_ = nullptr;
  }
  listeners_ = std::make_unique<QObject>();
  if (onStatus) onStatus(RaceCallFeedStatus::connecting);

  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceKey = QString();
  options.presenceEnabled = false;
  options.replaySinceMs = raceCallReplayMs(since);
  options.replayLimit = kReplayLimit;
  backend::RealtimeChannel* channel = client().realtime().channel(topic, options);
  for (const char* name : {"call", "handover", "ack"}) {
    const QString event = QString::fromLatin1(name);
    channel->onBroadcast(event, listeners_.get(), [onEvent, event](const QJsonObject& message) {
      if (!onEvent) return;
      const QJsonValue payload = message.value(QStringLiteral("payload"));
      const QJsonObject meta = message.value(QStringLiteral("meta")).toObject();
      onEvent(event, payload.isObject() ? payload.toObject() : message,
              RaceCallDelivery{meta.value(QStringLiteral("replayed")).toBool()});
    });
  }
  channel->subscribe(listeners_.get(), [onStatus](backend::RealtimeStatus status, const QString& error) {
    if (status == backend::RealtimeStatus::Closed) return;
    if (status == backend::RealtimeStatus::Subscribed) {
      if (onStatus) onStatus(RaceCallFeedStatus::live);
      return;
    }
    log(u"RaceCalls", QStringLiteral("feed: ") + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
    if (onStatus) onStatus(RaceCallFeedStatus::unavailable);
  });
  channel_ = channel;
}

QCoro::Task<> SupabaseRaceCallFeed::leave() {
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  listeners_.reset();
  if (channel) co_await client().realtime().removeChannel(channel);
}

}  // namespace qor
