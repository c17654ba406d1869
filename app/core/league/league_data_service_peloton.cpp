// The peloton directory's reads: every team with its standing and roster,
// the rider search and a rider's profile.

#include "app/core/league/league_data_service.h"
#include "app/core/utils/strict_fields.h"
#include "app/core/roles/team_roles.h"
#include "app/core/services/supabase_service.h"
#include "lib/backend/rest_value.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qor {

using backend::IsValue;
using backend::Order;

namespace {

const QString kNobodyId = u"00000000-0000-0000-0000-000000000000"_s;

std::optional<QString> teamOf(const RiderTeamMap& riderTeams, const QString& riderId) {
  const auto it = riderTeams.constFind(riderId);
  if (it == riderTeams.constEnd()) return std::nullopt;
  return *it;
}

// The colour a team's kit shows on its body; the league green for a team
// that never designed its look.
QString kitColorOf(const QJsonObject& row, const TeamIdentity& identity) {
  const QJsonValue design = row.value("card_design"_L1);
  if (!design.isObject() || design.toObject().isEmpty()) return u"#4ADE80"_s;
  return identity.colorOf(identity.kitBodySlot).value_or(identity.primaryHex);
}

// A rider's team-scoped role rows; the profile shows without a role label
// when they cannot be read.
QCoro::Task<QJsonArray> riderRoleRowsOrEmpty(QString riderId) {
  try {
    const auto result = co_await SupabaseService::client()
                            .from(u"rider_roles"_s)
                            .select(u"rider_id, role, scope_type, scope_id"_s)
                            .eq(u"rider_id"_s, riderId)
                            .eq(u"scope_type"_s, u"team"_s)
                            .execute();
    co_return result.rows();
  } catch (...) {
    co_return QJsonArray{};
  }
}

}  // namespace

