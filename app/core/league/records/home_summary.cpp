/*
 * Turns the backend's home summary object into one record, with helpers for the nested roster row
 * and team. Those two parts count only when they carry an id and are otherwise left out whole,
 * while plain counters fall back to 0. A field of the wrong type that a strict reader meets fails
 * the whole summary with an exception, so a caller never receives a half-filled one.
 */
#include "app/core/league/records/home_summary.h"

#include "app/core/utils/strict_fields.h"

namespace qor {

namespace {

// Absent, null or any other value that is no object gives no row rather than an error. The id is
// checked first, so the remaining fields of a row without one are never examined.
std::optional<MyRosterRow> rosterRowOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto teamId = strict::idText(json, QStringLiteral("team_id"));
  if (!teamId) return std::nullopt;
  MyRosterRow r;
  r.teamId = *std::move(teamId);
  r.seasonId = strict::optText(json, QStringLiteral("season_id"));
  r.role = strict::optText(json, QStringLiteral("role"));
  r.teamName = strict::optText(json, QStringLiteral("team_name"));
  r.divisionName = strict::optText(json, QStringLiteral("division_name"));
  return r;
}

std::optional<TeamSummary> teamOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto id = strict::idText(json, QStringLiteral("id"));
  if (!id) return std::nullopt;
  TeamSummary t;
  t.id = *std::move(id);
  t.name = strict::text(json, QStringLiteral("name"), QStringLiteral("Unknown"));
  t.divisionName = strict::text(json, QStringLiteral("division_name"), QStringLiteral("Unknown"));
  // Both positions stay empty when not given, so that an unranked team can be told from a ranked
  // one; points and roster size have 0 as a natural start.
  t.position = strict::optInt(json, QStringLiteral("position"));
  t.previousPosition = strict::optInt(json, QStringLiteral("previous_position"));
  t.totalPoints = strict::integer(json, QStringLiteral("total_points"), 0);
  t.rosterSize = strict::int32(json, QStringLiteral("roster_size"), 0);
  t.ownerId = strict::optText(json, QStringLiteral("owner_id"));
  return t;
}

}  // namespace

HomeSummary HomeSummary::fromJson(const QJsonObject& json) {
  HomeSummary h;
  // Without a rider object the record's own defaults stand: a free agent with 0 for both numbers.
  if (auto rider = strict::object(json, QStringLiteral("rider"))) {
    h.isFreeAgent = strict::boolean(*rider, QStringLiteral("is_free_agent"), true);
    h.zrs = strict::number(*rider, QStringLiteral("zrs"), 0);
    h.marketValue = strict::number(*rider, QStringLiteral("market_value"), 0);
  }
  h.attributes = strict::object(json, QStringLiteral("attributes"));
  h.condition = strict::object(json, QStringLiteral("condition"));
  h.rosterRow = rosterRowOf(json.value(QStringLiteral("roster_row")));
  // Entries that aren't text are skipped, not refused: ["captain", 7] leaves just "captain".
  for (const QJsonValue& role : strict::list(json, QStringLiteral("team_roles")))
    if (role.isString()) h.teamRoles.append(role.toString());
  h.team = teamOf(json.value(QStringLiteral("team")));
  h.treasury = strict::optInteger(json, QStringLiteral("treasury"));
  // A contract object without "seasons_remaining" still gives a contract, with 0 seasons left,
  // which differs from having no contract.
  if (auto contract = strict::object(json, QStringLiteral("contract")))
    h.contract = HomeContract{strict::int32(*contract, QStringLiteral("seasons_remaining"), 0)};
  h.pouch = strict::integer(json, QStringLiteral("pouch"), 0);
  h.dowry = strict::integer(json, QStringLiteral("dowry"), 0);
  h.races = strict::int32(json, QStringLiteral("races"), 0);
  h.wins = strict::int32(json, QStringLiteral("wins"), 0);
  // Read through the nested reader, not LeagueSeason::fromJson, because that one doesn't look at
  // the final-standings flag.
  h.resultsSeason = nestedLeagueSeason(json.value(QStringLiteral("results_season")));
  h.divisionId = strict::optText(json, QStringLiteral("division_id"));
  h.table = teamStandingRowsFrom(strict::list(json, QStringLiteral("table")));
  return h;
}

}  // namespace qor
