/*
 * Turns realtime values into plain forms: two enums into text, a row change's JSON into a struct,
 * and an attempt number into a retry delay. The functions keep no state and report no failure;
 * unexpected input yields empty or clamped results.
 */
#include "lib/backend/realtime_types.h"

#include <algorithm>
#include <array>

namespace qor::backend {

QString realtimeStatusName(RealtimeStatus status) {
  switch (status) {
    case RealtimeStatus::Subscribed:
      return QStringLiteral("SUBSCRIBED");
    case RealtimeStatus::TimedOut:
      return QStringLiteral("TIMED_OUT");
    case RealtimeStatus::ChannelError:
      return QStringLiteral("CHANNEL_ERROR");
    case RealtimeStatus::Closed:
      return QStringLiteral("CLOSED");
  }
  return {};
}

QString pushStatusName(PushStatus status) {
  switch (status) {
    case PushStatus::Ok:
      return QStringLiteral("ok");
    case PushStatus::Error:
      return QStringLiteral("error");
    case PushStatus::TimedOut:
      return QStringLiteral("timed out");
    case PushStatus::Closed:
      return QStringLiteral("closed");
  }
  return {};
}

// A missing or wrongly typed text, array or object field comes out empty instead of failing the
// whole change.
PostgresChange PostgresChange::fromJson(const QJsonObject& data) {
  PostgresChange c;
  c.schema = data.value(QStringLiteral("schema")).toString();
  c.table = data.value(QStringLiteral("table")).toString();
  c.commitTimestamp = data.value(QStringLiteral("commit_timestamp")).toString();
  c.eventType = data.value(QStringLiteral("type")).toString();
  c.columns = data.value(QStringLiteral("columns")).toArray();
  c.record = data.value(QStringLiteral("record")).toObject();
  c.oldRecord = data.value(QStringLiteral("old_record")).toObject();
  // Kept as a QJsonValue, so an absent key (Undefined) stays distinct from an explicit JSON null.
  c.errors = data.value(QStringLiteral("errors"));
  return c;
}

namespace realtime {
Millis backoff(int attempt) {
  static constexpr std::array<int, 4> kSeconds{1, 2, 5, 10};
  // Clamping keeps the index inside the table: attempt 0 gives index 0 (1 s), attempt 3 gives
  // index 2 (5 s), attempt 9 gives index 3 (10 s).
  const int i = std::clamp(attempt, 1, static_cast<int>(kSeconds.size())) - 1;
  return Millis(kSeconds[static_cast<size_t>(i)] * 1000);
}
}  // namespace realtime

}  // namespace qor::backend
