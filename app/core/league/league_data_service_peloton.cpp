// The peloton directory's reads: every team with its standing and roster,
// the rider search and a rider's profile.

#include "app/core/league/league_data_service.h"
#include "app/core/roles/team_roles.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/rest_value.h"

#include <algorithm>

namespace qor {

using backend::IsValue;
using backend::Order;

namespace {

// The fields a directory row and a profile share: the rider's own row, and
// the team and division of the rider's current roster entry.
template <class Rider>
void readRiderRow(Rider& r, const QJsonObject& row, const std::optional<QJsonObject>& team,
                  const std::optional<QJsonObject>& division) {
  // The id is left to the callers, which read it themselves. A missing name becomes "Unknown" and
  // a missing market value 0, while the other texts and zrs stay none. The free-agent flag comes
  // from the rider's own column and is not derived from whether a team was found.
  r.displayName = strict::text(row, QStringLiteral("display_name"), QStringLiteral("Unknown"));
  r.avatarUrl = strict::optText(row, QStringLiteral("avatar_url"));
  r.specialty = strict::optText(row, QStringLiteral("specialty"));
  r.location = strict::optText(row, QStringLiteral("location"));
  r.zrs = strict::optNumber(row, QStringLiteral("zrs"));
  r.marketValue = strict::integer(row, QStringLiteral("market_value"), 0);
  r.isFreeAgent = strict::boolean(row, QStringLiteral("is_free_agent"), false);
  if (team) {
    r.teamId = strict::optText(*team, QStringLiteral("id"));
    r.teamName = strict::optText(*team, QStringLiteral("name"));
    r.teamTag = strict::optText(*team, QStringLiteral("tag"));
  }
  if (division) r.divisionName = strict::optText(*division, QStringLiteral("name"));
}

// The rider row with this id is kept out of the search, first by the request's filter and again in
// the loop over the answer.
const QString kNobodyId = QStringLiteral("00000000-0000-0000-0000-000000000000");

// Returns none, not an empty string, for a rider missing from the map, because currentTeamEntry()
// takes none to mean that no roster entry can match.
std::optional<QString> teamOf(const RiderTeamMap& riderTeams, const QString& riderId) {
  const auto it = riderTeams.constFind(riderId);
  if (it == riderTeams.constEnd()) return std::nullopt;
  return *it;
}

// The colour a team's kit shows on its body; the league green for a team
// that never designed its look.
QString kitColorOf(const QJsonObject& row, const TeamIdentity& identity) {
  // The raw column has to be checked because an identity is built for each team, designed or not,
  // and would not by itself show the difference. For a designed team the body zone names a colour
  // slot, and the primary colour steps in when that slot gives no colour.
  const QJsonValue design = row.value(QStringLiteral("card_design"));
  if (!design.isObject() || design.toObject().isEmpty()) return QStringLiteral("#4ADE80");
  return identity.hexOf(zoneSlot(identity.kit().zones, KitZone::body)).value_or(identity.primaryHex());
}

// A rider's team-scoped role rows; the profile shows without a role label
// when they cannot be read.
QCoro::Task<QJsonArray> riderRoleRowsOrEmpty(QString riderId) {
  // Catching here keeps a failed role read from failing fetchRiderProfile(), which awaits this
  // task beside its strict reads. With no role rows, the profile can still take the role stored in
  // the roster entry.
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("rider_id, role, scope_type, scope_id"))
                            .eq(QStringLiteral("rider_id"), riderId)
                            .eq(QStringLiteral("scope_type"), QStringLiteral("team"))
                            .execute();
    co_return result.rows();
  } catch (...) {
    co_return QJsonArray{};
  }
}

}  // namespace

