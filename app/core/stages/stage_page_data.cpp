#include "app/core/stages/stage_page_data.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/league_data_service.h"

namespace qor {

namespace {

// A part of the page that may fail on its own: its failure reads as none.
template <typename T>
QCoro::Task<std::optional<T>> quiet(QCoro::Task<T> pending) {
  try {
    co_return co_await std::move(pending);
  } catch (...) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<QString>> noText() { co_return std::nullopt; }

}  // namespace

std::optional<StageDivisionInfo> StagePageData::myDivision() const {
  if (!myDivisionId) return std::nullopt;
  for (const StageDivisionInfo& d : divisions)
    if (d.divisionId == *myDivisionId) return d;
  return std::nullopt;
}

QCoro::Task<std::optional<StagePageData>> loadStagePageData(QString stageId) {
  auto stagePending = CalendarService::instance().stageById(stageId);
  const std::optional<Stage> stage = co_await std::move(stagePending);
  if (!stage) co_return std::nullopt;

  // Started together; each is awaited in turn, and none of them can fail.
  auto divisionsRead = quiet(StagePageService::divisions(stage->id));
  auto resultsRead = quiet(StagePageService::hasResults(stage->id));
  LeagueDataService& league = LeagueDataService::instance();
  auto divisionRead = stage->seasonId ? quiet(league.myDivisionId(*stage->seasonId)) : quiet(noText());
  auto teamRead = stage->seasonId ? quiet(league.myTeamId(*stage->seasonId)) : quiet(noText());

  StagePageData data;
  data.stage = *stage;
  data.divisions = (co_await std::move(divisionsRead)).value_or(QList<StageDivisionInfo>());
  data.hasResults = (co_await std::move(resultsRead)).value_or(false);
  data.myDivisionId = (co_await std::move(divisionRead)).value_or(std::nullopt);
  data.myTeamId = (co_await std::move(teamRead)).value_or(std::nullopt);
  co_return data;
}

}  // namespace qor
