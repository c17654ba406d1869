#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The signed-in rider's own place on a stage's line-up.
struct StageMyStatus {
  bool racing = false;  // true only when the answer says exactly true
};

// The stage line-up reads the home needs; the line-up area adds the rest.
class SupabaseStageLineupApi {
 public:
  // "fn_stage_my_status" with "p_stage": nothing when the stage gives no
  // status (no row, or an answer that is no object). Failures reach the caller.
  static QCoro::Task<std::optional<StageMyStatus>> myStatus(QString stageId);
};

}  // namespace qor
