// A team's current roster and its summary.

#include "app/core/league/league_data_service.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/roles/team_roles.h"
#include "app/core/services/supabase_service.h"

using namespace Qt::StringLiterals;

namespace qor {

using backend::Order;

namespace {

// The team's role rows; the roster shows without staff roles when they cannot be read.
QCoro::Task<QJsonArray> teamRoleRowsOrEmpty(QString teamId) {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(u"rider_roles"_s)
                            .select(u"rider_id, role, scope_type, scope_id"_s)
                            .eq(u"scope_type"_s, u"team"_s)
                            .eq(u"scope_id"_s, teamId)
                            .execute();
    co_return result.rows();
  } catch (...) {
    co_return QJsonArray{};
  }
}

}  // namespace

QCoro::Task<QList<QJsonObject>> SupabaseLeagueDataService::currentRoster(QString teamId, QString select) {
  auto rowsRead = SupabaseService::client()
                      .from(u"team_riders"_s)
                      .select(select)
                      .eq(u"team_id"_s, teamId)
                      .eq(u"status"_s, u"active"_s)
                      .execute();
  auto riderTeamsRead = sources_.currentTeams();
  const backend::RestResult rows = co_await std::move(rowsRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  co_return currentRosterRows(rows.data, teamId, riderTeams);
}

QCoro::Task<QList<TeamRosterEntry>> SupabaseLeagueDataService::teamRoster(QString teamId) {
  auto rosterRead =
      currentRoster(teamId,
                    u"rider_id, role, riders!inner(id, display_name, avatar_url, rider_type, specialty, zrs, "
                    "market_value)"_s);
  auto rolesRead = teamRoleRowsOrEmpty(teamId);
  auto salariesRead = sources_.rosterSalaries(teamId);
  const QList<QJsonObject> roster = co_await std::move(rosterRead);
  const QJsonArray roleRows = co_await std::move(rolesRead);
  const QHash<QString, qint64> salaries = co_await std::move(salariesRead);

  const TeamRolesByRider roles = teamRolesByRider(roleRows, teamId);
  QStringList riderIds;
  riderIds.reserve(roster.size());
  for (const QJsonObject& row : roster) riderIds.append(row.value("rider_id"_L1).toString());
  const QHash<QString, RiderLastSeen> lastSeen = co_await lastSeenFor(riderIds);

  QList<TeamRosterEntry> out;
  out.reserve(roster.size());
  for (const QJsonObject& row : roster) {
    TeamRosterEntry e;
    e.riderId = strict::requiredText(row, "rider_id"_L1);
    const QJsonObject rider = strict::firstObject(row.value("riders"_L1)).value_or(QJsonObject());
    e.displayName = strict::text(rider, "display_name"_L1, u"Unknown"_s);
    e.avatarUrl = strict::optText(rider, "avatar_url"_L1);
    e.riderType = strict::optText(rider, "rider_type"_L1);
    e.specialty = strict::optText(rider, "specialty"_L1);
    e.zrs = strict::optNumber(rider, "zrs"_L1);
    e.marketValue = strict::optInteger(rider, "market_value"_L1);
    if (const auto s = salaries.constFind(e.riderId); s != salaries.constEnd()) e.salary = *s;
    e.roles = roles.rolesOf(e.riderId);
    e.role = seniorTeamRole(e.roles);
    if (!e.role) e.role = strict::optText(row, "role"_L1);
    if (const auto seen = lastSeen.constFind(e.riderId); seen != lastSeen.constEnd())
      e.lastSeenAt = seen->exactLastSeenAt;
    out.append(std::move(e));
  }
  co_return out;
}

QCoro::Task<std::optional<TeamSummary>> SupabaseLeagueDataService::teamSummaryFor(QString teamId,
                                                                                  std::optional<QString> seasonId) {
  auto& client = SupabaseService::client();
  auto teamRead = client.from(u"teams"_s)
                      .select(
                          u"id, name, tag, logo_url, banner_url, founded_year, card_design, total_points, "
                          "owner_id, league_status, divisions(id, name)"_s)
                      .eq(u"id"_s, teamId)
                      .maybeSingle();
  auto riderTeamsRead = sources_.currentTeams();
  auto standingsRead = seasonId ? client.from(u"team_standings"_s)
                                      .select(u"position, after_stage_id, stages!inner(stage_number)"_s)
                                      .eq(u"team_id"_s, teamId)
                                      .eq(u"season_id"_s, *seasonId)
                                      .order(u"stages(stage_number)"_s, Order::Desc)
                                      .limit(2)
                                      .execute()
                                : backend::noRowsResult();
  const backend::RestResult teamResult = co_await std::move(teamRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  const backend::RestResult standingsResult = co_await std::move(standingsRead);

  if (!teamResult.data.isObject()) co_return std::nullopt;
  const QJsonObject row = teamResult.data.toObject();
  LeagueStatusCache::instance().remember(teamId, strict::optText(row, "league_status"_L1));

  TeamSummary t;
  t.id = strict::requiredText(row, "id"_L1);
  t.name = strict::requiredText(row, "name"_L1);
  t.divisionName = u"ZRL and team racing"_s;
  if (const auto division = strict::object(row, "divisions"_L1))
    t.divisionName = strict::text(*division, "name"_L1, t.divisionName);
  t.totalPoints = strict::integer(row, "total_points"_L1, 0);
  for (auto it = riderTeams.cbegin(); it != riderTeams.cend(); ++it)
    if (*it == teamId) ++t.rosterSize;
  const QJsonArray standings = standingsResult.rows();
  if (!standings.isEmpty()) t.position = strict::optInt(standings.at(0).toObject(), "position"_L1);
  if (standings.size() == 2) t.previousPosition = strict::optInt(standings.at(1).toObject(), "position"_L1);
  t.identity = TeamIdentity::fromRow(row);
  t.ownerId = strict::optText(row, "owner_id"_L1);
  co_return t;
}

}  // namespace qor
