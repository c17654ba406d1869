#include "app/features/race_calls/services/deck_me_channel.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/log.h"

namespace qor {

DeckMeChannel::~DeckMeChannel() = default;

QString deckMeTopic(const QString& riderId) {
  return QStringLiteral("deck-me:") + riderId;
}

SupabaseDeckMeChannel::SupabaseDeckMeChannel(backend::BackendClient* client) : client_(client) {}

SupabaseDeckMeChannel::~SupabaseDeckMeChannel() {
  listeners_.reset();
  if (channel_) {
    QCoro::Task<> removed = client().realtime().removeChannel(channel_);
    (void)removed;
  }
}

backend::BackendClient& SupabaseDeckMeChannel::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void SupabaseDeckMeChannel::join(EventCallback onEvent, StatusCallback onStatus, QString riderId) {
  if (channel_) {
    // Not waited for: the new channel does not depend on the old one's leave.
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
  options.presenceEnabled = false;
  backend::RealtimeChannel* channel = client().realtime().channel(deckMeTopic(riderId), options);
  for (const char* name : {"select", "selftest"}) {
    const QString event = QString::fromLatin1(name);
    channel->onBroadcast(event, listeners_.get(), [onEvent, event](const QJsonObject& message) {
      if (!onEvent) return;
      const QJsonValue payload = message.value(QStringLiteral("payload"));
      onEvent(event, payload.isObject() ? payload.toObject() : message);
    });
  }
  channel->subscribe(listeners_.get(), [onStatus](backend::RealtimeStatus status, const QString& error) {
    if (status == backend::RealtimeStatus::Closed) return;
    if (status == backend::RealtimeStatus::Subscribed) {
      if (onStatus) onStatus(RaceCallFeedStatus::live);
      return;
    }
    log(u"DeckMe", backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
    if (onStatus) onStatus(RaceCallFeedStatus::unavailable);
  });
  channel_ = channel;
}

QCoro::Task<> SupabaseDeckMeChannel::leave() {
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  listeners_.reset();
  if (channel) co_await client().realtime().removeChannel(channel);
}

}  // namespace qor
