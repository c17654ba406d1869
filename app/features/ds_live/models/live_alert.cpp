/*
 * Gives alerts and their suggested calls their text and payload forms. A suggestion's label and
 * target choose the addressee in the same order, rider before role before everyone, so the words
 * shown and the data sent agree. Alerts are closed by copying.
 */
#include "app/features/ds_live/models/live_alert.h"

#include "app/features/race_calls/race_calls_api.h"

namespace qor {

QString toString(LiveSeverity severity) {
  switch (severity) {
    case LiveSeverity::critical:
      return QStringLiteral("LiveSeverity.critical");
    case LiveSeverity::warning:
      return QStringLiteral("LiveSeverity.warning");
    case LiveSeverity::info:
      return QStringLiteral("LiveSeverity.info");
    case LiveSeverity::data:
      return QStringLiteral("LiveSeverity.data");
  }
  // Reached only by a value outside the enum. Having no default label lets the compiler warn when
  // a new enumerator lacks a case.
  return {};
}

QString toString(LiveAlertKind kind) {
  switch (kind) {
    case LiveAlertKind::attack:
      return QStringLiteral("LiveAlertKind.attack");
    case LiveAlertKind::dropped:
      return QStringLiteral("LiveAlertKind.dropped");
    case LiveAlertKind::gapOpening:
      return QStringLiteral("LiveAlertKind.gapOpening");
    case LiveAlertKind::landmark:
      return QStringLiteral("LiveAlertKind.landmark");
    case LiveAlertKind::merged:
      return QStringLiteral("LiveAlertKind.merged");
    case LiveAlertKind::stale:
      return QStringLiteral("LiveAlertKind.stale");
    case LiveAlertKind::wPrime:
      return QStringLiteral("LiveAlertKind.wPrime");
  }
  return {};
}

QString LiveSuggestion::label() const {
  // Keep this order in step with target(): with both set, rk wins over role in either place.
  const RaceCallTargetKind kind = rk     ? RaceCallTargetKind::rider
                                  : role ? RaceCallTargetKind::role
                                         : RaceCallTargetKind::all;
  return raceCallText(call, name, role, kind);
}

QJsonObject LiveSuggestion::target() const {
  if (rk) return QJsonObject{{QStringLiteral("rk"), *rk}};
  if (role) return QJsonObject{{QStringLiteral("role"), *role}};
  return QJsonObject{{QStringLiteral("all"), true}};
}

// Leaves this alert open; the caller must store the copy for the change to count.
LiveAlert LiveAlert::resolved(const QDateTime& when) const {
  LiveAlert copy = *this;
  copy.resolvedAt = when;
  return copy;
}

}  // namespace qor
