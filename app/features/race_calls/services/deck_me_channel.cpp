/*
 * Joins the rider's own deck topic and hands its events and state to the caller's callbacks,
 * holding back selections that claim another sender.
 */
#include "app/features/race_calls/services/deck_me_channel.h"

namespace qor {

DeckMeChannel::~DeckMeChannel() = default;

QString deckMeTopic(const QString& riderId) {
  return QStringLiteral("deck-me:") + riderId;
}

SupabaseDeckMeChannel::SupabaseDeckMeChannel(backend::BackendClient* client)
    : topic_(client, QStringLiteral("DeckMe")) {}

SupabaseDeckMeChannel::~SupabaseDeckMeChannel() = default;

void SupabaseDeckMeChannel::join(EventCallback onEvent, StatusCallback onStatus, QString riderId) {
  // Reported before the topic is joined, so it comes ahead of this join's live or unavailable.
  if (onStatus) onStatus(RaceCallFeedStatus::connecting);
  topic_.join(
      deckMeTopic(riderId), {QStringLiteral("select"), QStringLiteral("selftest")},
      [onEvent, riderId, dropped = dropped_](const QString& event, const QJsonObject& payload, const QJsonObject&) {
        if (event == u"select") {
          // Only a claim that differs is dropped: for rider "r1", a select claiming "r2" stops
          // here, while one claiming "r1" or nobody goes on.
          if (const std::optional<QString> by = broadcastSenderClaim(payload); by && *by != riderId) {
            dropped->dropped(event, *by, QStringLiteral("a selection on another rider's deck channel"));
            return;
          }
        }
        if (onEvent) onEvent(event, payload);
      },
      [onStatus](bool subscribed) {
        if (onStatus) onStatus(subscribed ? RaceCallFeedStatus::live : RaceCallFeedStatus::unavailable);
      });
}

QCoro::Task<> SupabaseDeckMeChannel::leave() {
  return topic_.leave();
}

}  // namespace qor
