/*
 * Turns the league's backend tables and procedures into typed records, one coroutine per read over
 * the shared SupabaseService client. Procedure answers have their outer shape checked here, while
 * table reads leave most filtering and ordering to the request and finish the rest locally. Reads
 * about the signed-in user ask for the user id first and complete without a request when there is
 * none. The object holds no results, only sources_, the replaceable functions through which the
 * directory reads obtain the rider map and results season. Ids are taken by value because a
 * coroutine can outlive the caller's arguments once it suspends.
 */
#include "app/core/league/league_data_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace qor {

using backend::IsValue;
using backend::Order;

LeagueDataService::~LeagueDataService() = default;

LeagueDataService& LeagueDataService::instance() {
  return Instance<LeagueDataService, SupabaseLeagueDataService>::get();
}

void LeagueDataService::setInstanceForTesting(LeagueDataService* service) {
  Instance<LeagueDataService, SupabaseLeagueDataService>::setForTesting(service);
}

SupabaseLeagueDataService::SupabaseLeagueDataService() : SupabaseLeagueDataService(defaultSources()) {}

SupabaseLeagueDataService::SupabaseLeagueDataService(Sources sources) : sources_(std::move(sources)) {
  // Each empty source is replaced by its default, because calling an empty std::function throws
  // std::bad_function_call. The early return avoids building defaults when all three are given; a
  // caller that passes only currentTeams keeps it and gets the other two filled in.
  if (sources_.currentTeams && sources_.resultsSeason && sources_.rosterSalaries) return;
  Sources defaults = defaultSources();
  if (!sources_.currentTeams) sources_.currentTeams = std::move(defaults.currentTeams);
  if (!sources_.resultsSeason) sources_.resultsSeason = std::move(defaults.resultsSeason);
  if (!sources_.rosterSalaries) sources_.rosterSalaries = std::move(defaults.rosterSalaries);
}

SupabaseLeagueDataService::~SupabaseLeagueDataService() = default;

QCoro::Task<std::optional<LeagueSeason>> SupabaseLeagueDataService::leagueSeason() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_league_season"));
  // The season row may be the answer itself or the first element of an array, and in either case
  // may sit one level deeper under the procedure's name. An array holding {"fn_league_season":
  // {"id": "s1"}} yields first the outer object, then the inner one. Null, an empty array or an
  // array starting with a non-object means no season.
  QJsonObject chosen;
  if (answer.isObject()) {
    chosen = answer.toObject();
  } else if (answer.isArray() && !answer.toArray().isEmpty() && answer.toArray().first().isObject()) {
    chosen = answer.toArray().first().toObject();
  } else {
    co_return std::nullopt;
  }
  // Some answers wrap the row under the procedure's own name.
  if (const QJsonValue inner = chosen.value(QStringLiteral("fn_league_season")); inner.isObject()) chosen = inner.toObject();
  co_return LeagueSeason::fromJson(chosen);
}

QCoro::Task<std::optional<LeagueSeason>> SupabaseLeagueDataService::latestFinishedSeason() {
  // Ordering by end date downwards and taking one row leaves the choice to the database. When no
  // season has either status the result data is not an object, which becomes none below.
  const QStringList finished{QStringLiteral("completed"), QStringLiteral("archived")};
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("seasons"))
                          .select(QStringLiteral("id, name, status, start_date, end_date"))
                          .in(QStringLiteral("status"), finished)
                          .order(QStringLiteral("end_date"), Order::Desc)
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return LeagueSeason::fromJson(result.data.toObject());
}

QCoro::Task<StandingsLatest> SupabaseLeagueDataService::standingsLatest(std::optional<QString> seasonId,
                                                                        std::optional<QString> divisionId) {
  QJsonObject params;
  if (seasonId) params.insert(QStringLiteral("p_season"), *seasonId);
  if (divisionId) params.insert(QStringLiteral("p_division"), *divisionId);
  // The largest answer the app reads (about 1 MB in a busy league): read
  // straight from its bytes rather than through a document.
  const QByteArray answer = co_await SupabaseService::client().rpcBytes(QStringLiteral("fn_standings_latest"), params);
  co_return StandingsLatest::fromJsonBytes(answer);
}

