#include "app/core/models/home_summary.h"

#include "app/core/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace qor {

namespace {

std::optional<MyRosterRow> rosterRowOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto teamId = fields::idText(json, "team_id"_L1);
  if (!teamId) return std::nullopt;
  MyRosterRow r;
  r.teamId = *std::move(teamId);
  r.seasonId = fields::optText(json, "season_id"_L1);
  r.role = fields::optText(json, "role"_L1);
  r.teamName = fields::optText(json, "team_name"_L1);
  r.divisionName = fields::optText(json, "division_name"_L1);
  return r;
}

std::optional<TeamSummary> teamOf(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject json = value.toObject();
  auto id = fields::idText(json, "id"_L1);
  if (!id) return std::nullopt;
  TeamSummary t;
  t.id = *std::move(id);
  t.name = fields::text(json, "name"_L1, u"Unknown"_s);
  t.divisionName = fields::text(json, "division_name"_L1, u"Unknown"_s);
  t.position = fields::optInt(json, "position"_L1);
  t.previousPosition = fields::optInt(json, "previous_position"_L1);
  t.totalPoints = fields::integer(json, "total_points"_L1, 0);
  t.rosterSize = fields::int32(json, "roster_size"_L1, 0);
  t.ownerId = fields::optText(json, "owner_id"_L1);
  return t;
}

}  // namespace

HomeSummary HomeSummary::fromJson(const QJsonObject& json) {
  HomeSummary h;
  if (auto rider = fields::object(json, "rider"_L1)) {
    h.isFreeAgent = fields::boolean(*rider, "is_free_agent"_L1, true);
    h.zrs = fields::number(*rider, "zrs"_L1, 0);
    h.marketValue = fields::number(*rider, "market_value"_L1, 0);
  }
  h.attributes = fields::object(json, "attributes"_L1);
  h.condition = fields::object(json, "condition"_L1);
  h.rosterRow = rosterRowOf(json.value("roster_row"_L1));
  for (const QJsonValue& role : fields::list(json, "team_roles"_L1))
    if (role.isString()) h.teamRoles.append(role.toString());
  h.team = teamOf(json.value("team"_L1));
  h.treasury = fields::optInteger(json, "treasury"_L1);
  if (auto contract = fields::object(json, "contract"_L1))
    h.contract = HomeContract{fields::int32(*contract, "seasons_remaining"_L1, 0)};
  h.pouch = fields::integer(json, "pouch"_L1, 0);
  h.dowry = fields::integer(json, "dowry"_L1, 0);
  h.races = fields::int32(json, "races"_L1, 0);
  h.wins = fields::int32(json, "wins"_L1, 0);
  h.resultsSeason = nestedLeagueSeason(json.value("results_season"_L1));
  h.divisionId = fields::optText(json, "division_id"_L1);
  h.table = teamStandingRowsFrom(fields::list(json, "table"_L1));
  return h;
}

}  // namespace qor
