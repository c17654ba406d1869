#pragma once

#include "app/core/utils/season_objective.h"

#include <QColor>

namespace qor {

// An objective's tone in the active palette: done success, on track accent,
// at risk warning, missed error, not started muted text.
QColor objectiveToneColor(ObjectiveTone tone);

// The board's band colour for a confidence 0-100: success from 80, accent
// from 40, warning from 20, else error.
QColor boardConfidenceColor(int confidence);

}  // namespace qor
