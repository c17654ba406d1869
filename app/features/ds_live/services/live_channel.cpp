#include "app/features/ds_live/services/live_channel.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/log.h"

namespace qor {

LiveRaceSource::~LiveRaceSource() = default;
LiveChannel::~LiveChannel() = default;

SupabaseLiveChannel::SupabaseLiveChannel(backend::BackendClient* client) : client_(client) {}

SupabaseLiveChannel::~SupabaseLiveChannel() {
  listeners_.reset();
  if (channel_) {
    QCoro::Task<> removed = client().realtime().removeChannel(channel_);
    (void)removed;
  }
}

backend::BackendClient& SupabaseLiveChannel::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void SupabaseLiveChannel::join(QString topic, MessageHandler onMessage, StatusHandler onStatus) {
  if (channel_) {
    // Not awaited: the new join need not wait for the old channel to go.
    QCoro::Task<> removed = client().realtime().removeChannel(channel_);
    (void)removed;
    channel_ = nullptr;
  }
  listeners_ = std::make_unique<QObject>();
  if (onStatus) onStatus(LiveSourceStatus::connecting);

  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceKey = QString();
  options.presenceEnabled = false;
  backend::RealtimeChannel* channel = client().realtime().channel(topic, options);
  channel->onBroadcast(QStringLiteral("frame"), listeners_.get(), [onMessage](const QJsonObject& message) {
    if (!onMessage) return;
    const QJsonValue payload = message.value(QStringLiteral("payload"));
    onMessage(payload.isObject() ? payload.toObject() : message);
  });
  channel->subscribe(listeners_.get(), [onStatus](backend::RealtimeStatus status, const QString& error) {
    if (status == backend::RealtimeStatus::Closed) return;
    if (status == backend::RealtimeStatus::Subscribed) {
      if (onStatus) onStatus(LiveSourceStatus::waiting);
      return;
    }
    log(u"DsLive", QStringLiteral("channel: ") + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
    if (onStatus) onStatus(LiveSourceStatus::unavailable);
  });
  channel_ = channel;
}

QCoro::Task<> SupabaseLiveChannel::leave() {
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  listeners_.reset();
  if (channel) co_await client().realtime().removeChannel(channel);
}

}  // namespace qor
