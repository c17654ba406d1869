/*
 * Turns the cached current season and its stages into one progress value and publishes it in a
 * process-wide notifier. refresh() joins the load in flight or starts refreshInternal(), whose
 * result reaches the notifier through the second callback. progressFor() does the arithmetic
 * without touching shared state.
 */
#include "app/core/league/season_progress_loader.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"

#include "lib/base/error.h"
#include "lib/base/log.h"

#include <algorithm>

namespace qor {

ValueNotifier<SeasonProgress>& seasonProgressNotifier() {
  static ValueNotifier<SeasonProgress> notifier{SeasonProgress::unknown()};
  return notifier;
}

SeasonProgressLoader& SeasonProgressLoader::instance() {
  static SeasonProgressLoader loader;
  return loader;
}

QCoro::Task<> SeasonProgressLoader::refresh() {
  const Completer<std::optional<SeasonProgress>> running =
      refresh_.join([] { return refreshInternal(); },
                    [](const std::optional<SeasonProgress>& progress) {
                      // No value means the load gave up, which differs from
                      // SeasonProgress::empty(), the published answer when no season runs.
                      if (progress) seasonProgressNotifier().setValue(*progress);
                    });
  co_await running;
}

QCoro::Task<std::optional<SeasonProgress>> SeasonProgressLoader::refreshInternal() {
  try {
    const std::optional<LeagueSeason> season = co_await currentSeason();
    if (!season) co_return SeasonProgress::empty();
    const QList<LeagueStage> stages = co_await LeagueDataService::instance().stagesForSeason(season->id);
    co_return progressFor(*season, stages);
  } catch (const std::exception& e) {
    // The last progress stays on screen; a later refresh tries again.
    log(u"SeasonProgress", QStringLiteral("refresh failed: ") + errorText(e));
  } catch (...) {
    log(u"SeasonProgress", QStringLiteral("refresh failed: unknown error"));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<LeagueSeason>> SeasonProgressLoader::currentSeason() {
  co_return co_await LeagueCache::instance().leagueSeason();
}

// The stages must come in stage order, because the fallback below takes the first open one as the
// next.
SeasonProgress SeasonProgressLoader::progressFor(const LeagueSeason& season, const QList<LeagueStage>& stages) {
  const int total = static_cast<int>(stages.size());
  const int completed = static_cast<int>(
      std::count_if(stages.begin(), stages.end(), [](const LeagueStage& s) { return s.isCompleted(); }));

  int current = 0;
  if (season.phase != LeagueSeasonPhase::preparing && season.phase != LeagueSeasonPhase::building)
    current = std::clamp(completed + 1, 1, std::max(total, 1));

  std::optional<QDateTime> next;
  if (!season.onHold) {
    next = season.nextStageAt;
    // The season's own time wins over the stage list, and a completed season gets no fallback.
    if (!next && season.phase != LeagueSeasonPhase::completed) {
      const auto open =
          std::find_if(stages.begin(), stages.end(), [](const LeagueStage& s) { return !s.isCompleted(); });
      if (open != stages.end()) next = open->raceDate;
    }
  }

  SeasonProgress p;
  p.title = season.name;
  p.totalStages = total;
  p.currentStage = current;
  p.nextStageAt = next;
  for (const LeagueStage& s : stages) p.stageIds.append(s.id);
  // Needed beside currentStage: after 8 of 8 stages, current minus 1 would give 7.
  p.completedCount = completed;
  p.phase = season.phase;
  p.isPaused = season.onHold;
  p.isEmpty = false;
  return p;
}

}  // namespace qor
