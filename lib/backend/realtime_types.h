#pragma once

#include "lib/base/clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor::backend {

// How a channel joins.
struct ChannelOptions {
  bool broadcastSelf = false;   // receive one's own broadcasts
  bool broadcastAck = false;    // the server confirms every broadcast sent
  QString presenceKey;          // empty: the server picks a key per connection
  bool presenceEnabled = true;  // false: the server keeps and sends no presence for the channel
  bool isPrivate = false;       // authorised by the backend's row rules at join
  // Broadcast replay at join (private channels): the messages sent since this
  // time (milliseconds since the Unix epoch), at most `replayLimit` of them.
  std::optional<qint64> replaySinceMs;
  std::optional<int> replayLimit;
};

// What a channel's subscription reports.
enum class RealtimeStatus { Subscribed, TimedOut, ChannelError, Closed };
// "SUBSCRIBED", "TIMED_OUT", "CHANNEL_ERROR", "CLOSED" (for log lines).
QString realtimeStatusName(RealtimeStatus status);

// The outcome of one push (broadcast, track, untrack, leave).
enum class PushStatus { Ok, Error, TimedOut, Closed };
QString pushStatusName(PushStatus status);

// One row change of a "postgres_changes" binding, as the server sent it.
struct PostgresChange {
  QString schema;
  QString table;
  QString commitTimestamp;
  QString eventType;  // "INSERT", "UPDATE" or "DELETE"
  QJsonArray columns;
  QJsonObject record;     // the new row (empty for DELETE)
  QJsonObject oldRecord;  // the old row (its key at least, for UPDATE and DELETE)
  QJsonValue errors;

  static PostgresChange fromJson(const QJsonObject& data);
};

namespace realtime {
// The push time-out (joins, acknowledged broadcasts, presence, leave).
inline constexpr Millis kPushTimeout{10000};
inline constexpr Millis kHeartbeatInterval{25000};
// How long opening the socket may take before it is given up and retried.
inline constexpr Millis kConnectTimeout{10000};
// 1, 2, 5, 10, 10 ... s for attempt 1, 2, 3 ...: socket reconnects and channel rejoins.
Millis backoff(int attempt);
}  // namespace realtime

}  // namespace qor::backend
