/*
 * Reads the league's seasons page by page and gathers a season's final standings division by
 * division, keeping from each division only the leading team and the leader of the yellow, green
 * and red boards. finalStandings first asks without a division, which yields both the division
 * list and one division's standings, then reads the other divisions one after another and passes
 * each answer to addLeaders. A failed read there reaches the caller, while a failed current-season
 * lookup is logged and becomes an empty answer.
 */
#include "app/features/hall_of_fame/services/hall_of_fame_api.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <algorithm>

namespace qor {

namespace {

HallOfFameApi* g_override = nullptr;

// Appends at most one champion and one winner per jersey. The first row at position 1 is taken, so
// a shared first place gives one name, and a board without such a row adds nothing.
void addLeaders(const SeasonDivision& division, const StandingsLatest& standings, HofFinal& out) {
  for (const TeamStandingRow& row : standings.teams) {
    if (row.position != 1) continue;
    out.champions.append(HofChampion{division.name, division.tier, row.teamName, row.totalPoints});
    break;
  }
  const std::pair<const char*, const QList<JerseyStandingRow>*> boards[] = {
      {"yellow", &standings.yellow}, {"green", &standings.green}, {"red", &standings.red}};
  for (const auto& [jersey, rows] : boards) {
    for (const JerseyStandingRow& row : *rows) {
      if (row.position != 1) continue;
      out.jerseyWinners.append(HofJerseyWinner{division.name, QString::fromLatin1(jersey), row.displayName});
      break;
    }
  }
}

}  // namespace

HallOfFameApi& HallOfFameApi::instance() {
  if (g_override) return *g_override;
  static SupabaseHallOfFameApi shared;
  return shared;
}

void HallOfFameApi::setInstanceForTesting(HallOfFameApi* api) {
  g_override = api;
}

QCoro::Task<std::optional<QString>> SupabaseHallOfFameApi::currentSeasonId() {
  try {
    const std::optional<LeagueSeason> season = co_await LeagueCache::instance().leagueSeason();
    if (season) co_return season->id;
  } catch (...) {
    log(u"HallOfFame", u"no current season: " + errorText(std::current_exception()));
  }
  co_return std::nullopt;
}

QList<HofSeason> SupabaseHallOfFameApi::seasonsFrom(const QJsonArray& rows) {
  QList<HofSeason> out;
  // Entries that are no object, or that fromRow turns down, are dropped; the rest keep their
  // order.
  for (const QJsonValue& v : rows)
    if (v.isObject())
      if (auto season = HofSeason::fromRow(v.toObject())) out.append(std::move(*season));
  return out;
}

QCoro::Task<QList<HofSeason>> SupabaseHallOfFameApi::seasons() {
  // Ordering by id after the start date fixes the order of seasons that start on the same day, so
  // none is repeated or missed between pages.
  backend::RestQuery query = SupabaseService::client()
                                 .from(QStringLiteral("seasons"))
                                 .select(QStringLiteral("id, name, status, start_date, end_date"))
                                 .order(QStringLiteral("start_date"), backend::Order::Asc)
                                 .order(QStringLiteral("id"), backend::Order::Asc);
  co_return seasonsFrom(co_await readAllPages(std::move(query)));
}

QCoro::Task<HofFinal> SupabaseHallOfFameApi::finalStandings(QString seasonId) {
  LeagueDataService& league = LeagueDataService::instance();
  const StandingsLatest first = co_await league.standingsLatest(seasonId, std::nullopt);
  QList<SeasonDivision> divisions = first.divisions;
  // Lowest tier number first; divisions of equal tier keep the order of the answer.
  std::stable_sort(divisions.begin(), divisions.end(),
                   [](const SeasonDivision& a, const SeasonDivision& b) { return a.tier < b.tier; });
  HofFinal out;
  for (const SeasonDivision& division : divisions) {
    // The first answer already covers this division, so three divisions cost three reads, not
    // four.
    if (first.divisionId == division.id) {
      addLeaders(division, first, out);
      continue;
    }
    const StandingsLatest standings = co_await league.standingsLatest(seasonId, division.id);
    addLeaders(division, standings, out);
  }
  co_return out;
}

}  // namespace qor
