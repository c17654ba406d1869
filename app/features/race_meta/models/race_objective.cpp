/*
 * Turns one backend row into a RaceObjective, checking the type of each column it reads before
 * copying anything, so a bad row throws and never yields a half-filled objective.
 */
#include "app/features/race_meta/models/race_objective.h"

#include "app/core/utils/record_format_error.h"

namespace qor {

RaceObjective RaceObjective::fromJson(const QJsonObject& row) {
  const QJsonValue team = row.value(QStringLiteral("team_id"));
  const QJsonValue objective = row.value(QStringLiteral("objective"));
  const QJsonValue target = row.value(QStringLiteral("target"));
  if (!team.isString()) throw RecordFormatError(QStringLiteral("team_race_objectives.team_id: expected a string"));
  if (!objective.isString())
    throw RecordFormatError(QStringLiteral("team_race_objectives.objective: expected a string"));
  // A missing key reads as undefined, so a row without "target" passes like one with an explicit
  // null and leaves the target unset. An empty string is kept as a target that is set.
  if (!target.isString() && !target.isNull() && !target.isUndefined())
    throw RecordFormatError(QStringLiteral("team_race_objectives.target: expected a string or null"));
  RaceObjective out;
  out.teamId = team.toString();
  out.objective = objective.toString();
  if (target.isString()) out.target = target.toString();
  return out;
}

}  // namespace qor
