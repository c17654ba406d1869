#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QJsonValue;

namespace qor {

// One coming stage of a team's availability matrix.
struct MatrixStage {
  QString stageId;
  qint64 stageNumber = 0;  // 0 when the answer has none
  QString name;            // "Stage" when the answer has none
  std::optional<QDateTime> raceDate;
  bool locked = false;     // the line-up is locked: no more answers are chased
};

// A rider's availability for one stage: the effective status (after the
// staff's condition), the rider's own answer and note.
struct MatrixCell {
  StageAvailability status = StageAvailability::unknown;
  std::optional<StageAvailability> answer;
  std::optional<QString> note;
};

// One rider of the matrix, with the condition the staff stored (seen by the
// team only) and a cell per stage the answer gave.
struct MatrixRider {
  MatrixRider() = default;
  MatrixRider(QString riderId, QString name, std::optional<QString> condition, std::optional<QString> conditionNotes,
              QHash<QString, MatrixCell> cells);

  QString riderId;
  QString name;
  std::optional<QString> condition;
  std::optional<QString> conditionNotes;
  QHash<QString, MatrixCell> cells;  // by stage id
};

// Who of a team can race its next published stages ("fn_team_availability").
struct AvailabilityMatrix {
  QString teamId;
  bool canEditCondition = false;
  bool onHold = false;
  QList<MatrixStage> stages;  // the first is the next stage
  QList<MatrixRider> riders;

  // None for an answer that is no object or has no text "team_id"; every
  // other field falls back as it reads, bad list elements are skipped.
  static std::optional<AvailabilityMatrix> fromJson(const QJsonValue& answer);
};

// The team's availability read (the condition write is
// SupabaseStageLineupApi::setCondition).
class TeamAvailabilityApi {
 public:
  // "fn_team_availability" with "p_team" and "p_stages" = 3. None for an
  // answer of the wrong shape; failures reach the caller.
  static QCoro::Task<std::optional<AvailabilityMatrix>> teamAvailability(QString teamId);
};

}  // namespace qor
