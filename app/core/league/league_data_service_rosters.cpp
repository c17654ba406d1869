// A team's current roster and its summary.

#include "app/core/league/league_data_service.h"
#include "app/core/league/league_status_cache.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/roles/team_roles.h"
#include "app/core/backend/supabase_service.h"

namespace qor {

using backend::Order;

namespace {

// The team's role rows; the roster shows without staff roles when they cannot be read.
QCoro::Task<QJsonArray> teamRoleRowsOrEmpty(QString teamId) {
  // The try also covers the co_await, so a request that fails midway ends in the catch just like
  // one that fails at once. teamRoster therefore never has to handle an exception from this read.
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("rider_id, role, scope_type, scope_id"))
                            .eq(QStringLiteral("scope_type"), QStringLiteral("team"))
                            .eq(QStringLiteral("scope_id"), teamId)
                            .execute();
    co_return result.rows();
  } catch (...) {
    co_return QJsonArray{};
  }
}

}  // namespace

// Reads the team's active rows and the rider-to-team map, then lets currentRosterRows decide who
// still counts. `select` must contain rider_id, because rows without a text rider_id are dropped
// there. It may leave out team_id and status: the query already filters on both, and
// currentRosterRows accepts rows where they are absent. A failure of either read reaches the
// caller.
QCoro::Task<QList<QJsonObject>> SupabaseLeagueDataService::currentRoster(QString teamId, QString select) {
  auto rowsRead = SupabaseService::client()
                      .from(QStringLiteral("team_riders"))
                      .select(select)
                      .eq(QStringLiteral("team_id"), teamId)
                      .eq(QStringLiteral("status"), QStringLiteral("active"))
                      .execute();
  auto riderTeamsRead = sources_.currentTeams();
  const backend::RestResult rows = co_await std::move(rowsRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  co_return currentRosterRows(rows.data, teamId, riderTeams);
}

// Joins roster rows, role rows, salaries and last-seen times by rider id, keeping the order of the
// roster rows. Only the role read may fail quietly; an exception from any of the others ends the
// whole call.
QCoro::Task<QList<TeamRosterEntry>> SupabaseLeagueDataService::teamRoster(QString teamId) {
  // A QCoro task starts running when it is called, so the roster, role and salary reads are all
  // under way before the first co_await. Awaiting each call directly here would run them one after
  // another.
  auto rosterRead =
      currentRoster(teamId,
                    QStringLiteral("rider_id, role, riders!inner(id, display_name, avatar_url, rider_type, specialty, zrs, "
                    "market_value)"));
  auto rolesRead = teamRoleRowsOrEmpty(teamId);
  auto salariesRead = sources_.rosterSalaries(teamId);
  const QList<QJsonObject> roster = co_await std::move(rosterRead);
  const QJsonArray roleRows = co_await std::move(rolesRead);
  const QHash<QString, qint64> salaries = co_await std::move(salariesRead);

  const TeamRolesByRider roles = teamRolesByRider(roleRows, teamId);
  // The last-seen read has to wait for the roster, since it needs the ids. currentRosterRows has
  // already checked that each rider_id is a text and occurs once, so the list holds no blanks from
  // other JSON types and no duplicates.
  QStringList riderIds;
  riderIds.reserve(roster.size());
  for (const QJsonObject& row : roster) riderIds.append(row.value(QStringLiteral("rider_id")).toString());
  const QHash<QString, RiderLastSeen> lastSeen = co_await lastSeenFor(riderIds);

  QList<TeamRosterEntry> out;
  out.reserve(roster.size());
  for (const QJsonObject& row : roster) {
    TeamRosterEntry e;
    e.riderId = strict::requiredText(row, QStringLiteral("rider_id"));
    // A row without a rider object still gives an entry: the empty object makes the name "Unknown"
    // and leaves the optional fields unset, so the rider is not lost from the list.
    const QJsonObject rider = strict::firstObject(row.value(QStringLiteral("riders"))).value_or(QJsonObject());
    e.displayName = strict::text(rider, QStringLiteral("display_name"), QStringLiteral("Unknown"));
    e.avatarUrl = strict::optText(rider, QStringLiteral("avatar_url"));
    e.riderType = strict::optText(rider, QStringLiteral("rider_type"));
    e.specialty = strict::optText(rider, QStringLiteral("specialty"));
    e.zrs = strict::optNumber(rider, QStringLiteral("zrs"));
    e.marketValue = strict::optInteger(rider, QStringLiteral("market_value"));
    if (const auto s = salaries.constFind(e.riderId); s != salaries.constEnd()) e.salary = *s;
    e.roles = roles.rolesOf(e.riderId);
    // The senior role from the role rows comes first, and the row's own role column is used only
    // when they yield none. This is also what keeps a role visible when teamRoleRowsOrEmpty had to
    // return nothing.
    e.role = seniorTeamRole(e.roles);
    if (!e.role) e.role = strict::optText(row, QStringLiteral("role"));
    if (const auto seen = lastSeen.constFind(e.riderId); seen != lastSeen.constEnd())
      e.lastSeenAt = seen->exactLastSeenAt;
    out.append(std::move(e));
  }
  co_return out;
}

// Gives nullopt when the team does not exist. All reads are awaited before that check, so a
// failing map or standings read throws even for an unknown team.
QCoro::Task<std::optional<TeamSummary>> SupabaseLeagueDataService::teamSummaryFor(QString teamId,
                                                                                  std::optional<QString> seasonId) {
  auto& client = SupabaseService::client();
  auto teamRead = client.from(QStringLiteral("teams"))
                      .select(
                          QStringLiteral("id, name, tag, logo_url, banner_url, founded_year, card_design, total_points, "
                          "owner_id, league_status, divisions(id, name)"))
                      .eq(QStringLiteral("id"), teamId)
                      .maybeSingle();
  auto riderTeamsRead = sources_.currentTeams();
  // Newest stage first, at most two rows, which is what the position and previous position below
  // rely on. Without a season no standings are requested, and noRowsResult stands in so that the
  // await below is the same in both cases.
  auto standingsRead = seasonId ? client.from(QStringLiteral("team_standings"))
                                      .select(QStringLiteral("position, after_stage_id, stages!inner(stage_number)"))
                                      .eq(QStringLiteral("team_id"), teamId)
                                      .eq(QStringLiteral("season_id"), *seasonId)
                                      .order(QStringLiteral("stages(stage_number)"), Order::Desc)
                                      .limit(2)
                                      .execute()
                                : backend::noRowsResult();
  const backend::RestResult teamResult = co_await std::move(teamRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  const backend::RestResult standingsResult = co_await std::move(standingsRead);

  if (!teamResult.data.isObject()) co_return std::nullopt;
  const QJsonObject row = teamResult.data.toObject();
  // Remembered as a side effect, and only once the team is known to exist, so an unknown id leaves
  // the status cache untouched.
  LeagueStatusCache::instance().remember(teamId, strict::optText(row, QStringLiteral("league_status")));

  TeamSummary t;
  t.id = strict::requiredText(row, QStringLiteral("id"));
  t.name = strict::requiredText(row, QStringLiteral("name"));
  t.divisionName = QStringLiteral("ZRL and team racing");
  if (const auto division = strict::object(row, QStringLiteral("divisions")))
    t.divisionName = strict::text(*division, QStringLiteral("name"), t.divisionName);
  t.totalPoints = strict::integer(row, QStringLiteral("total_points"), 0);
  // The map is keyed by rider, so counting a team means walking all of it. The size comes from the
  // map alone and not from team_riders rows.
  for (auto it = riderTeams.cbegin(); it != riderTeams.cend(); ++it)
    if (*it == teamId) ++t.rosterSize;
  const QJsonArray standings = standingsResult.rows();
  if (!standings.isEmpty()) t.position = strict::optInt(standings.at(0).toObject(), QStringLiteral("position"));
  // With rows for stages 5 and 4, position comes from stage 5 and previousPosition from stage 4.
  // After a single stage only position is set.
  if (standings.size() == 2) t.previousPosition = strict::optInt(standings.at(1).toObject(), QStringLiteral("position"));
  t.identity = TeamIdentity::fromRow(row);
  t.ownerId = strict::optText(row, QStringLiteral("owner_id"));
  co_return t;
}

}  // namespace qor
