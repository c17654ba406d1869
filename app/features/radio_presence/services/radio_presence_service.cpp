#include "app/features/radio_presence/services/radio_presence_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/realtime_channel.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

namespace qor {

RadioPresenceApi::~RadioPresenceApi() = default;

RadioPresenceApi& RadioPresenceApi::instance() {
  return Instance<RadioPresenceApi, SupabaseRadioPresenceApi>::get();
}

void RadioPresenceApi::setInstanceForTesting(RadioPresenceApi* api) {
  Instance<RadioPresenceApi, SupabaseRadioPresenceApi>::setForTesting(api);
}

QCoro::Task<std::optional<RadioPresenceSnapshot>> SupabaseRadioPresenceApi::read(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_radio_presence"), args);
  co_return RadioPresenceSnapshot::fromJson(answer);
}

QCoro::Task<RadioPoolState> SupabaseRadioPresenceApi::wantSpeaking(RaceDayKind kind, QString raceId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_kind"), raceDayKindName(kind));
  args.insert(QStringLiteral("p_race"), raceId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_radio_speaking_want"), args);
  co_return parseRadioPoolState(answer);
}

RadioPresenceFeed::~RadioPresenceFeed() = default;

SupabaseRadioPresenceFeed::SupabaseRadioPresenceFeed(backend::BackendClient* client) : client_(client) {}

SupabaseRadioPresenceFeed::~SupabaseRadioPresenceFeed() {
  leave();
}

backend::BackendClient& SupabaseRadioPresenceFeed::client() const {
  return client_ ? *client_ : SupabaseService::client();
}

void SupabaseRadioPresenceFeed::join(EventCallback onEvent, StatusCallback onStatus, QString topic) {
  leave();
  listeners_ = std::make_unique<QObject>();
  if (onStatus) onStatus(RadioFeedStatus::connecting);

  backend::ChannelOptions options;
  options.isPrivate = true;
  options.broadcastAck = false;
  options.broadcastSelf = false;
  options.presenceKey = QString();
  options.presenceEnabled = false;
  backend::RealtimeChannel* channel = client().realtime().channel(topic, options);
  for (const char* name : {"presence", "speaking", "status", "deck_talk"}) {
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
      if (onStatus) onStatus(RadioFeedStatus::live);
      return;
    }
    log(u"RadioPresence", QStringLiteral("feed: ") + backend::realtimeStatusName(status) + QLatin1Char(' ') + error);
    if (onStatus) onStatus(RadioFeedStatus::unavailable);
  });
  channel_ = channel;
}

void SupabaseRadioPresenceFeed::leave() {
  listeners_.reset();
  if (!channel_) return;
  QPointer<backend::RealtimeChannel> channel = channel_;
  channel_ = nullptr;
  QCoro::Task<> removed = client().realtime().removeChannel(channel);
  (void)removed;
}

}  // namespace qor
