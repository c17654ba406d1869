/*
 * Fills a stage from one JSON row and throws at the first field that breaks its rule, so a caller
 * never receives a half-filled stage.
 */
#include "app/core/league/records/league_stage.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/iso_timestamp.h"

namespace qor {

LeagueStage LeagueStage::fromJson(const QJsonObject& row) {
  LeagueStage s;
  s.id = strict::requiredText(row, QStringLiteral("id"));
  s.stageNumber = strict::requiredInt(row, QStringLiteral("stage_number"));
  s.name = strict::requiredText(row, QStringLiteral("name"));
  const QString raceDate = strict::requiredText(row, QStringLiteral("race_date"));
  const auto parsed = parseIsoTimestamp(raceDate);
  if (!parsed) throw RecordFormatError(QStringLiteral("race_date: not an ISO-8601 date-time"));
  // Converting can move the calendar day: 23:30Z becomes 00:30 of the next day one hour east of
  // UTC.
  s.raceDate = parsed->toLocalTime();
  s.status = strict::text(row, QStringLiteral("status"), s.status);
  s.world = strict::optText(row, QStringLiteral("world"));
  // The results are dropped because the struct keeps none of these, yet a wrong type still rejects
  // the row.
  strict::expectText(row, QStringLiteral("stage_type"));
  strict::expectNumber(row, QStringLiteral("distance_km"));
  strict::expectNumber(row, QStringLiteral("elevation_m"));
  return s;
}

}  // namespace qor
