#pragma once

#include "app/features/peloton/v2/peloton_team_sheet.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct ZrlSeasonBoard;

// Of the board's published races that start after `now`, the earliest: its
// round and the riders named to start it (in the line-up, not a reserve).
// None when no published race lies ahead.
std::optional<TeamNextStarters> teamNextStarters(const ZrlSeasonBoard& board, const QDateTime& now);

// The team's ZRL season board read through the ZRL season service, then
// teamNextStarters at the app clock's present; a failed read throws.
QCoro::Task<std::optional<TeamNextStarters>> readTeamNextStarters(QString teamId);

}  // namespace qor
