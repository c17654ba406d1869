/*
 * Keeps one dismissed version and the time of its dismissal in the preferences, and tells whether
 * that pause still holds. recordDismissed overwrites the two keys isSnoozed reads, so putting off
 * a newer version ends the pause of the older one.
 */
#include "app/core/update/update_snooze.h"

#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

namespace qor {

namespace {
const QString kVersion = QStringLiteral("update_snooze_version");
const QString kAtMs = QStringLiteral("update_snooze_at_ms");

qint64 nowMs() {
  return std::chrono::duration_cast<Millis>(now().time_since_epoch()).count();
}
}  // namespace

bool UpdateSnoozeStore::isSnoozed(const QString& version) const {
  try {
    Prefs& store = prefs();
    if (store.getString(kVersion) != version) return false;
    const auto at = store.getInt(kAtMs);
    if (!at) return false;
    // Dismissed at 1,000 ms, a version stays snoozed through 259,200,999 and may be offered again
    // from 259,201,000.
    const qint64 elapsed = nowMs() - *at;
    // A time in the future (the clock was moved back) is no snooze.
    return elapsed >= 0 && elapsed < kSnoozeMs;
  } catch (...) {
    log("Update", QStringLiteral("snooze could not be read"));
    return false;
  }
}

void UpdateSnoozeStore::recordDismissed(const QString& version) {
  try {
    Prefs& store = prefs();
    store.setString(kVersion, version);
    store.setInt(kAtMs, nowMs());
  } catch (...) {
    log("Update", QStringLiteral("snooze could not be stored"));
  }
}

}  // namespace qor
