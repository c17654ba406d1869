#pragma once

#include <QString>

namespace qor {

// The device's memory of the rider's last name lookup: the time of the
// request in UTC as ISO-8601 under one key (not per user). The home shows
// what a lookup found only within a day of asking on this device.
inline QString zwiftLookupAskedAtKey() {
  return QStringLiteral("zwift_lookup_asked_at");
}

// True when the stored time lies less than 24 hours before now; a missing or
// unreadable value, or a failing store, gives false.
bool zwiftLookupAskedRecently();

// Stores now; a failing store is ignored.
void markZwiftLookupAsked();

}  // namespace qor
