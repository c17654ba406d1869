#include "app/core/models/league_stage.h"

#include "app/core/models/record_fields.h"
#include "app/core/models/record_format_error.h"
#include "app/core/utils/iso_timestamp.h"

using namespace Qt::StringLiterals;

namespace qor {

LeagueStage LeagueStage::fromJson(const QJsonObject& row) {
  LeagueStage s;
  s.id = fields::requiredText(row, "id"_L1);
  s.stageNumber = fields::requiredInt(row, "stage_number"_L1);
  s.name = fields::requiredText(row, "name"_L1);
  const QString raceDate = fields::requiredText(row, "race_date"_L1);
  const auto parsed = parseIsoTimestamp(raceDate);
  if (!parsed) throw RecordFormatError(u"race_date: not an ISO-8601 date-time"_s);
  s.raceDate = parsed->toLocalTime();
  s.status = fields::text(row, "status"_L1, s.status);
  s.world = fields::optText(row, "world"_L1);
  fields::expectText(row, "stage_type"_L1);
  fields::expectNumber(row, "distance_km"_L1);
  fields::expectNumber(row, "elevation_m"_L1);
  return s;
}

}  // namespace qor
