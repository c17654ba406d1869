/*
 * Reads one race for race day and turns the answers into a RaceDayData, on one of two paths chosen
 * by the race's kind. A stage is read first, then the rider's status and the season's time zone at
 * the same time, and last the line-up board, which needs the team from the status. A ZRL race
 * comes from a single database call. The quiet helpers swallow their own errors and give back
 * nothing or a default, while errors of the stage read and the ZRL call go on to the caller.
 */
#include "app/features/race_day/services/race_day_api.h"

#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/core/league/league_cache.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/league_time.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/race_day/models/race_day_zrl.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

QCoro::Task<std::optional<MyStageStatus>> quietStatus(QString stageId) {
  std::optional<MyStageStatus> status;
  try {
    status = co_await StageLineupApi::instance().myStatus(stageId);
  } catch (...) {
  }
  co_return status;
}

// The default zone stands when the read throws, finds no season, or finds a season whose zone is
// missing or empty.
QCoro::Task<QString> quietZone() {
  QString zone = defaultLeagueZone();
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
    if (season && season->timezone && !season->timezone->isEmpty()) zone = *season->timezone;
  } catch (...) {
  }
  co_return zone;
}

QCoro::Task<std::optional<LineupBoard>> quietBoard(QString stageId, QString teamId) {
  std::optional<LineupBoard> board;
  try {
    board = co_await StageLineupApi::instance().board(stageId, teamId);
  } catch (...) {
  }
  co_return board;
}

}  // namespace

RaceDayApi::~RaceDayApi() = default;

RaceDayApi& RaceDayApi::instance() {
  return Instance<RaceDayApi>::get();
}

void RaceDayApi::setInstanceForTesting(RaceDayApi* api) {
  Instance<RaceDayApi>::setForTesting(api);
}

RadioPanelReader& radioPanelReader() {
  static RadioPanelReader reader;
  return reader;
}

QCoro::Task<std::optional<RaceDayData>> RaceDayApi::load(RaceDayKind kind, QString id) {
  if (kind == RaceDayKind::zrl) co_return co_await loadZrl(id);
  co_return co_await loadStage(id);
}

QCoro::Task<std::optional<RaceDayData>> RaceDayApi::loadStage(QString id) {
  const std::optional<Stage> stage = co_await CalendarService::instance().stageById(id);
  if (!stage) co_return std::nullopt;
  // The status and the season together; the board needs the status's team.
  auto statusRead = quietStatus(id);
  auto zoneRead = quietZone();
  // QCoro tasks start running when they are called, so both reads are under way before this first
  // wait.
  const std::optional<MyStageStatus> status = co_await std::move(statusRead);
  const QString zone = co_await std::move(zoneRead);
  std::optional<LineupBoard> board;
  const bool staff = status && (status->canEdit || status->canSubmit || status->canViewAvailability);
  // Without any of the three staff rights the board is read only while the rider is racing.
  if (status && status->teamId && (staff || status->racing))
    board = co_await quietBoard(id, *status->teamId);
  co_return RaceDayData::fromStage(*stage, status, board, zone);
}

QCoro::Task<std::optional<RaceDayData>> RaceDayApi::loadZrl(QString id) {
  QJsonObject args;
  args.insert(QStringLiteral("p_event"), id);
  args.insert(QStringLiteral("p_limit"), 1);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_zrl_board"), args);
  co_return raceDayFromZrl(answer, id);
}

QCoro::Task<std::optional<RaceDayRadioPanel>> RaceDayApi::radio(QString teamId) {
  // Calling an empty std::function throws, so the missing reader is caught here.
  if (!radioPanelReader()) co_return std::nullopt;
  co_return co_await radioPanelReader()(teamId);
}

}  // namespace qor
