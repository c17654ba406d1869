#pragma once

#include "app/features/team_stats/models/team_stats_models.h"

#include <QString>
#include <QStringList>

#include <optional>

// The words and scales of the attendance page, from one SquadAttendance.
// Pure, so the painted views only draw what these give.
namespace qor {

// "S4" for a league stage ("S" alone without a number); "R3·2" for a ZRL
// race, "?" for a missing round or race number.
QString attendanceRaceLabel(const AttendanceRace& race);

// "Rode when picked · last 5", "· last 10" or "· season".
QString attendanceRateCaption(AttendanceWindow window);
// "<rate>%" or "—" when the rate is unknown.
QString attendanceRateText(const std::optional<int>& rate);

// The change against the races before the window, when both rates are known:
// down (the warning colour, a falling arrow) only when the rate is lower.
struct AttendanceTrend {
  bool down = false;
  QString text;  // "up from 80% the races before"
};
std::optional<AttendanceTrend> attendanceTrend(const SquadAttendance::Summary& summary);

// "<n> no-show<s> in <m> start<s>".
QString attendanceNoShowLine(const SquadAttendance::Summary& summary);
// "Answered 90% · next race: 6 yes, 5 picked", either part only when known;
// "" with neither.
QString attendanceAnswersLine(const SquadAttendance::Summary& summary, const SquadAttendance::Next& next);
// "Results not in yet for <n> race(s)", or "" when none is pending.
QString attendancePendingLine(int resultsPending);

// ---- the race bars ----

// The bars' scale: the most riders picked for one race, at least 5.
int attendanceBarScale(const QList<AttendanceRace>& races);
// "<rode>/<picked>" once the results are in, else "—".
QString attendanceBarCount(const AttendanceRace& race);
// The count is drawn in the error colour: results in and fewer rode than were picked.
bool attendanceBarShort(const AttendanceRace& race);
// How high the bar is filled, 0..1 of its box: rode / scale once the results
// are in and someone was picked, else empty.
double attendanceBarFill(const AttendanceRace& race, int scale);
// "<n> signed", or "–" without a count.
QString attendanceSignedText(const AttendanceRace& race);

// ---- the per-rider grid ----

// The colour step of a rider's no-shows: none, one, two or more.
enum class NoShowTone { muted, warning, error };
NoShowTone noShowTone(int noShows);
// The wide grid's no-show cell: "–" at 0, else the number.
QString noShowCell(int noShows);
// The compact row's line: "answered 3/4 · picked 2 · rode 1" and " · 1 no-show" (plural from 2).
QString attendanceCompactLine(const AttendanceRow& row);

}  // namespace qor
