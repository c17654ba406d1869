/*
 * Finds the sender a broadcast payload names, and keeps a throttled log of dropped messages. The
 * log remembers a bounded set of distinct lines and a running count; the count alone decides when
 * a repeat is written.
 */
#include "app/core/backend/broadcast_senders.h"

#include "lib/base/log.h"

namespace qor {

namespace {

constexpr qsizetype kDistinctLines = 32;
constexpr int kLaterEvery = 100;

std::optional<QString> textOf(const QJsonValue& value) {
  if (!value.isString() || value.toString().trimmed().isEmpty()) return std::nullopt;
  // Blank text counts as no name, but a name with outer spaces comes back untrimmed.
  return value.toString();
}

}  // namespace

std::optional<QString> broadcastSenderClaim(const QJsonObject& payload) {
  // The order decides: {"sender": {"id": "a"}, "from": "b"} gives "a".
  for (const char* key : {"sender", "from", "by"}) {
    const QJsonValue value = payload.value(QLatin1String(key));
    if (std::optional<QString> text = textOf(value)) return text;
    if (!value.isObject()) continue;
    const QJsonObject who = value.toObject();
    for (const char* id : {"rk", "id", "user_id"})
      if (std::optional<QString> text = textOf(who.value(QLatin1String(id)))) return text;
  }
  return std::nullopt;
}

DroppedBroadcastLog::DroppedBroadcastLog(QString area) : area_(std::move(area)) {}

void DroppedBroadcastLog::dropped(const QString& event, const QString& sender, const QString& reason) {
  ++count_;
  const QString key = event + QLatin1Char('\n') + sender + QLatin1Char('\n') + reason;
  const bool fresh = !seen_.contains(key) && seen_.size() < kDistinctLines;
  if (fresh) seen_.insert(key);
  // The count includes drops that were logged, so repeats show at totals of 100, 200 and so on.
  if (!fresh && count_ % kLaterEvery != 0) return;
  log(area_, QStringLiteral("dropped \"%1\" from %2: %3 (%4 dropped so far)")
                 .arg(event, sender.isEmpty() ? QStringLiteral("an unnamed sender") : sender, reason)
                 .arg(count_));
}

}  // namespace qor
