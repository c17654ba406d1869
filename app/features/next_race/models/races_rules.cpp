/*
 * Derives labels and yes-or-no answers from stage and season records, as plain functions that
 * change nothing. The present time comes in as a parameter where a rule needs it, and without a
 * season the answers are an empty optional, false or the default zone.
 */
#include "app/features/next_race/models/races_rules.h"

#include <QLocale>

namespace qor {

namespace {

const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  return locale;
}

constexpr qint64 kResultsPendingAfterSeconds = 2 * 60 * 60;

}  // namespace

QString stageRowStateName(StageRowState state) {
  switch (state) {
    case StageRowState::racing:
      return QStringLiteral("StageRowState.racing");
    case StageRowState::resultsPending:
      return QStringLiteral("StageRowState.resultsPending");
    case StageRowState::cancelled:
      return QStringLiteral("StageRowState.cancelled");
  }
  return {};
}

std::optional<StageRowState> stageRowState(const Stage& stage, const QDateTime& now) {
  if (stage.isCancelled()) return StageRowState::cancelled;
  if (stage.status != StageStatus::inProgress) return std::nullopt;
  // For a start at 14:00, 16:00 sharp still counts as racing and 16:00:01 as waiting for results.
  // Without a start date the stage stays racing.
  if (stage.raceDate && now > stage.raceDate->addSecs(kResultsPendingAfterSeconds)) return StageRowState::resultsPending;
  return StageRowState::racing;
}

QString fmtDate(const std::optional<QDateTime>& time) {
  if (!time) return QStringLiteral("\u2014");
  return english().toString(*time, QStringLiteral("ddd d MMM"));
}

std::optional<Stage> lastCompletedStage(const QList<Stage>& stages) {
  std::optional<Stage> last;
  for (const Stage& s : stages) {
    if (!s.isCompleted() || s.isCancelled()) continue;
    // The strict comparison keeps the earlier of two equal numbers; the list needs no particular
    // order.
    if (!last || s.stageNumber > last->stageNumber) last = s;
  }
  return last;
}

std::optional<QString> seasonCaption(const std::optional<LeagueSeason>& season,
                                     const std::optional<Stage>& nextStage) {
  if (!season) return std::nullopt;
  // Returns ahead of the date logic, so a paused season never names a first race.
  if (season->onHold) return season->name + QStringLiteral(" \u00b7 paused \u2014 race dates move when racing resumes");
  QString caption = leagueSeasonTitle(*season);
  const bool beforeLaunch =
      season->phase == LeagueSeasonPhase::preparing || season->phase == LeagueSeasonPhase::building;
  // The season's own date wins over the next stage's, and with neither the caption is the title
  // alone.
  std::optional<QDateTime> firstRace = season->nextStageAt;
  if (!firstRace && nextStage) firstRace = nextStage->raceDate;
  if (beforeLaunch && firstRace)
    caption += QStringLiteral(" \u00b7 first race ") + english().toString(firstRace->toLocalTime(), QStringLiteral("ddd d MMM"));
  return caption;
}

bool openerAvailable(const std::optional<LeagueSeason>& season, const QList<Stage>& stages) {
  if (!season || season->onHold) return false;
  if (season->phase != LeagueSeasonPhase::inPlay && season->phase != LeagueSeasonPhase::preparing) return false;
  for (const Stage& s : stages)
    if (s.routeId && !s.isCancelled()) return true;
  return false;
}

QString leagueZoneOf(const std::optional<LeagueSeason>& season) {
  // An empty zone name counts the same as none.
  if (season && season->timezone && !season->timezone->isEmpty()) return *season->timezone;
  return QStringLiteral("Europe/Copenhagen");
}

}  // namespace qor
