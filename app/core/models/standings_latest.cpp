/*
 * Gathers one standings answer: the season, its divisions, the team table and three jersey tables.
 * Each list goes through its own row reader, which drops unusable entries, so one bad row does not
 * cost the whole table.
 */
#include "app/core/models/standings_latest.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

StandingsLatest StandingsLatest::fromJson(const QJsonObject& json) {
  StandingsLatest s;
  s.season = nestedLeagueSeason(json.value(QStringLiteral("season")));
  const QJsonArray divisions = strict::list(json, QStringLiteral("divisions"));
  s.divisions.reserve(divisions.size());
  // A division without an id is left out, so the list may hold fewer entries than were reserved.
  for (const QJsonValueConstRef v : divisions) {
    if (!v.isObject()) continue;
    if (auto d = SeasonDivision::fromJson(v.toObject())) s.divisions.append(*std::move(d));
  }
  s.myDivisionId = strict::optText(json, QStringLiteral("my_division_id"));
  s.divisionId = strict::optText(json, QStringLiteral("division_id"));
  s.teams = teamStandingRowsFrom(strict::list(json, QStringLiteral("teams")));
  s.yellow = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("yellow")));
  s.green = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("green")));
  s.red = jerseyStandingRowsFrom(strict::list(json, QStringLiteral("red")));
  // Read from the answer, not counted from the lists above, so the two can differ.
  s.teamCount = strict::int32(json, QStringLiteral("team_count"), 0);
  s.riderCount = strict::int32(json, QStringLiteral("rider_count"), 0);
  return s;
}

}  // namespace qor
