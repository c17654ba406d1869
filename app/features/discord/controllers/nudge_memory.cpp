#include "app/features/discord/controllers/nudge_memory.h"

#include "lib/base/prefs.h"

#include <chrono>

namespace qor {

QString PrefsNudgeMemory::keyFor(const QString& riderId) {
  return QStringLiteral("discord_nudge.") + riderId;
}

std::optional<UtcTime> PrefsNudgeMemory::lastNudged(const QString& riderId) {
  const std::optional<qint64> ms = prefs().getInt(keyFor(riderId));
  if (!ms) return std::nullopt;
  return UtcTime(std::chrono::duration_cast<Micros>(Millis(*ms)));
}

void PrefsNudgeMemory::remember(const QString& riderId, UtcTime at) {
  prefs().setInt(keyFor(riderId), std::chrono::duration_cast<Millis>(at.time_since_epoch()).count());
}

bool nudgedRecently(std::optional<UtcTime> last, UtcTime now) {
  if (!last) return false;
  return now - *last < std::chrono::hours(24 * 7);
}

}  // namespace qor
