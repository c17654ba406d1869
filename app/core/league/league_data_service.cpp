#include "app/core/league/league_data_service.h"

#include "app/core/services/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"

#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace qor {

using backend::IsValue;
using backend::Order;

namespace {

std::optional<QString> signedInUserId() {
  if (auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

}  // namespace

LeagueDataService::~LeagueDataService() = default;

LeagueDataService& LeagueDataService::instance() {
  return Instance<LeagueDataService, SupabaseLeagueDataService>::get();
}

void LeagueDataService::setInstanceForTesting(LeagueDataService* service) {
  Instance<LeagueDataService, SupabaseLeagueDataService>::setForTesting(service);
}

SupabaseLeagueDataService::SupabaseLeagueDataService() : SupabaseLeagueDataService(defaultSources()) {}

SupabaseLeagueDataService::SupabaseLeagueDataService(Sources sources) : sources_(std::move(sources)) {
  if (sources_.currentTeams && sources_.resultsSeason && sources_.rosterSalaries) return;
  Sources defaults = defaultSources();
  if (!sources_.currentTeams) sources_.currentTeams = std::move(defaults.currentTeams);
  if (!sources_.resultsSeason) sources_.resultsSeason = std::move(defaults.resultsSeason);
  if (!sources_.rosterSalaries) sources_.rosterSalaries = std::move(defaults.rosterSalaries);
}

SupabaseLeagueDataService::~SupabaseLeagueDataService() = default;

QCoro::Task<std::optional<LeagueSeason>> SupabaseLeagueDataService::leagueSeason() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(u"fn_league_season"_s);
  QJsonObject chosen;
  if (answer.isObject()) {
    chosen = answer.toObject();
  } else if (answer.isArray() && !answer.toArray().isEmpty() && answer.toArray().first().isObject()) {
    chosen = answer.toArray().first().toObject();
  } else {
    co_return std::nullopt;
  }
  // Some answers wrap the row under the procedure's own name.
  if (const QJsonValue inner = chosen.value("fn_league_season"_L1); inner.isObject()) chosen = inner.toObject();
  co_return LeagueSeason::fromJson(chosen);
}

QCoro::Task<std::optional<LeagueSeason>> SupabaseLeagueDataService::latestFinishedSeason() {
  const QStringList finished{u"completed"_s, u"archived"_s};
  const auto result = co_await SupabaseService::client()
                          .from(u"seasons"_s)
                          .select(u"id, name, status, start_date, end_date"_s)
                          .in(u"status"_s, finished)
                          .order(u"end_date"_s, Order::Desc)
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return LeagueSeason::fromJson(result.data.toObject());
}

QCoro::Task<StandingsLatest> SupabaseLeagueDataService::standingsLatest(std::optional<QString> seasonId,
                                                                        std::optional<QString> divisionId) {
  QJsonObject params;
  if (seasonId) params.insert("p_season"_L1, *seasonId);
  if (divisionId) params.insert("p_division"_L1, *divisionId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(u"fn_standings_latest"_s, params);
  if (!answer.isObject()) co_return StandingsLatest::empty();
  co_return StandingsLatest::fromJson(answer.toObject());
}

QCoro::Task<HomeSummary> SupabaseLeagueDataService::homeSummary() {
  if (!signedInUserId()) co_return HomeSummary::freeAgent();
  const QJsonValue answer = co_await SupabaseService::client().rpc(u"fn_my_home_summary"_s);
  if (!answer.isObject()) co_return HomeSummary::freeAgent();
  co_return HomeSummary::fromJson(answer.toObject());
}

QCoro::Task<RiderTeamMap> SupabaseLeagueDataService::currentTeams() {
  const QJsonValue answer = co_await SupabaseService::client().rpc(u"fn_current_team_riders"_s);
  RiderTeamMap map;
  if (!answer.isArray()) co_return map;
  const QJsonArray rows = answer.toArray();
  map.reserve(rows.size());
  for (const QJsonValue& v : rows) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const QJsonValue rider = row.value("rider_id"_L1);
    const QJsonValue team = row.value("team_id"_L1);
    if (rider.isString() && team.isString()) map.insert(rider.toString(), team.toString());
  }
  co_return map;
}

QCoro::Task<QList<MyRosterRow>> SupabaseLeagueDataService::myActiveRosterRows() {
  const auto userId = signedInUserId();
  if (!userId) co_return QList<MyRosterRow>{};
  const auto result = co_await SupabaseService::client()
                          .from(u"team_riders"_s)
                          .select(u"team_id, season_id, role, teams(name, divisions(name)), seasons(start_date)"_s)
                          .eq(u"rider_id"_s, *userId)
                          .eq(u"status"_s, u"active"_s)
                          .order(u"seasons(start_date)"_s, Order::Desc)
                          .execute();
  QList<MyRosterRow> rows;
  for (const QJsonValue& v : result.rows()) rows.append(MyRosterRow::fromRow(v.toObject()));
  co_return newestSeasonFirst(rows);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myOwnedClubId() {
  const auto userId = signedInUserId();
  if (!userId) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(u"teams"_s)
                          .select(u"id"_s)
                          .eq(u"owner_id"_s, *userId)
                          .is(u"dissolved_at"_s, IsValue::Null)
                          .order(u"created_at"_s, Order::Desc)
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return strict::optText(result.data.toObject(), "id"_L1);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myTeamId(QString seasonId) {
  const auto userId = signedInUserId();
  if (!userId) co_return std::nullopt;
  const auto result = co_await SupabaseService::client()
                          .from(u"team_riders"_s)
                          .select(u"team_id"_s)
                          .eq(u"rider_id"_s, *userId)
                          .eq(u"season_id"_s, seasonId)
                          .eq(u"status"_s, u"active"_s)
                          .limit(1)
                          .maybeSingle();
  if (!result.data.isObject()) co_return std::nullopt;
  co_return strict::optText(result.data.toObject(), "team_id"_L1);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::enrolledDivisionId(QString teamId, QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(u"team_division_enrollments"_s)
                          .select(u"division_id, divisions!inner(tier, season_id)"_s)
                          .eq(u"team_id"_s, teamId)
                          .eq(u"status"_s, u"active"_s)
                          .execute();
  co_return pickEnrolledDivision(result.rows(), seasonId);
}

QCoro::Task<std::optional<QString>> SupabaseLeagueDataService::myDivisionId(QString seasonId) {
  const auto teamId = co_await myTeamId(seasonId);
  if (!teamId) co_return std::nullopt;
  co_return co_await enrolledDivisionId(*teamId, seasonId);
}

QCoro::Task<QList<TeamStandingRow>> SupabaseLeagueDataService::teamStandings(QString seasonId) {
  const auto result = co_await SupabaseService::client()
                          .from(u"team_standings_latest"_s)
                          .select(u"team_id, division_id, total_points, position, team_name, stage_number"_s)
                          .eq(u"season_id"_s, seasonId)
                          .order(u"stage_number"_s, Order::Desc)
                          .order(u"position"_s, Order::Asc)
                          .execute();
  const QJsonArray rows = result.rows();
  QList<TeamStandingRow> out;
  if (rows.isEmpty()) co_return out;
  // Only the latest stage's table counts; the order puts it first.
  const qint64 latest = strict::integer(rows.first().toObject(), "stage_number"_L1, 0);
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    if (strict::integer(row, "stage_number"_L1, 0) != latest) continue;
    out.append(TeamStandingRow::fromJsonRequired(row));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const TeamStandingRow& a, const TeamStandingRow& b) { return a.position < b.position; });
  co_return out;
}

QCoro::Task<QHash<QString, RiderLastSeen>> SupabaseLeagueDataService::lastSeenFor(QStringList riderIds) {
  QHash<QString, RiderLastSeen> out;
  QStringList distinct;
  QSet<QString> seen;
  for (const QString& id : riderIds)
    if (!seen.contains(id)) {
      seen.insert(id);
      distinct.append(id);
    }
  if (distinct.isEmpty()) co_return out;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(u"rider_last_seen"_s)
                            .select(u"id, exact_last_seen_at, coarse_bucket"_s)
                            .in(u"id"_s, distinct)
                            .execute();
    for (const QJsonValue& v : result.rows()) {
      const QJsonObject row = v.toObject();
      const QJsonValue id = row.value("id"_L1);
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
          .from(u"stages"_s)
          .select(u"id, stage_number, name, stage_type, race_date, status, world, distance_km, elevation_m"_s)
          .eq(u"season_id"_s, seasonId)
          .order(u"stage_number"_s, Order::Asc)
          .execute();
  QList<LeagueStage> out;
  const QJsonArray rows = result.rows();
  out.reserve(rows.size());
  for (const QJsonValue& v : rows) out.append(LeagueStage::fromJson(v.toObject()));
  co_return out;
}

QCoro::Task<QHash<QString, qint64>> fetchRosterSalaries(QString teamId) {
  QHash<QString, qint64> out;
  try {
    QJsonObject params;
    params.insert("p_team"_L1, teamId);
    const QJsonValue answer = co_await SupabaseService::client().rpc(u"fn_roster_salaries"_s, params);
    if (!answer.isArray()) co_return out;
    for (const QJsonValue& v : answer.toArray()) {
      if (!v.isObject()) continue;
      const QJsonObject row = v.toObject();
      const QJsonValue rider = row.value("rider_id"_L1);
      if (!rider.isString()) continue;
      out.insert(rider.toString(), readIntOrNull(row.value("salary"_L1)).value_or(0));
    }
  } catch (const std::exception& e) {
    log(u"ClubFinanceService", u"rosterSalaries failed: "_s + errorText(e));
    out.clear();
  }
  co_return out;
}

}  // namespace qor
