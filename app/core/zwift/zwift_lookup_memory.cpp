/*
 * Remembers when a name lookup was last asked for, as one stored time that is compared with the
 * app's clock.
 */
#include "app/core/zwift/zwift_lookup_memory.h"

#include "lib/base/clock.h"
#include "lib/base/prefs.h"

#include <QDateTime>

#include <chrono>

namespace qor {

bool zwiftLookupAskedRecently() {
  try {
    const QString stored = prefs().getString(zwiftLookupAskedAtKey()).value_or(QString());
    const QDateTime asked = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!asked.isValid()) return false;
    const qint64 ago = asked.msecsTo(clock().nowDateTime());
    // A stored time ahead of now gives a negative span and also counts as recent.
    return ago < std::chrono::milliseconds(std::chrono::hours(24)).count();
  } catch (...) {
    return false;
  }
}

void markZwiftLookupAsked() {
  try {
    // Stored in UTC, so a later change of the device's time zone does not shift it.
    prefs().setString(zwiftLookupAskedAtKey(), clock().nowDateTime().toUTC().toString(Qt::ISODateWithMs));
  } catch (...) {
  }
}

}  // namespace qor
