#pragma once

#include "app/core/league/records/standings_latest.h"

#include <QJsonArray>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The data hub's own reads: the latest standings through the league cache
// (no division named), the user's latest condition row and the season's
// latest scored stage.
namespace data_hub_api {
QCoro::Task<StandingsLatest> standings(bool force);
// "rider_condition": the rider's newest row, none when there is none.
QCoro::Task<std::optional<QJsonObject>> condition(QString riderId);
// "stages": the season's scored stage with the highest number, none when none.
QCoro::Task<std::optional<QJsonObject>> latestScoredStage(QString seasonId);
}  // namespace data_hub_api

}  // namespace qor
