#pragma once

#include "app/core/lineups/lineup_records.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// "Pick <name> anyway?": asks for the reason to pick a rider who cannot
// race; the trimmed reason, or nothing when cancelled or dismissed. The field
// is "override-reason" (at most 280 characters), the button "override-confirm".
QCoro::Task<std::optional<QString>> showOverrideDialog(QWidget* context, LineupRider rider,
                                                       std::optional<QString> initial = std::nullopt);

// The dialog's sentence about the rider.
QString overrideDialogText(const LineupRider& rider);

}  // namespace qor
