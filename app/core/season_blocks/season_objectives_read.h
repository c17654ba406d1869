#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// A team's objectives with their progress for a season: the rows of
// "fn_season_objective_progress" ("p_team_id", "p_season_id"). A null answer
// is no objectives; an answer that is not a list of objects is a failure
// (RecordFormatError); backend failures pass to the caller.
QCoro::Task<QList<QJsonObject>> seasonObjectiveRows(QString teamId, QString seasonId);

}  // namespace qor
