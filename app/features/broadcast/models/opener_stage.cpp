/*
 * Builds the season opener's stage list from calendar stages and route facts. openerStagesOf
 * filters and sorts the stages, awaits the facts of one route at a time and passes each pair to
 * openerStageOf, which may refuse it. A stage that fails is skipped, so the others still appear.
 */
#include "app/features/broadcast/models/opener_stage.h"

#include "lib/base/log.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qor::broadcast {

QString openerDate(const std::optional<QDateTime>& raceDate) {
  if (!raceDate || !raceDate->isValid()) return QStringLiteral("Date to come");
  return QLocale(QLocale::English).toString(raceDate->toLocalTime(), QStringLiteral("ddd d MMM"));
}

std::optional<OpenerStage> openerStageOf(const Stage& stage, const RouteFacts& facts) {
  // Clamped while still 64 bits wide, so the cast cannot overflow: 0 laps become 1 and 250 become
  // 99.
  const int laps = static_cast<int>(std::clamp<qint64>(stage.laps, 1, 99));
  // A route without a length has nothing to draw in the strip.
  if (facts.distanceKm.value_or(0) <= 0) return std::nullopt;
  std::optional<StageProfile> profile = buildStageProfile(facts, laps);
  OpenerStage s;
  s.number = stage.stageNumber;
  s.name = stage.name;
  s.world = facts.world;
  s.routeName = facts.name;
  s.date = openerDate(stage.raceDate);
  s.laps = laps;
  s.km = profile->totalKm;
  s.profile = std::move(*profile);
  // Only the elevation is multiplied by the laps, leadInM is added once: 3 laps of 120 with a
  // leadInM of 15 give 375. Missing values count as 0.
  s.climbM = std::llround(laps * facts.elevationM.value_or(0) + facts.leadInM.value_or(0));
  return s;
}

QCoro::Task<QList<OpenerStage>> openerStagesOf(QList<Stage> stages, RouteFactsLookup lookup) {
  QList<Stage> kept;
  for (const Stage& s : stages)
    if (s.routeId && !s.cancelledAt) kept.append(s);
  // Stable, so stages that share a number keep the order they were given in.
  std::stable_sort(kept.begin(), kept.end(), [](const Stage& a, const Stage& b) { return a.stageNumber < b.stageNumber; });
  QList<OpenerStage> out;
  for (const Stage& stage : kept) {
    std::optional<RouteFacts> facts;
    try {
      QCoro::Task<std::optional<RouteFacts>> read = lookup(*stage.routeId);
      facts = co_await std::move(read);
    } catch (const std::exception& e) {
      log("SeasonOpener", QStringLiteral("route facts of stage %1 failed: %2").arg(stage.stageNumber).arg(QString::fromUtf8(e.what())));
      continue;
    }
    if (!facts) continue;
    if (std::optional<OpenerStage> s = openerStageOf(stage, *facts)) {
      // Counts the list as given, not `kept`: with 8 stages and one cancelled this is still 8.
      s->seasonStages = static_cast<int>(stages.size());
      out.append(std::move(*s));
    }
  }
  co_return out;
}

}  // namespace qor::broadcast