QCoro::Task<HomeSummary> SupabaseLeagueDataService::homeSummary() {
  if (!SupabaseService::currentUserId()) co_return HomeSummary::freeAgent();
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_my_home_summary"));
  if (!answer.isObject()) co_return HomeSummary::freeAgent();
  co_return HomeSummary::fromJson(answer.toObject());
}

QCoro::Task<RiderTeamMap> SupabaseLeagueDataService::currentTeams() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_current_team_riders"));
  RiderTeamMap map;
  if (!answer.isArray()) co_return map;
  const QJsonArray rows = answer.toArray();
  map.reserve(rows.size());
  for (const QJsonValue& v : rows) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const QJsonValue rider = row.value(QStringLiteral("rider_id"));
    const QJsonValue team = row.value(QStringLiteral("team_id"));
    // A row lacking either id as text is skipped instead of failing the whole map. insert()
    // replaces an existing entry, so if a rider appears twice the later row decides: r1 with t1
    // followed by r1 with t2 leaves r1 on t2.
    if (rider.isString() && team.isString()) map.insert(rider.toString(), team.toString());
  }
  co_return map;
}

QCoro::Task<QList<MyRosterRow>> SupabaseLeagueDataService::myActiveRosterRows() {
  const auto userId = SupabaseService::currentUserId();
  if (!userId) co_return QList<MyRosterRow>{};
  // The team, its division and the season come embedded in each roster row, so one request
  // supplies everything MyRosterRow is built from.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_riders"))
                          .select(QStringLiteral("team_id, season_id, role, teams(name, divisions(name)), seasons(start_date)"))
                          .eq(QStringLiteral("rider_id"), *userId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .order(QStringLiteral("seasons(start_date)"), Order::Desc)
                          .execute();
  QList<MyRosterRow> rows;
  for (const QJsonValue& v : result.rows()) rows.append(MyRosterRow::fromRow(v.toObject()));
  co_return newestSeasonFirst(rows);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myOwnedClubId() {
  const auto userId = SupabaseService::currentUserId();
  if (!userId) co_return std::nullopt;
  // If the user owns several undissolved clubs, the one created last is chosen: the order runs
  // downwards and limit(1) cuts off the rest before maybeSingle(), which expects at most one row.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("owner_id"), *userId)
                          .is(QStringLiteral("dissolved_at"), IsValue::Null)
                          .order(QStringLiteral("created_at"), Order::Desc)
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return strict::optText(result.data.toObject(), QStringLiteral("id"));
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myTeamId(QString seasonId) {
  const auto userId = SupabaseService::currentUserId();
  if (!userId) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_riders"))
                          .select(QStringLiteral("team_id"))
                          .eq(QStringLiteral("rider_id"), *userId)
                          .eq(QStringLiteral("season_id"), seasonId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return strict::optText(result.data.toObject(), QStringLiteral("team_id"));
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::enrolledDivisionId(QString teamId, QString seasonId) {
  // The request does not filter by season. It fetches the team's active enrolments, the inner join
  // leaving out those without a division, and pickEnrolledDivision() matches the season
  // afterwards. For rows of that season with tiers 3, 1 and 1, the division of the first tier 1
  // row is returned.
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_division_enrollments"))
                          .select(QStringLiteral("division_id, divisions!inner(tier, season_id)"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .execute();
  co_return pickEnrolledDivision(result.rows(), seasonId);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myDivisionId(QString seasonId) {
  // The reads run one after the other because the enrolment read needs the team id. When
  // myTeamId() gives none, signed out or without an active roster row in the season, the second
  // request is not sent.
  const auto teamId = co_await myTeamId(seasonId);
  if (!teamId) co_return std::nullopt;
  co_return co_await enrolledDivisionId(*teamId, seasonId);
}

QCoro::Task<QList<TeamStandingRow>> SupabaseLeagueDataService::teamStandings(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_standings_latest"))
                          .select(QStringLiteral("team_id, division_id, total_points, position, team_name, stage_number"))
                          .eq(QStringLiteral("season_id"), seasonId)
                          .order(QStringLiteral("stage_number"), Order::Desc)
                          .order(QStringLiteral("position"), Order::Asc)
                          .execute();
  const QJsonArray rows = result.rows();
  QList<TeamStandingRow> out;
  if (rows.isEmpty()) co_return out;
  // Only the latest stage's table counts; the order puts it first.
  const qint64 latest = strict::integer(rows.first().toObject(), QStringLiteral("stage_number"), 0);
  // Rows of older stages arrive in the same answer and are dropped here: with stage numbers 5, 5
  // and 4, latest is 5 and two rows stay. An absent number counts as 0 on both sides of the
  // comparison, so rows that all lack one are all kept.
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    if (strict::integer(row, QStringLiteral("stage_number"), 0) != latest) continue;
    out.append(TeamStandingRow::fromJsonRequired(row));
  }
  // Sorting here makes the position order hold by itself; being stable, the sort leaves rows of
  // equal position in the order they arrived.
  std::stable_sort(out.begin(), out.end(),
                   [](const TeamStandingRow& a, const TeamStandingRow& b) { return a.position < b.position; });
  co_return out;
}

QCoro::Task<QHash<QString, RiderLastSeen>> SupabaseLeagueDataService::lastSeenFor(QStringList riderIds) {
  QHash<QString, RiderLastSeen> out;
  QStringList distinct;
  QSet<QString> seen;
  // Duplicates are dropped while the order of first appearance is kept, so a, b, a is requested as
  // a, b. The set serves only the lookup; the list goes into the filter.
  for (const QString& id : riderIds)
    if (!seen.contains(id)) {
      seen.insert(id);
      distinct.append(id);
    }
  if (distinct.isEmpty()) co_return out;
  // The try covers both the request and the parsing. An exception on a later row also discards the
  // entries already inserted, so the caller gets a complete answer or an empty one.
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("rider_last_seen"))
                            .select(QStringLiteral("id, exact_last_seen_at, coarse_bucket"))
                            .in(QStringLiteral("id"), distinct)
                            .execute();
    for (const QJsonValue& v : result.rows()) {
      const QJsonObject row = v.toObject();
      const QJsonValue id = row.value(QStringLiteral("id"));
      if (id.isString()) out.insert(id.toString(), RiderLastSeen::fromJson(row));
    }
  } catch (...) {
    // The last-seen labels are decoration: without them the roster still shows.
    out.clear();
  }
  co_return out;
}

QCoro::Task<QList<LeagueStage>> SupabaseLeagueDataService::stagesForSeason(QString seasonId) {
  const auto result =
      co_await SupabaseService::client()
          .from(QStringLiteral("stages"))
          .select(QStringLiteral("id, stage_number, name, stage_type, race_date, status, world, distance_km, elevation_m"))
          .eq(QStringLiteral("season_id"), seasonId)
          .order(QStringLiteral("stage_number"), Order::Asc)
          .execute();
  QList<LeagueStage> out;
  const QJsonArray rows = result.rows();
  out.reserve(rows.size());
  // Nothing is caught here, unlike in lastSeenFor(): an exception while parsing one stage fails
  // the whole read, so a shortened list cannot pass for the full season.
  for (const QJsonValue& v : rows) out.append(LeagueStage::fromJson(v.toObject()));
  co_return out;
}

QCoro::Task<QHash<QString, qint64>> fetchRosterSalaries(QString teamId) {
  QHash<QString, qint64> out;
  try {
    QJsonObject params;
    params.insert(QStringLiteral("p_team"), teamId);
    const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_roster_salaries"), params);
    if (!answer.isArray()) co_return out;
    for (const QJsonValue& v : answer.toArray()) {
      if (!v.isObject()) continue;
      const QJsonObject row = v.toObject();
      const QJsonValue rider = row.value(QStringLiteral("rider_id"));
      if (!rider.isString()) continue;
      // A rider whose salary cannot be read as an integer stays in the map with 0, whereas a row
      // without a text rider_id is left out. A missing key and a 0 therefore mean different
      // things.
      out.insert(rider.toString(), readIntOrNull(row.value(QStringLiteral("salary"))).value_or(0));
    }
  } catch (const std::exception& e) {
    log(u"ClubFinanceService", QStringLiteral("rosterSalaries failed: ") + errorText(e));
    // Entries read before the failure are dropped, so half a roster's salaries cannot be mistaken
    // for the whole.
    out.clear();
  }
  co_return out;
}

}  // namespace qor
