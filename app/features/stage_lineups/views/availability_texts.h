#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// The deadline line of the availability card: "Answer by Wed 25 Mar 19:00 ·
// closes in 3 h" before the deadline, "Closed Wed 25 Mar 19:00" after it;
// none without a deadline. Local time, English names.
std::optional<QString> answerByLabel(const MyStageStatus& status, const QDateTime& now);

// Where the line-up puts the rider ("You race as Leader · slot 2", "Reserve
// in the draft line-up", ...); none without a selection.
std::optional<QString> selectionLabel(const MyStageStatus& status);

}  // namespace qor
