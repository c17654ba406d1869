/*
 * Reads one award row, checking both identifiers before any field is filled and letting the name
 * and points fall back to defaults.
 */
#include "app/features/qualification/models/race_award.h"

#include "app/core/utils/record_format_error.h"
#include "app/features/qualification/models/qualification_fields.h"

namespace qor {

RaceAward RaceAward::fromMap(const QJsonObject& map) {
  // The result id is checked but not stored; awardsCall reads it from the same row as its map key.
  if (!map.value(QStringLiteral("result_id")).isString())
    throw RecordFormatError(QStringLiteral("award: \"result_id\" is not a text"));
  const std::optional<QString> teamId = qualfields::text(map.value(QStringLiteral("team_id")));
  if (!teamId) throw RecordFormatError(QStringLiteral("award: \"team_id\" is not a text"));
  RaceAward a;
  a.teamId = *teamId;
  a.teamName = qualfields::text(map.value(QStringLiteral("team_name"))).value_or(QStringLiteral("?"));
  a.points = qualfields::whole(map.value(QStringLiteral("points")), 0);
  return a;
}

}  // namespace qor
