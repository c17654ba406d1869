#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

namespace qor {

enum class RosterAvailabilityTone { ok, maybe, out };

// A rider's next-stage chip: its text and tone.
struct RosterAvailability {
  QString label;
  RosterAvailabilityTone tone = RosterAvailabilityTone::ok;
  bool operator==(const RosterAvailability&) const = default;
};

// The chips of a "fn_team_availability" answer (stages in order, each rider
// with a condition and a cell per stage id holding the effective answer).
// The first stage is the next one; a stage answer other than unknown wins
// over the condition. Not an object: no chips.
QHash<QString, RosterAvailability> rosterAvailabilityFrom(const QJsonValue& matrix);

}  // namespace qor
