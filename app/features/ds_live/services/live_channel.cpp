/*
 * Passes a private topic's messages and subscription outcomes on as the live channel's own. Of the
 * statuses it reports only connecting, waiting and unavailable.
 */
#include "app/features/ds_live/services/live_channel.h"

namespace qor {

LiveRaceSource::~LiveRaceSource() = default;
LiveChannel::~LiveChannel() = default;

SupabaseLiveChannel::SupabaseLiveChannel(backend::BackendClient* client)
    : topic_(client, QStringLiteral("DsLive"), QStringLiteral("channel")) {}

SupabaseLiveChannel::~SupabaseLiveChannel() = default;

void SupabaseLiveChannel::join(QString topic, MessageHandler onMessage, StatusHandler onStatus) {
  // Reported before the join starts, so connecting cannot land on top of an early outcome.
  if (onStatus) onStatus(LiveSourceStatus::connecting);
  topic_.joinSized(
      topic, {QStringLiteral("frame")},
      [onMessage](const QString&, const QJsonObject& payload, const QJsonObject&, qsizetype wireBytes) {
        // Calling an empty std::function throws, so each handler is checked first.
        if (onMessage) onMessage(payload, wireBytes);
      },
      [onStatus](bool subscribed) {
        if (onStatus) onStatus(subscribed ? LiveSourceStatus::waiting : LiveSourceStatus::unavailable);
      });
}

QCoro::Task<> SupabaseLiveChannel::leave() {
  return topic_.leave();
}

}  // namespace qor
