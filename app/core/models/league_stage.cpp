/*
 * Reads one league stage from a row and is strict about it: unlike the season and standings
 * readers, it throws on a bad race date instead of returning none.
 */
#include "app/core/models/league_stage.h"

#include "app/core/utils/strict_fields.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/iso_timestamp.h"

using namespace Qt::StringLiterals;

namespace qor {

LeagueStage LeagueStage::fromJson(const QJsonObject& row) {
  LeagueStage s;
  s.id = strict::requiredText(row, "id"_L1);
  s.stageNumber = strict::requiredInt(row, "stage_number"_L1);
  s.name = strict::requiredText(row, "name"_L1);
  const QString raceDate = strict::requiredText(row, "race_date"_L1);
  const auto parsed = parseIsoTimestamp(raceDate);
  if (!parsed) throw RecordFormatError(u"race_date: not an ISO-8601 date-time"_s);
  // Converted to local time here, so users of raceDate need no conversion of their own.
  s.raceDate = parsed->toLocalTime();
  s.status = strict::text(row, "status"_L1, s.status);
  s.world = strict::optText(row, "world"_L1);
  // These three values are checked but not stored in the stage.
  strict::expectText(row, "stage_type"_L1);
  strict::expectNumber(row, "distance_km"_L1);
  strict::expectNumber(row, "elevation_m"_L1);
  return s;
}

}  // namespace qor