QCoro::Task<QList<PelotonTeamEntry>> SupabaseLeagueDataService::fetchAllPelotonTeams(QString seasonId) {
  // All three reads are created before the first co_await. A QCoro task starts running when it is
  // created, so they overlap and the wait is close to that of the slowest one, not the sum. An
  // error from any of them fails the whole directory.
  auto teamsRead = SupabaseService::client()
                       .from(QStringLiteral("teams"))
                       .select(
                           QStringLiteral("id, name, tag, logo_url, is_recruiting, commitment, language, division_id, "
                           "card_design, banner_url, founded_year, requirements, divisions!left(name, tier), "
                           "team_riders!left(rider_id, status, season_id, riders!left(zrs))"))
                       .is(QStringLiteral("dissolved_at"), IsValue::Null)
                       .execute();
  auto standingsRead = teamStandings(seasonId);
  auto riderTeamsRead = sources_.currentTeams();
  const backend::RestResult teams = co_await std::move(teamsRead);
  const QList<TeamStandingRow> standings = co_await std::move(standingsRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);

  // Indexing the standings by team id makes the lookup in the loop below a hash access instead of
  // a scan of the table for each team.
  QHash<QString, TeamStandingRow> standingByTeam;
  for (const TeamStandingRow& s : standings) standingByTeam.insert(s.teamId, s);

  QList<PelotonTeamEntry> out;
  for (const QJsonValue& v : teams.rows()) {
    const QJsonObject row = v.toObject();
    PelotonTeamEntry e;
    e.id = strict::requiredText(row, QStringLiteral("id"));
    const auto division = strict::object(row, QStringLiteral("divisions"));

    const QJsonValue roster = row.value(QStringLiteral("team_riders"));
    if (roster.isArray()) {
      // The embedded list holds every roster row of the team, whatever its status or season, so
      // its length is not the roster size. If A has two active rows and B's current team is
      // another one, only A's first row is kept and the size is 1.
      const QList<QJsonObject> kept = currentRosterRows(roster, e.id, riderTeams);
      e.rosterSize = int(kept.size());
      for (const QJsonObject& r : kept)
        if (const auto rider = strict::firstObject(r.value(QStringLiteral("riders")))) {
          const QJsonValue zrs = rider->value(QStringLiteral("zrs"));
          // A rider without a numeric zrs counts towards the roster size but adds nothing to the
          // total: values 600, null and 450 give size 3 and total 1050.
          if (zrs.isDouble()) e.zrsTotal += zrs.toDouble();
        }
    }

    const TeamIdentity identity = TeamIdentity::fromRow(row);
    e.kitColor = kitColorOf(row, identity);
    e.requirements = teamRequirementsFromJson(row.value(QStringLiteral("requirements")));
    e.name = strict::text(row, QStringLiteral("name"), QStringLiteral("Unknown"));
    e.tag = strict::optText(row, QStringLiteral("tag"));
    e.logoUrl = strict::optText(row, QStringLiteral("logo_url"));
    e.divisionId = strict::optText(row, QStringLiteral("division_id"));
    // A team without a division keeps name and tier unset, and the sort below then places it after
    // the tiered teams.
    if (division) {
      e.divisionName = strict::optText(*division, QStringLiteral("name"));
      e.tier = strict::optInt(*division, QStringLiteral("tier"));
    }
    // A team missing from the latest stage's table is still listed; it just keeps its default
    // position and points.
    if (const auto s = standingByTeam.constFind(e.id); s != standingByTeam.constEnd()) {
      e.position = s->position;
      e.totalPoints = s->totalPoints;
    }
    e.isRecruiting = strict::boolean(row, QStringLiteral("is_recruiting"), false);
    e.commitment = strict::optText(row, QStringLiteral("commitment"));
    e.language = strict::optText(row, QStringLiteral("language"));
    e.stars = 0;
    e.identity = identity;
    out.append(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(), [](const PelotonTeamEntry& a, const PelotonTeamEntry& b) {
    // An absent tier or position counts as 999 and so sorts last: tier 1 at position 12 comes
    // before tier 1 without a position, which comes before tier 2 at position 1. Names break the
    // remaining ties by QString's case-sensitive comparison, so "Zebra" precedes "alpha".
    const int ta = a.tier.value_or(999), tb = b.tier.value_or(999);
    if (ta != tb) return ta < tb;
    const int pa = a.position.value_or(999), pb = b.position.value_or(999);
    if (pa != pb) return pa < pb;
    return a.name < b.name;
  });
  co_return out;
}

QCoro::Task<QList<PelotonRiderEntry>> SupabaseLeagueDataService::searchPelotonFull(PelotonSearch search) {
  // The left joins keep riders who have no roster entry, team or division; inner joins would drop
  // free agents from the search.
  auto query = SupabaseService::client()
                   .from(QStringLiteral("riders"))
                   .select(
                       QStringLiteral("id, display_name, avatar_url, rider_type, specialty, zrs, market_value, is_free_agent, "
                       "location, team_riders!left(team_id, status, season_id, teams!left(id, name, tag, "
                       "division_id, divisions!left(name, tier)))"))
                   .neq(QStringLiteral("id"), kNobodyId);
  // A query of spaces only becomes empty and adds no name filter, so the search then lists riders
  // by zrs alone. Otherwise " ann " is looked up as "ann" and also finds "Joanna".
  const QString text = search.query.trimmed();
  // The rider's words are matched literally: %, _ and * in them are not wildcards.
  if (!text.isEmpty()) query = query.ilike(QStringLiteral("display_name"), QStringLiteral("%") + backend::escapeLikePattern(text) + QStringLiteral("%"));
  if (search.specialty) query = query.eq(QStringLiteral("specialty"), *search.specialty);
  // The limit applies after the ordering, so a cut-off list keeps the first riders in zrs order,
  // with names deciding between equal values.
  query = query.order(QStringLiteral("zrs"), Order::Desc).order(QStringLiteral("display_name"), Order::Asc).limit(search.limit);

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
    e.id = strict::requiredText(row, QStringLiteral("id"));
    if (e.id == kNobodyId) continue;
    // The rider map decides which team is current, not the embedded rows alone. With roster
    // entries for T1 and T2 and a map that says T2, the T2 entry is used; a rider missing from the
    // map gets no entry, and then team and division are none as well.
    const auto entry = currentTeamEntry(row.value(QStringLiteral("team_riders")), teamOf(riderTeams, e.id));
    const auto team = entry ? strict::object(*entry, QStringLiteral("teams")) : std::nullopt;
    const auto division = team ? strict::object(*team, QStringLiteral("divisions")) : std::nullopt;
    readRiderRow(e, row, team, division);
    out.append(std::move(e));
  }
  co_return out;
}

