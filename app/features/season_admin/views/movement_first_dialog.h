#pragma once

#include "app/features/season_admin/models/season_movement.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// Stops an archive until the season's promotion / relegation is decided:
// says so (with the moves) and offers to apply or skip them. Completes with
// the admin's choice, or nothing when closed or dismissed (a tap outside
// closes it). View keys "movement-first-dialog", "movement-first-title",
// "movement-first-text", "movement-first-close", "movement-first-skip",
// "movement-first-apply".
QCoro::Task<std::optional<MovementChoice>> showMovementFirstDialog(QWidget* context, SeasonMovement movement,
                                                                  QString seasonName);

}  // namespace qor
