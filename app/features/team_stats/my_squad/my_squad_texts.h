#pragma once

#include "app/features/team_stats/club/club_texts.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The rules and texts of the rider's own squad card and race-hours card,
// kept apart from the views so they read (and test) as plain functions.

// A move still waits for an answer while its status is "pending".
bool squadMoveIsOpen(const SquadMove& move);
// What the rider is told after answering `move`: by the choice first (a
// decline never reads as a move carried out, whatever the answer said), then
// by the backend's state ("applied", "waiting" or "accepted" for a swap that
// waits on the partner, "expired").
QString squadMoveAnswerText(const SquadMove& move, bool accept, const QString& outcome);
// "Answered 4/5 · picked 3 · rode 2 · 1 no-show".
QString myAttendanceLine(const AttendanceRow& row);

// An hour of the day, 0..23, from any whole number (never negative).
int hourOfDay(int hour);
// "07:00" for 7 (and for 31).
QString hourText(int hour);
// "18:00–22:00 UTC"; nothing unless both hours are set.
std::optional<QString> racePrefsWindowLabel(const RacePrefs& prefs);
// The time zones offered, with a saved zone that is none of them at the end.
QStringList raceTimeZoneChoices(const std::optional<QString>& saved);

}  // namespace qor