QCoro::Task<std::optional<PelotonRiderProfile>> SupabaseLeagueDataService::fetchRiderProfile(QString riderId) {
  // This read is awaited alone and first because the jersey request needs the season id. The reads
  // that follow do not depend on each other and are all created before the next co_await.
  const std::optional<LeagueSeason> resultsSeason = co_await sources_.resultsSeason();
  auto& client = SupabaseService::client();

  auto riderRead = client.from(QStringLiteral("riders"))
                       .select(
                           QStringLiteral("id, display_name, avatar_url, rider_type, specialty, zrs, market_value, "
                           "is_free_agent, location, bio"))
                       .eq(QStringLiteral("id"), riderId)
                       .maybeSingle();
  auto rosterRead = client.from(QStringLiteral("team_riders"))
                        .select(
                            QStringLiteral("team_id, season_id, role, teams!inner(id, name, tag, division_id, "
                            "divisions!inner(name, tier))"))
                        .eq(QStringLiteral("rider_id"), riderId)
                        .eq(QStringLiteral("status"), QStringLiteral("active"))
                        .execute();
  auto riderTeamsRead = sources_.currentTeams();
  // Only the most recently recorded condition is wanted, hence the descending order with a limit
  // of one.
  auto conditionRead = client.from(QStringLiteral("rider_condition"))
                           .select(QStringLiteral("fitness, fatigue, morale, sharpness, availability, notes"))
                           .eq(QStringLiteral("rider_id"), riderId)
                           .order(QStringLiteral("recorded_at"), Order::Desc)
                           .limit(1)
                           .maybeSingle();
  auto rolesRead = riderRoleRowsOrEmpty(riderId);
  // Without a results season there is nothing to filter by, so an empty result takes the request's
  // place. Both branches can then be awaited the same way, and the jersey positions simply come
  // out as none.
  auto jerseysRead = resultsSeason ? client.from(QStringLiteral("jersey_standings"))
                                         .select(
                                             QStringLiteral("jersey, position, division_id, after_stage_id, "
                                             "stages!inner(stage_number)"))
                                         .eq(QStringLiteral("rider_id"), riderId)
                                         .eq(QStringLiteral("season_id"), resultsSeason->id)
                                         .order(QStringLiteral("stages(stage_number)"), Order::Desc)
                                         .execute()
                                   : backend::noRowsResult();

  // Everything is awaited before the rider is checked, so a failed roster, map, condition or
  // jersey read fails the profile even when the rider does not exist. Only the role read turns its
  // failure into an empty list.
  const backend::RestResult riderResult = co_await std::move(riderRead);
  const backend::RestResult rosterResult = co_await std::move(rosterRead);
  const RiderTeamMap riderTeams = co_await std::move(riderTeamsRead);
  const backend::RestResult conditionResult = co_await std::move(conditionRead);
  const QJsonArray roleRows = co_await std::move(rolesRead);
  const backend::RestResult jerseyResult = co_await std::move(jerseysRead);

  if (!riderResult.data.isObject()) co_return std::nullopt;
  const QJsonObject rider = riderResult.data.toObject();

  const auto entry = currentTeamEntry(rosterResult.data, teamOf(riderTeams, riderId));
  const auto team = entry ? strict::object(*entry, QStringLiteral("teams")) : std::nullopt;
  const auto division = team ? strict::object(*team, QStringLiteral("divisions")) : std::nullopt;
  const auto teamId = team ? strict::idText(*team, QStringLiteral("id")) : std::nullopt;

  PelotonRiderProfile p;
  if (conditionResult.data.isObject()) {
    const QJsonObject c = conditionResult.data.toObject();
    // The values are passed by position, so their order must match RiderCondition. Swapping two of
    // the three integers would still compile and show the wrong figures.
    p.condition =
        RiderCondition{strict::optInt(c, QStringLiteral("fitness")), strict::optInt(c, QStringLiteral("fatigue")), strict::optInt(c, QStringLiteral("morale")),
                       strict::optText(c, QStringLiteral("availability")), strict::optText(c, QStringLiteral("notes"))};
  }

  std::optional<QString> jerseyDivision;
  // This request has to wait until the roster and the rider map have settled the team. It asks for
  // the results season, which may be a finished one, so that the division belongs to the same
  // season as the jersey rows.
  if (resultsSeason && teamId) jerseyDivision = co_await enrolledDivisionId(*teamId, resultsSeason->id);
  // Suppose yellow has position 4 in division A and 2 in division B at stage 7, and 1 in division
  // A at stage 6. With A as the jersey division the result is 4: the latest stage comes first,
  // then the matching division.
  const QHash<QString, int> positions = latestJerseyPositions(jerseyResult.rows(), jerseyDivision);
  // A jersey without a row gives none; a plain value() lookup would return 0, which could pass for
  // a position.
  const auto positionOf = [&positions](const QString& jersey) -> std::optional<int> {
    const auto it = positions.constFind(jersey);
    if (it == positions.constEnd()) return std::nullopt;
    return *it;
  };

  if (teamId) {
    // The senior role among the rider's role rows for this team takes precedence, and the roster
    // entry's own role is used only when there is none. Reading *entry is valid because teamId is
    // set only when team, and therefore entry, is set.
    std::optional<QString> role = seniorTeamRole(teamRolesByRider(roleRows, *teamId).rolesOf(riderId));
    if (!role) role = strict::optText(*entry, QStringLiteral("role"));
    p.roleLabel = teamRoleLabel(role.value_or(QString()));
  }

  p.id = strict::requiredText(rider, QStringLiteral("id"));
  readRiderRow(p, rider, team, division);
  p.bio = strict::optText(rider, QStringLiteral("bio"));
  // Only these three jerseys reach the profile; positions found for other jersey names are
  // ignored.
  p.yellowPosition = positionOf(QStringLiteral("yellow"));
  p.greenPosition = positionOf(QStringLiteral("green"));
  p.redPosition = positionOf(QStringLiteral("red"));
  co_return p;
}

}  // namespace qor
