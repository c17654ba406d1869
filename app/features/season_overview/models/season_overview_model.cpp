/*
 * Turns season and stage records into the marks, labels and times that the season overview shows.
 * The functions keep no state between calls, so the caller passes in what they need, the paused
 * flag included. Stages must come sorted, because the first uncompleted entry is taken as the next
 * one.
 */
#include "app/core/utils/time_labels.h"
#include "app/features/season_overview/models/season_overview_model.h"

namespace qor {

namespace {
const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

// A stage completed out of turn keeps its mark: completed, open, completed, open gives raced,
// next, raced, later.
QList<StageMark> stageMarks(const QList<LeagueStage>& sortedStages) {
  QList<StageMark> out;
  bool nextGiven = false;
  for (const LeagueStage& s : sortedStages) {
    if (s.isCompleted()) {
      out << StageMark::raced;
    } else if (!nextGiven) {
      nextGiven = true;
      out << StageMark::next;
    } else {
      out << StageMark::later;
    }
  }
  return out;
}

QString formatWeekdayDayMonth(const QDateTime& at) {
  const QDate d = at.toLocalTime().date();
  // An invalid date has day and month 0, which would read both tables at index -1.
  if (!d.isValid()) return {};
  // Qt counts weekdays from Monday as 1, so Tuesday is 2 and reads index 1.
  return QStringLiteral("%1 %2 %3")
      .arg(QLatin1String(kWeekdays[d.dayOfWeek() - 1]))
      .arg(d.day())
      .arg(QLatin1String(kMonths[d.month() - 1]));
}

QString formatLongDate(const QDateTime& at) {
  return formatDate(at);
}

bool seasonPaused(const LeagueSeason& season, const LeagueSettings& settings) {
  return season.onHold || settings.seasonsOnHold;
}

QString seasonPhaseLabel(const LeagueSeason& season, bool paused) {
  // Tested first, so a pause hides the phase.
  if (paused) return QStringLiteral("Paused");
  switch (season.phase) {
    case LeagueSeasonPhase::inPlay:
      return season.status == SeasonStatus::transferWindow ? QStringLiteral("Transfer window") : QStringLiteral("In play");
    case LeagueSeasonPhase::preparing:
    case LeagueSeasonPhase::building: return QStringLiteral("Pre-season");
    case LeagueSeasonPhase::completed: return QStringLiteral("Finished");
  }
  return QStringLiteral("Pre-season");
}

std::optional<QDateTime> countdownTarget(const LeagueSeason& season, const std::optional<LeagueStage>& nextStage) {
  if (season.nextStageAt) return season.nextStageAt;
  if (nextStage) return nextStage->raceDate;
  return std::nullopt;
}

}  // namespace qor
