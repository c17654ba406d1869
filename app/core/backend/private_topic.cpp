#include "app/core/backend/private_topic.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/log.h"

namespace qor {

PrivateTopic::PrivateTopic(backend::BackendClient* client, QString logArea, QString logWhat)
    : client_(client), logArea_(std::move(logArea)), logWhat_(std::move(logWhat)) {}

PrivateTopic::~PrivateTopic() {
  drop();
}

backend::BackendClient& PrivateTopic::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void PrivateTopic::join(const QString& topic, const QStringList& events, EventHandler onEvent, StatusHandler onStatus,
                        std::optional<Replay> replay) {
  joinSized(
      topic, events,
      [onEvent = std::move(onEvent)](const QString& event, const QJsonObject& payload, const QJsonObject& meta,
                                     qsizetype) {
        if (onEvent) onEvent(event, payload, meta);
      },
      std::move(onStatus), replay);
}

void PrivateTopic::joinSized(const QString& topic, const QStringList& events, SizedEventHandler onEvent,
                             StatusHandler onStatus, std::optional<Replay> replay) {
  drop();
  listeners_ = std::make_unique<QObject>();

  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceKey = QString();
  options.presenceEnabled = false;
  if (replay) {
    options.replaySinceMs = replay->sinceMs;
    options.replayLimit = replay->limit;
  }
  backend::RealtimeChannel* channel = client().realtime().channel(topic, options);
  for (const QString& event : events) {
    channel->onSizedBroadcast(event, listeners_.get(), [onEvent, event](const QJsonObject& message, qsizetype bytes) {
      if (!onEvent) return;
      const QJsonValue payload = message.value(QStringLiteral("payload"));
      onEvent(event, payload.isObject() ? payload.toObject() : message,
              message.value(QStringLiteral("meta")).toObject(), bytes);
    });
  }
  const QString prefix = logWhat_.isEmpty() ? QString() : logWhat_ + QStringLiteral(": ");
  channel->subscribe(listeners_.get(),
                     [onStatus, area = logArea_, prefix](backend::RealtimeStatus status, const QString& error) {
                       if (status == backend::RealtimeStatus::Closed) return;
                       if (status == backend::RealtimeStatus::Subscribed) {
                         if (onStatus) onStatus(true);
                         return;
                       }
                       log(area, prefix + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
                       if (onStatus) onStatus(false);
                     });
  channel_ = channel;
}

void PrivateTopic::drop() {
  listeners_.reset();
  if (!channel_) return;
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  QCoro::Task<> removed = client().realtime().removeChannel(channel);
  (void)removed;
}

QCoro::Task<> PrivateTopic::leave() {
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  listeners_.reset();
  if (channel) co_await client().realtime().removeChannel(channel);
}

}  // namespace qor
