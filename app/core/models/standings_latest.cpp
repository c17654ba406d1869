#include "app/core/models/standings_latest.h"

#include "app/core/utils/strict_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

StandingsLatest StandingsLatest::fromJson(const QJsonObject& json) {
  StandingsLatest s;
  s.season = nestedLeagueSeason(json.value("season"_L1));
  const QJsonArray divisions = strict::list(json, "divisions"_L1);
  s.divisions.reserve(divisions.size());
  for (const QJsonValueConstRef v : divisions) {
    if (!v.isObject()) continue;
    if (auto d = SeasonDivision::fromJson(v.toObject())) s.divisions.append(*std::move(d));
  }
  s.myDivisionId = strict::optText(json, "my_division_id"_L1);
  s.divisionId = strict::optText(json, "division_id"_L1);
  s.teams = teamStandingRowsFrom(strict::list(json, "teams"_L1));
  s.yellow = jerseyStandingRowsFrom(strict::list(json, "yellow"_L1));
  s.green = jerseyStandingRowsFrom(strict::list(json, "green"_L1));
  s.red = jerseyStandingRowsFrom(strict::list(json, "red"_L1));
  s.teamCount = strict::int32(json, "team_count"_L1, 0);
  s.riderCount = strict::int32(json, "rider_count"_L1, 0);
  return s;
}

}  // namespace qor
