/*
 * Turns one JSON object into a HomeSummary, with a small reader for each nested part. A roster row
 * or a team that is not an object, or has no id, becomes none, and reading goes on with the next
 * key. The season and the standings table go through the readers shared with the other league
 * models, so the same rules for dropping rows hold here.
 */
#include "app/core/models/home_summary.h"

#include "app/core/utils/strict_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

namespace {

// Reads the flat form, with team_name and division_name beside team_id, where MyRosterRow::fromRow
// takes them from nested objects. No start date is read, so newestSeasonFirst would put such a row
// after the dated ones.
std::optional<MyRosterRow> rosterRowOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto teamId = strict::idText(json, "team_id"_L1);
  if (!teamId) return std::nullopt;
  MyRosterRow r;
  r.teamId = *std::move(teamId);
  r.seasonId = strict::optText(json, "season_id"_L1);
  r.role = strict::optText(json, "role"_L1);
  r.teamName = strict::optText(json, "team_name"_L1);
  r.divisionName = strict::optText(json, "division_name"_L1);
  return r;
}

std::optional<TeamSummary> teamOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto id = strict::idText(json, "id"_L1);
  if (!id) return std::nullopt;
  TeamSummary t;
  t.id = *std::move(id);
  // Only the id decides whether there is a team; a missing name or division still gives one.
  t.name = strict::text(json, "name"_L1, u"Unknown"_s);
  t.divisionName = strict::text(json, "division_name"_L1, u"Unknown"_s);
  t.position = strict::optInt(json, "position"_L1);
  t.previousPosition = strict::optInt(json, "previous_position"_L1);
  t.totalPoints = strict::integer(json, "total_points"_L1, 0);
  t.rosterSize = strict::int32(json, "roster_size"_L1, 0);
  t.ownerId = strict::optText(json, "owner_id"_L1);
  return t;
}

}  // namespace

HomeSummary HomeSummary::fromJson(const QJsonObject& json) {
  HomeSummary h;
  if (auto rider = strict::object(json, "rider"_L1)) {
    h.isFreeAgent = strict::boolean(*rider, "is_free_agent"_L1, true);
    h.zrs = strict::number(*rider, "zrs"_L1, 0);
    h.marketValue = strict::number(*rider, "market_value"_L1, 0);
  }
  h.attributes = strict::object(json, "attributes"_L1);
  h.condition = strict::object(json, "condition"_L1);
  h.rosterRow = rosterRowOf(json.value("roster_row"_L1));
  // Entries that are not texts are skipped: ["captain", 3] gives one role.
  for (const QJsonValue& role : strict::list(json, "team_roles"_L1))
    if (role.isString()) h.teamRoles.append(role.toString());
  h.team = teamOf(json.value("team"_L1));
  h.treasury = strict::optInteger(json, "treasury"_L1);
  // A contract object without seasons_remaining gives a contract with 0 seasons, which is not the
  // same as no contract.
  if (auto contract = strict::object(json, "contract"_L1))
    h.contract = HomeContract{strict::int32(*contract, "seasons_remaining"_L1, 0)};
  h.pouch = strict::integer(json, "pouch"_L1, 0);
  h.dowry = strict::integer(json, "dowry"_L1, 0);
  h.races = strict::int32(json, "races"_L1, 0);
  h.wins = strict::int32(json, "wins"_L1, 0);
  h.resultsSeason = nestedLeagueSeason(json.value("results_season"_L1));
  h.divisionId = strict::optText(json, "division_id"_L1);
  h.table = teamStandingRowsFrom(strict::list(json, "table"_L1));
  return h;
}

}  // namespace qor
