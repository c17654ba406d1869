#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The stage line-up calls: one remote procedure each, failures reach the
// caller, nothing cached. Every reader and writer of line-ups goes through it.
class SupabaseStageLineupApi {
 public:
  // "fn_stage_my_status" with "p_stage".
  static QCoro::Task<std::optional<MyStageStatus>> myStatus(QString stageId);
  // "fn_set_stage_availability" with "p_stage", "p_status" (the wire value,
  // null to clear the answer) and "p_note" (null without one).
  static QCoro::Task<> setAvailability(QString stageId, std::optional<StageAvailability> answer,
                                       std::optional<QString> note = std::nullopt);
  // "fn_team_stage_lineup" with "p_stage", "p_team"; nothing for a wrong shape.
  static QCoro::Task<std::optional<LineupBoard>> board(QString stageId, QString teamId);
  // "fn_stage_startlist" with "p_stage"; unreadable rows skipped.
  static QCoro::Task<QList<StartlistEntry>> startlist(QString stageId);
  // "fn_team_set_condition" with "p_team", "p_rider", "p_availability", "p_notes".
  static QCoro::Task<> setCondition(QString teamId, QString riderId, QString condition, QString notes);
  // "fn_team_save_lineup" with "p_stage", "p_team", "p_riders" (the entries
  // in order) and "p_override" (whether any pick carries a reason).
  static QCoro::Task<LineupSummary> save(QString stageId, QString teamId, QJsonArray entries, bool override);
  // "fn_team_submit_lineup" / "fn_team_unsubmit_lineup" with "p_stage", "p_team".
  static QCoro::Task<LineupSummary> submit(QString stageId, QString teamId);
  static QCoro::Task<LineupSummary> unsubmit(QString stageId, QString teamId);
};

// The same calls as a swappable service, for views that are handed one.
class StageLineupApi {
 public:
  virtual ~StageLineupApi() = default;
  static StageLineupApi& instance();
  static void setInstanceForTesting(StageLineupApi* api);

  virtual QCoro::Task<std::optional<MyStageStatus>> myStatus(QString stageId) {
    return SupabaseStageLineupApi::myStatus(std::move(stageId));
  }
  virtual QCoro::Task<std::optional<LineupBoard>> board(QString stageId, QString teamId) {
    return SupabaseStageLineupApi::board(std::move(stageId), std::move(teamId));
  }
  virtual QCoro::Task<LineupSummary> save(QString stageId, QString teamId, QJsonArray entries, bool override) {
    return SupabaseStageLineupApi::save(std::move(stageId), std::move(teamId), std::move(entries), override);
  }
  virtual QCoro::Task<LineupSummary> submit(QString stageId, QString teamId) {
    return SupabaseStageLineupApi::submit(std::move(stageId), std::move(teamId));
  }
  virtual QCoro::Task<LineupSummary> unsubmit(QString stageId, QString teamId) {
    return SupabaseStageLineupApi::unsubmit(std::move(stageId), std::move(teamId));
  }
};

}  // namespace qor
