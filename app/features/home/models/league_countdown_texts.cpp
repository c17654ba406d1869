/*
 * Merges what is known about the next stage and words it for the countdown hero.
 * LeagueNextStage::of comes first, filling one struct from the stage record and the board; the
 * title and detail functions then read that struct without caring which source a value came from.
 * Without a stage id the title falls back to the state of the season, and details that are missing
 * are left out.
 */
#include "app/features/home/models/league_countdown_texts.h"
#include "app/core/utils/stage_title.h"

#include <QStringList>

#include <cmath>

namespace qor {

// The merge goes field by field, so a record without a world still takes the board's. Ids are not
// compared, so the caller must pass a record and a board entry of the same stage.
LeagueNextStage LeagueNextStage::of(const std::optional<Stage>& stage, const std::optional<BoardStage>& board) {
  LeagueNextStage n;
  if (stage) {
    n.raceDate = stage->raceDate;
    n.stageId = stage->id;
    n.number = stage->stageNumber;
    n.name = stage->name;
    n.world = stage->world;
    n.routeName = stage->routeName;
    n.distanceKm = stage->distanceKm;
    n.elevationM = stage->elevationM;
  }
  if (board) {
    if (!n.raceDate) n.raceDate = board->raceDate;
    if (!n.stageId) n.stageId = board->stageId;
    if (!n.number) n.number = board->number;
    if (!n.name) n.name = board->name;
    if (!n.world) n.world = board->world;
    if (!n.routeName) n.routeName = board->routeName;
    // Needs no check for an earlier value, as the record part above never sets the deadline.
    n.lineupDeadline = board->lineupDeadline;
  }
  return n;
}

QString rlWhen(const QDateTime& time) {
  static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDateTime local = time.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  // The day of the month is not padded but hour and minute are, as in "Fri 3 Apr · 09:05".
  return QString::fromLatin1(kDays[d.dayOfWeek() - 1]) + u' ' + QString::number(d.day()) + u' ' +
         QString::fromLatin1(kMonths[d.month() - 1]) + QStringLiteral(" · ") +
         QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QChar(u'0')).arg(t.minute(), 2, 10, QChar(u'0'));
}

QString leagueCountdownEyebrow(const SeasonProgress& progress, bool wide) {
  QString text = progress.isEmpty ? QStringLiteral("League") : QStringLiteral("League · ") + progress.title;
  if (wide) text = QStringLiteral("Qorvane Dizuro · ") + text;
  return text;
}

QString leagueCountdownTitle(const SeasonProgress& progress, const LeagueNextStage& next) {
  if (!next.stageId) {
    // Pause is tested before the phase, so a season paused while still preparing reads as paused,
    // not as starting soon.
    if (progress.isPaused) return QStringLiteral("The season is paused");
    if (progress.phase == LeagueSeasonPhase::completed) return progress.title + QStringLiteral(" is complete");
    if (progress.phase == LeagueSeasonPhase::preparing || progress.phase == LeagueSeasonPhase::building)
      return progress.title + QStringLiteral(" starts soon");
    return QStringLiteral("No stage scheduled yet");
  }
  QString title = QStringLiteral("Next: ");
  // A number without a name still goes through stageTitle, with an empty text for the name.
  if (next.number) return title + stageTitle(*next.number, next.name.value_or(QString()), QStringLiteral(" · "));
  // Without a number the words stand in for it, giving "Next: next stage · " and the name if there
  // is one.
  title += QStringLiteral("next stage");
  if (next.name) title += QStringLiteral(" · ") + *next.name;
  return title;
}

QString leagueCountdownDetails(const LeagueNextStage& next) {
  QStringList parts;
  if (next.raceDate) parts << rlWhen(*next.raceDate);
  if (next.world) parts << *next.world;
  if (next.distanceKm && std::isfinite(*next.distanceKm))
    parts << QString::number(*next.distanceKm, 'f', 1) + QStringLiteral(" km");
  // The bound keeps llround within range; a non-finite elevation, or one of 1e9 or more in size,
  // is left out.
  if (next.elevationM && std::isfinite(*next.elevationM) && std::abs(*next.elevationM) < 1e9)
    parts << QString::number(std::llround(*next.elevationM)) + QStringLiteral(" m");
  if (next.routeName) parts << *next.routeName;
  // Joining at the end keeps the separator between known parts only, so a gap leaves no doubled
  // dot.
  return parts.join(QStringLiteral(" · "));
}

}  // namespace qor
