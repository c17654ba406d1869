/*
 * Loads the data behind a stage's pages and derives the user's division, the profile and the
 * paused state from it. loadStagePageData awaits the stage row first, because its id, route id and
 * season id decide which other reads start. Those reads go through quiet, which turns a thrown
 * error into none, and the loader then puts a default in its place.
 */
#include "app/core/stages/stage_page_data.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/lineups/stage_lineup_api.h"

#include <algorithm>

namespace qor {

namespace {

// A part of the page that may fail on its own: its failure reads as none.
template <typename T>
QCoro::Task<std::optional<T>> quiet(QCoro::Task<T> pending) {
  // The task is taken by value, so it lives in this coroutine's frame until its result or its
  // exception has been collected here.
  try {
    co_return co_await std::move(pending);
  } catch (...) {
    co_return std::nullopt;
  }
}

// These three give both arms of the loader's conditional reads the same type, and complete without
// asking the backend.
QCoro::Task<std::optional<QString>> noText() { co_return std::nullopt; }
QCoro::Task<std::optional<RouteFacts>> noFacts() { co_return std::nullopt; }
QCoro::Task<QList<Stage>> noStages() { co_return QList<Stage>(); }
QCoro::Task<std::optional<LeagueSeason>> currentSeason() {
  auto read = LeagueCache::instance().leagueSeason();
  co_return co_await std::move(read);
}

}  // namespace

std::optional<StageDivisionInfo> StagePageData::myDivision() const {
  if (!myDivisionId) return std::nullopt;
  for (const StageDivisionInfo& d : divisions)
    if (d.divisionId == *myDivisionId) return d;
  return std::nullopt;
}

std::optional<StageProfile> StagePageData::profile() const {
  if (!routeFacts) return std::nullopt;
  // The laps are clamped before they are narrowed to int: 0 becomes 1 and 250 becomes 99, which
  // also bounds the number of points built.
  return buildStageProfile(*routeFacts, static_cast<int>(std::clamp<qint64>(stage.laps, 1, 99)));
}

bool StagePageData::paused() const {
  return season && season->onHold && stage.seasonId && season->id == *stage.seasonId && !stage.isCompleted();
}

StagePageData StagePageData::copyWith(std::optional<RouteFacts> facts) const {
  StagePageData copy = *this;
  copy.routeFacts = std::move(facts);
  return copy;
}

QCoro::Task<std::optional<StagePageData>> loadStagePageData(QString stageId) {
  auto stagePending = CalendarService::instance().stageById(stageId);
  const std::optional<Stage> stage = co_await std::move(stagePending);
  if (!stage) co_return std::nullopt;

  // Started together; each is awaited in turn, and none of them can fail.
  auto factsRead = stage->routeId ? quiet(StagePageService::routeFacts(*stage->routeId)) : quiet(noFacts());
  auto divisionsRead = quiet(StagePageService::divisions(stage->id));
  auto seasonRead = quiet(currentSeason());
  auto resultsRead = quiet(StagePageService::hasResults(stage->id));
  LeagueDataService& league = LeagueDataService::instance();
  auto divisionRead = stage->seasonId ? quiet(league.myDivisionId(*stage->seasonId)) : quiet(noText());
  auto teamRead = stage->seasonId ? quiet(league.myTeamId(*stage->seasonId)) : quiet(noText());
  auto statusRead = quiet(StageLineupApi::instance().myStatus(stage->id));
  auto stagesRead = stage->seasonId ? quiet(CalendarService::instance().stagesForSeason(*stage->seasonId))
                                    : quiet(noStages());

  StagePageData data;
  data.stage = *stage;
  data.divisions = (co_await std::move(divisionsRead)).value_or(QList<StageDivisionInfo>());
  data.hasResults = (co_await std::move(resultsRead)).value_or(false);
  // Two optionals are nested here: the outer one is empty when the read failed, the inner one when
  // there is no division. value_or folds both into none, as it does for the other optional parts.
  data.myDivisionId = (co_await std::move(divisionRead)).value_or(std::nullopt);
  data.myTeamId = (co_await std::move(teamRead)).value_or(std::nullopt);
  data.routeFacts = (co_await std::move(factsRead)).value_or(std::nullopt);
  data.season = (co_await std::move(seasonRead)).value_or(std::nullopt);
  // A missing or blank timezone leaves the default from the struct in place.
  if (data.season && data.season->timezone && !data.season->timezone->trimmed().isEmpty())
    data.timezone = *data.season->timezone;
  data.myStatus = (co_await std::move(statusRead)).value_or(std::nullopt);
  const QList<Stage> seasonStages = (co_await std::move(stagesRead)).value_or(QList<Stage>());
  // A failed read and a season without stages both give an empty list, so the count stays none
  // rather than 0.
  if (!seasonStages.isEmpty()) data.seasonStageCount = seasonStages.size();
  co_return data;
}

}  // namespace qor
