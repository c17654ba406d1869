/*
 * Brings the team radio's two backend calls and its realtime topic to plain records and callbacks.
 * Each call packs its arguments under the names the backend function expects, awaits the answer
 * and leaves judging its shape to the models' parsers; an error thrown by the call passes on to
 * the awaiting caller. The feed wraps one private topic, with join starting it and leave dropping
 * it.
 */
#include "app/features/radio_presence/services/radio_presence_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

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

SupabaseRadioPresenceFeed::SupabaseRadioPresenceFeed(backend::BackendClient* client)
    : topic_(client, QStringLiteral("RadioPresence"), QStringLiteral("feed")) {}

SupabaseRadioPresenceFeed::~SupabaseRadioPresenceFeed() = default;

void SupabaseRadioPresenceFeed::join(EventCallback onEvent, StatusCallback onStatus, QString topic) {
  // Reported before the topic is joined, so a status that the join delivers comes after it and is
  // not overwritten by "connecting".
  if (onStatus) onStatus(RadioFeedStatus::connecting);
  topic_.join(
      topic,
      {QStringLiteral("presence"), QStringLiteral("speaking"), QStringLiteral("status"), QStringLiteral("deck_talk")},
      [onEvent](const QString& event, const QJsonObject& payload, const QJsonObject&) {
        // Both callbacks may be left empty; calling an empty std::function would throw
        // std::bad_function_call.
        if (onEvent) onEvent(event, payload);
      },
      [onStatus](bool subscribed) {
        if (onStatus) onStatus(subscribed ? RadioFeedStatus::live : RadioFeedStatus::unavailable);
      });
}

void SupabaseRadioPresenceFeed::leave() {
  topic_.drop();
}

}  // namespace qor
