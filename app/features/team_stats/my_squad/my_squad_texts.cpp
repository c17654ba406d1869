/*
 * Turns squad moves, attendance and race hours into wording and choices, with plain functions that
 * keep no state. The hour helpers build on each other: racePrefsWindowLabel() goes through
 * hourText(), which goes through hourOfDay(), so an hour outside 0..23 wraps the same way in all
 * three.
 */
#include "app/features/team_stats/my_squad/my_squad_texts.h"

namespace qor {

bool squadMoveIsOpen(const SquadMove& move) { return move.status == u"pending"; }

QString squadMoveAnswerText(const SquadMove& move, bool accept, const QString& outcome) {
  // Expiry is tested before the choice, so it is reported for an accept and a decline alike.
  if (outcome == u"expired") return QStringLiteral("This proposal has expired.");
  if (accept && outcome == u"applied")
    return QStringLiteral("Done: you race for %1. Change it on WTRL too.")
        .arg(move.toName.value_or(QStringLiteral("the new squad")));
  // The backend keeps a half-accepted swap "accepted" until the partner answers.
  if (accept && (outcome == u"waiting" || outcome == u"accepted"))
    return QStringLiteral("Accepted. The swap happens when %1 accepts too.")
        .arg(move.swapRiderName.value_or(QStringLiteral("the other rider")));
  return QStringLiteral("Declined. Nothing changes.");
}

QString myAttendanceLine(const AttendanceRow& row) {
  QString out = QStringLiteral("Answered %1/%2 · picked %3 · rode %4")
                    .arg(row.answered)
                    .arg(row.asked)
                    .arg(row.picked)
                    .arg(row.rode);
  // One miss adds " · 1 no-show", two add " · 2 no-shows", and none leaves the part out.
  if (row.noShows > 0)
    out += QStringLiteral(" · %1 no-show").arg(row.noShows) + (row.noShows == 1 ? QString() : QStringLiteral("s"));
  return out;
}

// In C++ the remainder keeps the sign of the left side, so 24 is added and the remainder taken
// again: -1 gives -1, then 23, and 31 gives 7, then 31, then 7.
int hourOfDay(int hour) { return ((hour % 24) + 24) % 24; }

QString hourText(int hour) { return QStringLiteral("%1:00").arg(hourOfDay(hour), 2, 10, QLatin1Char('0')); }

std::optional<QString> racePrefsWindowLabel(const RacePrefs& prefs) {
  if (!prefs.fromUtc || !prefs.toUtc) return std::nullopt;
  return hourText(*prefs.fromUtc) + QStringLiteral("–") + hourText(*prefs.toUtc) + QStringLiteral(" UTC");
}

QStringList raceTimeZoneChoices(const std::optional<QString>& saved) {
  QStringList zones{QStringLiteral("Europe/London"),      QStringLiteral("Europe/Copenhagen"),
                    QStringLiteral("Europe/Berlin"),      QStringLiteral("Europe/Paris"),
                    QStringLiteral("Europe/Madrid"),      QStringLiteral("Europe/Helsinki"),
                    QStringLiteral("America/New_York"),   QStringLiteral("America/Chicago"),
                    QStringLiteral("America/Denver"),     QStringLiteral("America/Los_Angeles"),
                    QStringLiteral("America/Sao_Paulo"),  QStringLiteral("Asia/Tokyo"),
                    QStringLiteral("Asia/Singapore"),     QStringLiteral("Australia/Sydney"),
                    QStringLiteral("Pacific/Auckland"),   QStringLiteral("UTC")};
  // RacePrefsCard looks the rider's zone up in this list, so a saved zone missing here would leave
  // its box with no selection.
  if (saved && !saved->isEmpty() && !zones.contains(*saved)) zones << *saved;
  return zones;
}

}  // namespace qor
