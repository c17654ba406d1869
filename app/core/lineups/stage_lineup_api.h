#pragma once

#include "app/core/lineups/race_role.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QJsonValue;

namespace qor {

// A rider's answer to "can you race this stage?".
enum class StageAvailability { yes, maybe, no, injured, unavailable, unknown };

// The wire value ("yes", "maybe", ...), and back; none for another text.
QString stageAvailabilityWire(StageAvailability answer);
std::optional<StageAvailability> stageAvailabilityFromWire(const QString& wire);

enum class LineupState { draft, submitted, locked, unknown };

// Where the line-up puts the rider.
struct LineupSelection {
  std::optional<qint64> slot;
  bool reserve = false;
  std::optional<RaceRole> raceRole;
  std::optional<QString> instructions;
};

struct LineupSummary {
  LineupState state = LineupState::unknown;
  qint64 maxStarters = 8;
};

// The signed-in rider's own place on a stage's line-up ("fn_stage_my_status").
struct MyStageStatus {
  QString stageId;
  bool racing = false;  // true only when the answer says exactly true
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  bool canAnswer = false;
  std::optional<QString> closed;  // why answering is closed
  std::optional<StageAvailability> availability;
  LineupSelection selection;
  std::optional<LineupSummary> lineup;

  // Nothing for an answer without a text "stage_id" (a list of one row is read as the row).
  static std::optional<MyStageStatus> fromJson(const QJsonValue& answer);
};

// The stage line-up reads and writes the home needs; the line-up area adds the rest.
class SupabaseStageLineupApi {
 public:
  // "fn_stage_my_status" with "p_stage". Failures reach the caller.
  static QCoro::Task<std::optional<MyStageStatus>> myStatus(QString stageId);
  // "fn_set_stage_availability" with "p_stage", "p_status" (the wire value,
  // null to clear the answer) and "p_note". Failures reach the caller.
  static QCoro::Task<> setAvailability(QString stageId, std::optional<StageAvailability> answer,
                                       std::optional<QString> note = std::nullopt);
};

}  // namespace qor
