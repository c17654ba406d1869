/*
 * Subscribes to one race's topic with a bounded replay and passes each event on, marked as
 * replayed or live.
 */
#include "app/features/race_calls/services/race_call_feed.h"

namespace qor {

RaceCallFeed::~RaceCallFeed() = default;

// A time 1.234 seconds after the epoch gives 1234.
qint64 raceCallReplayMs(const QDateTime& since) {
  // QDateTime keeps whole milliseconds, so the epoch count is already floored.
  return since.toMSecsSinceEpoch();
}

SupabaseRaceCallFeed::SupabaseRaceCallFeed(backend::BackendClient* client)
    : topic_(client, QStringLiteral("RaceCalls"), QStringLiteral("feed")) {}

SupabaseRaceCallFeed::~SupabaseRaceCallFeed() = default;

void SupabaseRaceCallFeed::join(EventCallback onEvent, StatusCallback onStatus, QDateTime since, QString topic) {
  // Sent from within join itself, so the caller's callback must be ready before it calls join.
  if (onStatus) onStatus(RaceCallFeedStatus::connecting);
  topic_.join(
      topic, {QStringLiteral("call"), QStringLiteral("handover"), QStringLiteral("ack")},
      [onEvent](const QString& event, const QJsonObject& payload, const QJsonObject& meta) {
        // An event whose meta has no "replayed" field, or one that is not a boolean, counts as
        // live, because toBool then gives false.
        if (onEvent) onEvent(event, payload, RaceCallDelivery{meta.value(QStringLiteral("replayed")).toBool()});
      },
      [onStatus](bool subscribed) {
        if (onStatus) onStatus(subscribed ? RaceCallFeedStatus::live : RaceCallFeedStatus::unavailable);
      },
      PrivateTopic::Replay{raceCallReplayMs(since), kReplayLimit});
}

QCoro::Task<> SupabaseRaceCallFeed::leave() {
  return topic_.leave();
}

}  // namespace qor
