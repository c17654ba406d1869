#pragma once

#include "app/features/season_admin/models/season_readiness.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Opens the season builder as a full page over `context` for `seasonId`
// (none: a new season) at `initialStep`; completes when the page closes.
QCoro::Task<> showSeasonBuilder(QWidget* context, std::optional<QString> seasonId,
                                BuilderStep initialStep = BuilderStep::basics);

}  // namespace qor
