/*
 * Turns attendance figures into the short texts, flags and ratios that the page shows. Each
 * function works from its arguments alone, and an unknown value becomes a placeholder or drops its
 * part of the line. The bars need two steps: attendanceBarScale runs over the whole list first,
 * and its result goes into attendanceBarFill for each race, so that all the bars share one scale.
 */
#include "app/features/team_stats/attendance/attendance_rules.h"

#include <algorithm>

namespace qor {

namespace {

// Adds an "s" for every count but 1, so 0 reads "0 races". The noun must form its plural that way.
QString plural(int n, const char* noun) {
  return QStringLiteral("%1 %2%3").arg(n).arg(QString::fromLatin1(noun), n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

QString attendanceRaceLabel(const AttendanceRace& race) {
  if (race.kind == QStringLiteral("stage"))
    return QStringLiteral("S") + (race.raceNumber ? QString::number(*race.raceNumber) : QString());
  const auto part = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
  return QStringLiteral("R") + part(race.round) + QStringLiteral("·") + part(race.raceNumber);
}

QString attendanceRateCaption(AttendanceWindow window) {
  QString span = QStringLiteral("last 10");
  if (window == AttendanceWindow::last5) span = QStringLiteral("last 5");
  if (window == AttendanceWindow::season) span = QStringLiteral("season");
  return QStringLiteral("Rode when picked · ") + span;
}

QString attendanceRateText(const std::optional<int>& rate) {
  return rate ? QString::number(*rate) + QStringLiteral("%") : QStringLiteral("—");
}

// A rate equal to the earlier one is not down, so 80 after 80 takes the "up" wording.
std::optional<AttendanceTrend> attendanceTrend(const SquadAttendance::Summary& summary) {
  if (!summary.rodeWhenPicked || !summary.previousRodeWhenPicked) return std::nullopt;
  const bool down = *summary.rodeWhenPicked < *summary.previousRodeWhenPicked;
  // In "%2%" the last sign is plain text: a previous rate of 80 comes out as "80%".
  return AttendanceTrend{down, QStringLiteral("%1 from %2% the races before")
                                   .arg(down ? QStringLiteral("down") : QStringLiteral("up"))
                                   .arg(*summary.previousRodeWhenPicked)};
}

QString attendanceNoShowLine(const SquadAttendance::Summary& summary) {
  return plural(summary.noShows, "no-show") + QStringLiteral(" in ") + plural(summary.starts, "start");
}

QString attendanceAnswersLine(const SquadAttendance::Summary& summary, const SquadAttendance::Next& next) {
  QStringList parts;
  if (summary.answered) parts << QStringLiteral("Answered %1%").arg(*summary.answered);
  // The yes count decides whether this part appears; an unknown picked count then reads as 0.
  if (next.yes) parts << QStringLiteral("next race: %1 yes, %2 picked").arg(*next.yes).arg(next.picked.value_or(0));
  return parts.join(QStringLiteral(" · "));
}

QString attendancePendingLine(int resultsPending) {
  if (resultsPending <= 0) return {};
  return QStringLiteral("Results not in yet for ") + plural(resultsPending, "race");
}

int attendanceBarScale(const QList<AttendanceRace>& races) {
  // Starting at 5 keeps small fields from filling the box: picks of 3 and 4 leave the scale at 5,
  // a pick of 7 raises it to 7.
  int scale = 5;
  for (const AttendanceRace& r : races) scale = std::max(scale, r.picked);
  return scale;
}

QString attendanceBarCount(const AttendanceRace& race) {
  if (!race.resultsIn) return QStringLiteral("—");
  return QStringLiteral("%1/%2").arg(race.rode).arg(race.picked);
}

bool attendanceBarShort(const AttendanceRace& race) {
  return race.resultsIn && race.rode < race.picked;
}

// With 3 riders at scale 6 the fill is 0.5. The early return also avoids a division by zero, and
// the clamp keeps the bar in its box if more rode than the scale.
double attendanceBarFill(const AttendanceRace& race, int scale) {
  if (!race.resultsIn || race.picked <= 0 || scale <= 0) return 0;
  return std::clamp(double(race.rode) / scale, 0.0, 1.0);
}

QString attendanceSignedText(const AttendanceRace& race) {
  return race.signedUp ? QStringLiteral("%1 signed").arg(*race.signedUp) : QStringLiteral("–");
}

NoShowTone noShowTone(int noShows) {
  if (noShows >= 2) return NoShowTone::error;
  if (noShows == 1) return NoShowTone::warning;
  return NoShowTone::muted;
}

QString noShowCell(int noShows) {
  return noShows == 0 ? QStringLiteral("–") : QString::number(noShows);
}

QString attendanceCompactLine(const AttendanceRow& row) {
  QString line = QStringLiteral("answered %1/%2 · picked %3 · rode %4").arg(row.answered).arg(row.asked).arg(row.picked).arg(row.rode);
  if (row.noShows >= 1) line += QStringLiteral(" · ") + plural(row.noShows, "no-show");
  return line;
}

}  // namespace qor
