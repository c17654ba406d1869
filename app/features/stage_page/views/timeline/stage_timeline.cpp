/*
 * Works out which of five moments a stage is in at a given time and which event comes next.
 * stageTimeline() lets momentOf() settle the moment first and derives the rest from it, leaving
 * early for a cancelled stage and then for a paused season.
 */
#include "app/features/stage_page/views/timeline/stage_timeline.h"

namespace qor {

QString stageMomentLabel(StageMoment moment) {
  switch (moment) {
    case StageMoment::announced: return QStringLiteral("Announced");
    case StageMoment::lineupsOpen: return QStringLiteral("Line-ups open");
    case StageMoment::locked: return QStringLiteral("Locked");
    case StageMoment::racing: return QStringLiteral("Racing");
    case StageMoment::results: return QStringLiteral("Results");
  }
  return QString();
}

namespace {

// Tested from the last moment back to the first, so the latest one that applies wins: a stage
// whose race date has passed is racing even if its status still says the line-ups are open.
StageMoment momentOf(const Stage& stage, bool hasResults, const QDateTime& now) {
  if (stage.status == StageStatus::completed || hasResults) return StageMoment::results;
  if (stage.status == StageStatus::inProgress || (stage.raceDate && !(now < *stage.raceDate)))
    return StageMoment::racing;
  // Without a deadline a stage is not locked before its race; its status alone decides between the
  // two early moments.
  if (!stage.lineupDeadline || now < *stage.lineupDeadline)
    return stage.status == StageStatus::lineupOpen ? StageMoment::lineupsOpen : StageMoment::announced;
  return StageMoment::locked;
}

}  // namespace

StageTimeline stageTimeline(const Stage& stage, bool hasResults, const QDateTime& now, bool paused) {
  StageTimeline t;
  t.moment = momentOf(stage, hasResults, now);
  if (stage.isCancelled()) return t;
  // A race set for 18:00 awaits results once it is past 20:00. This comes before the paused
  // return, so a paused season can still await results.
  t.awaitingResults = t.moment == StageMoment::racing && !hasResults && stage.raceDate &&
                      now > stage.raceDate->addSecs(2 * 60 * 60);
  if (paused) return t;
  const bool beforeLock = t.moment == StageMoment::announced || t.moment == StageMoment::lineupsOpen;
  // Without a deadline, an announced stage goes straight to the race start as its next event.
  if (beforeLock && stage.lineupDeadline && *stage.lineupDeadline > now) {
    t.nextLabel = QStringLiteral("Line-ups lock");
    t.nextAt = stage.lineupDeadline;
  } else if ((beforeLock || t.moment == StageMoment::locked) && stage.raceDate && *stage.raceDate > now) {
    t.nextLabel = QStringLiteral("Race starts");
    t.nextAt = stage.raceDate;
  }
  return t;
}

}  // namespace qor