QCoro::Task<QList<PelotonTeamEntry>> SupabaseLeagueDataService::fetchAllPelotonTeams(QString seasonId) {
  auto teamsRead = SupabaseService::client()
                       .from(u"teams"_s)
                       .select(
                           u"id, name, tag, logo_url, is_recruiting, commitment, language, division_id, "
                           "card_design, banner_url, founded_year, requirements, divisions!left(name, tier), "
                           "team_riders!left(rider_id, status, season_id, riders!left(zrs))"_s)
                       .is(u"dissolved_at"_s, IsValue::Null)
                       .execute();
  auto standingsRead = teamStandings(seasonId);
  auto riderTeamsRead = sources_.currentTeams();
  const backend::RestResult teams = co_await std::move(teamsRead);
  const QList<TeamStandingRow> standings = co_await std::move(standingsRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);

  QHash<QString, TeamStandingRow> standingByTeam;
  for (const TeamStandingRow& s : standings) standingByTeam.insert(s.teamId, s);

  QList<PelotonTeamEntry> out;
  for (const QJsonValue& v : teams.rows()) {
    const QJsonObject row = v.toObject();
    PelotonTeamEntry e;
    e.id = strict::requiredText(row, "id"_L1);
    const auto division = strict::object(row, "divisions"_L1);

    const QJsonValue roster = row.value("team_riders"_L1);
    if (roster.isArray()) {
      const QList<QJsonObject> kept = currentRosterRows(roster, e.id, riderTeams);
      e.rosterSize = int(kept.size());
      for (const QJsonObject& r : kept)
        if (const auto rider = strict::firstObject(r.value("riders"_L1))) {
          const QJsonValue zrs = rider->value("zrs"_L1);
          if (zrs.isDouble()) e.zrsTotal += zrs.toDouble();
        }
    }

    const TeamIdentity identity = TeamIdentity::fromRow(row);
    e.kitColor = kitColorOf(row, identity);
    e.requirements = teamRequirementsFromJson(row.value("requirements"_L1));
    e.name = strict::text(row, "name"_L1, u"Unknown"_s);
    e.tag = strict::optText(row, "tag"_L1);
    e.logoUrl = strict::optText(row, "logo_url"_L1);
    e.divisionId = strict::optText(row, "division_id"_L1);
    if (division) {
      e.divisionName = strict::optText(*division, "name"_L1);
      e.tier = strict::optInt(*division, "tier"_L1);
    }
    if (const auto s = standingByTeam.constFind(e.id); s != standingByTeam.constEnd()) {
      e.position = s->position;
      e.totalPoints = s->totalPoints;
    }
    e.isRecruiting = strict::boolean(row, "is_recruiting"_L1, false);
    e.commitment = strict::optText(row, "commitment"_L1);
    e.language = strict::optText(row, "language"_L1);
    e.stars = 0;
    e.identity = identity;
    out.append(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(), [](const PelotonTeamEntry& a, const PelotonTeamEntry& b) {
    const int ta = a.tier.value_or(999), tb = b.tier.value_or(999);
    if (ta != tb) return ta < tb;
    const int pa = a.position.value_or(999), pb = b.position.value_or(999);
    if (pa != pb) return pa < pb;
    return a.name < b.name;
  });
  co_return out;
}

QCoro::Task<QList<PelotonRiderEntry>> SupabaseLeagueDataService::searchPelotonFull(PelotonSearch search) {
  auto query = SupabaseService::client()
                   .from(u"riders"_s)
                   .select(
                       u"id, display_name, avatar_url, rider_type, specialty, zrs, market_value, is_free_agent, "
                       "location, team_riders!left(team_id, status, season_id, teams!left(id, name, tag, "
                       "division_id, divisions!left(name, tier)))"_s)
                   .neq(u"id"_s, kNobodyId);
  const QString text = search.query.trimmed();
  // The rider's words are matched literally: %, _ and * in them are not wildcards.
  if (!text.isEmpty()) query = query.ilike(u"display_name"_s, u"%"_s + backend::escapeLikePattern(text) + u"%"_s);
  if (search.specialty) query = query.eq(u"specialty"_s, *search.specialty);
  query = query.order(u"zrs"_s, Order::Desc).order(u"display_name"_s, Order::Asc).limit(search.limit);

  auto ridersRead = query.execute();
  auto riderTeamsRead = sources_.currentTeams();
  const backend::RestResult riders = co_await std::move(ridersRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);

  QList<PelotonRiderEntry> out;
  const QJsonArray rows = riders.rows();
  out.reserve(rows.size());
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    PelotonRiderEntry e;
    e.id = strict::requiredText(row, "id"_L1);
    if (e.id == kNobodyId) continue;
    const auto entry = currentTeamEntry(row.value("team_riders"_L1), teamOf(riderTeams, e.id));
    const auto team = entry ? strict::object(*entry, "teams"_L1) : std::nullopt;
    const auto division = team ? strict::object(*team, "divisions"_L1) : std::nullopt;
    e.displayName = strict::text(row, "display_name"_L1, u"Unknown"_s);
    e.avatarUrl = strict::optText(row, "avatar_url"_L1);
    e.specialty = strict::optText(row, "specialty"_L1);
    e.location = strict::optText(row, "location"_L1);
    e.zrs = strict::optNumber(row, "zrs"_L1);
    e.marketValue = strict::integer(row, "market_value"_L1, 0);
    e.isFreeAgent = strict::boolean(row, "is_free_agent"_L1, false);
    if (team) {
      e.teamId = strict::optText(*team, "id"_L1);
      e.teamName = strict::optText(*team, "name"_L1);
      e.teamTag = strict::optText(*team, "tag"_L1);
    }
    if (division) e.divisionName = strict::optText(*division, "name"_L1);
    out.append(std::move(e));
  }
  co_return out;
}

