/*
 * Reads the home board and a division's stage history, and turns backend rows into the typed lists
 * the history is computed from. history() sends one query for the season's stages and one for the
 * division's snapshots, then passes the rows through stagesFrom() and snapshotsFrom(). The stages
 * have to be parsed first, because their ids decide which snapshots belong to the season. A failed
 * board read ends as a log line and no value, while a failed history read reaches the caller.
 */
#include "app/features/standings/services/standings_v2_source.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/backend/paged_reads.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace qor {

StandingsV2Source& StandingsV2Source::instance() {
  return Instance<StandingsV2Source, SupabaseStandingsV2Source>::get();
}

void StandingsV2Source::setInstanceForTesting(StandingsV2Source* source) {
  Instance<StandingsV2Source, SupabaseStandingsV2Source>::setForTesting(source);
}

QCoro::Task<std::optional<HomeBoardModel>> SupabaseStandingsV2Source::board() {
  try {
    CacheRead<HomeBoard> read = LeagueCache::instance().homeBoard();
    const HomeBoard board = co_await read;
    // Parsing inside the try means an answer that makes fromJson throw a standard exception also
    // ends as no board.
    co_return HomeBoardModel::fromJson(board.answer);
  } catch (const std::exception& e) {
    qor::log("Standings", QStringLiteral("home board failed: %1").arg(QString::fromUtf8(e.what())));
  }
  co_return std::nullopt;
}

QList<SeasonStageRef> SupabaseStandingsV2Source::stagesFrom(const QJsonArray& rows) {
  QList<SeasonStageRef> stages;
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    if (!value.isObject() || !row.value(u"id").isString()) continue;
    // Any value other than null marks the stage as cancelled; an absent column counts as not
    // cancelled. Cancelled stages stay in the list with their flag, so their snapshots are kept as
    // well.
    const QJsonValue cancelled = row.value(u"cancelled_at");
    stages.append({.id = row.value(u"id").toString(),
                   .stageNumber = readIntOrNull(row.value(u"stage_number")).value_or(0),
                   .cancelled = !cancelled.isUndefined() && !cancelled.isNull()});
  }
  return stages;
}

QList<StandingSnapshotRow> SupabaseStandingsV2Source::snapshotsFrom(const QJsonArray& rows,
                                                                   const QList<SeasonStageRef>& stages) {
  // A set makes the season check one lookup per row, which matters because the rows span every
  // season of the division.
  QSet<QString> ids;
  for (const SeasonStageRef& stage : stages) ids.insert(stage.id);
  QList<StandingSnapshotRow> snapshots;
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    const QJsonValue team = row.value(u"team_id");
    const QJsonValue stage = row.value(u"after_stage_id");
    if (!team.isString() || !stage.isString() || !ids.contains(stage.toString())) continue;
    // Points round half away from zero; a value past the range reads as 0.
    qint64 points = 0;
    if (const std::optional<double> raw = readDouble(row.value(u"total_points")); raw && std::isfinite(*raw)) {
      // 12.5 becomes 13 and -12.5 becomes -13. The limit lies below 2^53 (about 9.007e15), so an
      // accepted whole number is exact as a double and the cast cannot overflow.
      const double rounded = std::round(*raw);
      if (std::fabs(rounded) < 9.0e15) points = qint64(rounded);
    }
    snapshots.append({.teamId = team.toString(),
                      .afterStageId = stage.toString(),
                      .position = readIntOrNull(row.value(u"position")).value_or(0),
                      .totalPoints = points});
  }
  return snapshots;
}

QCoro::Task<StandingsHistory> SupabaseStandingsV2Source::history(QString divisionId, QString seasonId) {
  using backend::Nulls;
  using backend::Order;
  auto& client = SupabaseService::client();
  // Stage numbers may be equal or null, so the id as second key gives the rows one fixed order
  // across pages.
  const auto stagesQuery = client.from(QStringLiteral("stages"))
                               .select(QStringLiteral("id, stage_number, cancelled_at"))
                               .eq(QStringLiteral("season_id"), seasonId)
                               .order(QStringLiteral("stage_number"), Order::Desc, Nulls::Last)
                               .order(QStringLiteral("id"), Order::Asc);
  // A division keeps the snapshots of every season it raced: far past the
  // server's row cap in time, so the read is paged (by the row id, which
  // keeps pages from skipping or repeating rows) and filtered to the season
  // here.
  const auto snapshotsQuery = client.from(QStringLiteral("team_standings"))
                                  .select(QStringLiteral("id, team_id, after_stage_id, position, total_points"))
                                  .eq(QStringLiteral("division_id"), divisionId)
                                  .order(QStringLiteral("id"), Order::Asc);
  // Both reads go out before either answer is awaited.
  auto stagesRead = readAllPages(stagesQuery);
  auto snapshotsRead = readAllPages(snapshotsQuery);
  const QJsonArray stageRows = co_await std::move(stagesRead);
  const QJsonArray snapshotRows = co_await std::move(snapshotsRead);
  const QList<SeasonStageRef> stages = stagesFrom(stageRows);
  // Both reads have ended by now, so a failed snapshot read fails the call even for a season
  // without stages.
  if (stages.isEmpty()) co_return StandingsHistory::empty();
  co_return computeStandingsHistory(snapshotsFrom(snapshotRows, stages), stages);
}

}  // namespace qor
