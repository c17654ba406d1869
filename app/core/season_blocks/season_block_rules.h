#pragma once

#include "app/core/utils/season_objective.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// "Done", "On track", "At risk", "Missed", "Not started".
QString objectiveToneText(ObjectiveTone tone);

// Season points, stage wins and top-N finishes count toward a target.
bool isVolumeObjective(const SeasonObjective& objective);

// The report's word for a slate score: "Excellent" from 90, "On pace" from
// 70, "Concerning" from 50, "At risk" from 25, else "Failing".
QString slateVerdict(int score);

// The board's mood for a confidence 0-100: "Delighted" from 80, "Pleased"
// from 60, "Watching" from 40, "Worried" from 20, else "Unhappy".
QString boardMood(int confidence);

// The objectives ordered by slot, lowest first (stable for equal slots).
QList<SeasonObjective> bySlot(QList<SeasonObjective> objectives);

// Every objective has a settled time (false for none).
bool slateSettled(const QList<SeasonObjective>& objectives);
// The latest settled time of the objectives, none when none is settled.
std::optional<QDateTime> latestSettledAt(const QList<SeasonObjective>& objectives);

// The subject of the small "objective met" moment: the team id, ":" and the
// newly met ids sorted as text and joined by ",".
QString objectiveMetSubject(const QString& teamId, QStringList metIds);

// The device memory key of the ids seen met, and of the board's last confidence.
QString objectivesMetMemoryKey(const QString& teamId);
QString boardMemoryKey(const QString& teamId);

// The objectives of answer rows, in their order.
QList<SeasonObjective> objectivesOfRows(const QList<QJsonObject>& rows);

}  // namespace qor
