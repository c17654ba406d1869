#pragma once

#include "app/core/lineups/stage_lineup_api.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Sends the rider's answer for a stage ("fn_set_stage_availability"; none
// takes it back) and, once the backend has taken it, drops the cached home
// board so every card reads it again. The failure's words for the user;
// none when the answer was saved.
QCoro::Task<std::optional<QString>> sendStageAvailability(QString stageId, std::optional<StageAvailability> answer);

}  // namespace qor
