#pragma once

#include "app/features/home/home_api.h"
#include "app/features/standings/models/standings_history.h"

#include <QJsonArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Where the standings views read what they need beyond the boards: the
// signed-in user's home board (their team and its division's zones) and a
// division's stage-by-stage history. Tests swap the instance.
class StandingsV2Source {
 public:
  virtual ~StandingsV2Source() = default;

  // The user's home board through the league cache; none on any failure.
  virtual QCoro::Task<std::optional<HomeBoardModel>> board() = 0;
  // The division's history in the season; fails when a read fails.
  virtual QCoro::Task<StandingsHistory> history(QString divisionId, QString seasonId) = 0;

  static StandingsV2Source& instance();
  // Installs `source` (not owned); nullptr restores the default (tests).
  static void setInstanceForTesting(StandingsV2Source* source);
};

// The backend's tables "stages" and "team_standings" and the league cache's board.
class SupabaseStandingsV2Source : public StandingsV2Source {
 public:
  QCoro::Task<std::optional<HomeBoardModel>> board() override;
  QCoro::Task<StandingsHistory> history(QString divisionId, QString seasonId) override;

  // The season's stages from "stages" rows: objects with a text "id".
  static QList<SeasonStageRef> stagesFrom(const QJsonArray& rows);
  // The snapshots of `rows` taken after one of `stages`: objects with text
  // "team_id" and "after_stage_id"; other seasons' snapshots fall away.
  static QList<StandingSnapshotRow> snapshotsFrom(const QJsonArray& rows, const QList<SeasonStageRef>& stages);
};

}  // namespace qor