QCoro::Task<std::optional<PelotonRiderProfile>> SupabaseLeagueDataService::fetchRiderProfile(QString riderId) {
  const std::optional<LeagueSeason> resultsSeason = co_await sources_.resultsSeason();
  auto& client = SupabaseService::client();

  auto riderRead = client.from(u"riders"_s)
                       .select(
                           u"id, display_name, avatar_url, rider_type, specialty, zrs, market_value, "
                           "is_free_agent, location, bio"_s)
                       .eq(u"id"_s, riderId)
                       .maybeSingle();
  auto rosterRead = client.from(u"team_riders"_s)
                        .select(
                            u"team_id, season_id, role, teams!inner(id, name, tag, division_id, "
                            "divisions!inner(name, tier))"_s)
                        .eq(u"rider_id"_s, riderId)
                        .eq(u"status"_s, u"active"_s)
                        .execute();
  auto riderTeamsRead = sources_.currentTeams();
  auto conditionRead = client.from(u"rider_condition"_s)
                           .select(u"fitness, fatigue, morale, sharpness, availability, notes"_s)
                           .eq(u"rider_id"_s, riderId)
                           .order(u"recorded_at"_s, Order::Desc)
                           .limit(1)
                           .maybeSingle();
  auto rolesRead = riderRoleRowsOrEmpty(riderId);
  auto jerseysRead = resultsSeason ? client.from(u"jersey_standings"_s)
                                         .select(
                                             u"jersey, position, division_id, after_stage_id, "
                                             "stages!inner(stage_number)"_s)
                                         .eq(u"rider_id"_s, riderId)
                                         .eq(u"season_id"_s, resultsSeason->id)
                                         .order(u"stages(stage_number)"_s, Order::Desc)
                                         .execute()
                                   : backend::noRowsResult();

  const backend::RestResult riderResult = co_await std::move(riderRead);
  const backend::RestResult rosterResult = co_await std::move(rosterRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  const backend::RestResult conditionResult = co_await std::move(conditionRead);
  const QJsonArray roleRows = co_await std::move(rolesRead);
  const backend::RestResult jerseyResult = co_await std::move(jerseysRead);

  if (!riderResult.data.isObject()) co_return std::nullopt;
  const QJsonObject rider = riderResult.data.toObject();

  const auto entry = currentTeamEntry(rosterResult.data, teamOf(riderTeams, riderId));
  const auto team = entry ? strict::object(*entry, "teams"_L1) : std::nullopt;
  const auto division = team ? strict::object(*team, "divisions"_L1) : std::nullopt;
  const auto teamId = team ? strict::idText(*team, "id"_L1) : std::nullopt;

  PelotonRiderProfile p;
  if (conditionResult.data.isObject()) {
    const QJsonObject c = conditionResult.data.toObject();
    p.condition =
        RiderCondition{strict::optInt(c, "fitness"_L1), strict::optInt(c, "fatigue"_L1), strict::optInt(c, "morale"_L1),
                       strict::optText(c, "availability"_L1), strict::optText(c, "notes"_L1)};
  }

  std::optional<QString> jerseyDivision;
  if (resultsSeason && teamId) jerseyDivision = co_await enrolledDivisionId(*teamId, resultsSeason->id);
  const QHash<QString, int> positions = latestJerseyPositions(jerseyResult.rows(), jerseyDivision);
  const auto positionOf = [&positions](const QString& jersey) -> std::optional<int> {
    const auto it = positions.constFind(jersey);
    if (it == positions.constEnd()) return std::nullopt;
    return *it;
  };

  if (teamId) {
    std::optional<QString> role = seniorTeamRole(teamRolesByRider(roleRows, *teamId).rolesOf(riderId));
    if (!role) role = strict::optText(*entry, "role"_L1);
    p.roleLabel = teamRoleLabel(role.value_or(QString()));
  }

  p.id = strict::requiredText(rider, "id"_L1);
  p.displayName = strict::text(rider, "display_name"_L1, u"Unknown"_s);
  p.avatarUrl = strict::optText(rider, "avatar_url"_L1);
  p.specialty = strict::optText(rider, "specialty"_L1);
  p.location = strict::optText(rider, "location"_L1);
  p.bio = strict::optText(rider, "bio"_L1);
  p.zrs = strict::optNumber(rider, "zrs"_L1);
  p.marketValue = strict::integer(rider, "market_value"_L1, 0);
  p.isFreeAgent = strict::boolean(rider, "is_free_agent"_L1, false);
  if (team) {
    p.teamId = strict::optText(*team, "id"_L1);
    p.teamName = strict::optText(*team, "name"_L1);
    p.teamTag = strict::optText(*team, "tag"_L1);
  }
  if (division) p.divisionName = strict::optText(*division, "name"_L1);
  p.yellowPosition = positionOf(u"yellow"_s);
  p.greenPosition = positionOf(u"green"_s);
  p.redPosition = positionOf(u"red"_s);
  co_return p;
}

}  // namespace qor
