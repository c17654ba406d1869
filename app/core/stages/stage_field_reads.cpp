// The stage page's reads of who rides a stage: the enrolled teams of its
// divisions and their riders' ratings. Both are paged and split their id
// lists, so a big league is neither cut at the backend's row cap nor sent
// as one over-long request line.
#include "app/core/stages/stage_results_api.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace qor {

namespace {

// Bounds the ids in one request: 250 ids become three reads, of 100, 100 and 50.
constexpr qsizetype kIdsPerRead = 100;

// Every row of `table` whose `column` is one of `ids`, slice by slice and
// page by page (ordered by `key`), with the further equality filters.
QCoro::Task<QJsonArray> readIn(QString table, QString select, QString column, QStringList ids,
                               QList<std::pair<QString, QString>> equal, QStringList key) {
  QJsonArray rows;
  // The slices are read one after another and their rows joined, so `key` orders the rows within a
  // slice only, not across the whole result. Without ids the loop does not run and no request is
  // made.
  for (qsizetype from = 0; from < ids.size(); from += kIdsPerRead) {
    const QStringList slice = ids.mid(from, kIdsPerRead);
    auto query = SupabaseService::client().from(table).select(select).in(column, slice);
    for (const auto& [name, value] : equal) query = query.eq(name, value);
    auto pending = readAllRows(query, key);
    const QJsonArray got = co_await std::move(pending);
    for (const QJsonValue& v : got) rows.append(v);
  }
  co_return rows;
}

// Throws rather than skips, so a malformed reply fails the whole read instead of passing as a
// shorter list.
QJsonObject rowObject(const QJsonValue& v) {
  if (!v.isObject()) throw std::runtime_error("stage field: a row that is not an object");
  return v.toObject();
}

}  // namespace

// Gives one entry per active enrollment row and merges nothing, so a team with rows in two of the
// divisions is listed once for each.
QCoro::Task<QList<StartlistTeam>> StagePageService::enrolledTeams(QStringList divisionIds) {
  QList<StartlistTeam> out;
  if (divisionIds.isEmpty()) co_return out;
  QList<std::pair<QString, QString>> equal;
  equal.append({QStringLiteral("status"), QStringLiteral("active")});
  QStringList key;
  key << QStringLiteral("division_id") << QStringLiteral("team_id");
  auto pending = readIn(QStringLiteral("team_division_enrollments"), QStringLiteral("team_id, division_id, teams(name)"),
                        QStringLiteral("division_id"), divisionIds, equal, key);
  const QJsonArray rows = co_await std::move(pending);
  for (const QJsonValue& v : rows) {
    const QJsonObject row = rowObject(v);
    const auto team = readNonBlankString(row.value(QStringLiteral("team_id")));
    const auto division = readNonBlankString(row.value(QStringLiteral("division_id")));
    if (!team || !division) continue;
    StartlistTeam entry;
    entry.teamId = *team;
    entry.divisionId = *division;
    // A null or missing `teams` reads as an empty object, so the entry keeps its default name and
    // the team still counts.
    if (const auto name = readNonBlankString(row.value(QStringLiteral("teams")).toObject().value(QStringLiteral("name"))))
      entry.name = *name;
    out.append(entry);
  }
  // Sorting has to happen here because the rows arrive in id order, slice by slice. Names are
  // compared in lower case, so "alpha" comes before "Beta"; teams with equal names keep the order
  // they were read in.
  std::stable_sort(out.begin(), out.end(),
                   [](const StartlistTeam& a, const StartlistTeam& b) { return a.name.toLower() < b.name.toLower(); });
  co_return out;
}

// Works in two steps: it gathers the rider ids of the teams, then reads those riders' ratings.
// With a season the ids come from that season's active team rows, without one from the cached map
// of current teams.
QCoro::Task<QList<StageEntrant>> StagePageService::favouritesField(QStringList teamIds,
                                                                    std::optional<QString> seasonId) {
  QList<StageEntrant> out;
  if (teamIds.isEmpty()) co_return out;
  QStringList riderIds;
  // An id is asked for once even if several team rows carry it; repeated in two slices it would
  // come back twice and make two entrants.
  QSet<QString> seen;
  if (seasonId) {
    QList<std::pair<QString, QString>> equal;
    equal.append({QStringLiteral("season_id"), *seasonId});
    equal.append({QStringLiteral("status"), QStringLiteral("active")});
    QStringList key;
    key << QStringLiteral("team_id") << QStringLiteral("rider_id");
    auto pending = readIn(QStringLiteral("team_riders"), QStringLiteral("rider_id"), QStringLiteral("team_id"), teamIds,
                          equal, key);
    const QJsonArray rows = co_await std::move(pending);
    for (const QJsonValue& v : rows) {
      const QJsonValue rider = rowObject(v).value(QStringLiteral("rider_id"));
      if (!rider.isString() || seen.contains(rider.toString())) continue;
      seen.insert(rider.toString());
      riderIds.append(rider.toString());
    }
  } else {
    const RiderTeamMap teams = co_await LeagueCache::instance().currentTeams();
    const QSet<QString> wanted(teamIds.begin(), teamIds.end());
    for (auto it = teams.cbegin(); it != teams.cend(); ++it)
      if (wanted.contains(it.value()) && !seen.contains(it.key())) {
        seen.insert(it.key());
        riderIds.append(it.key());
      }
  }
  if (riderIds.isEmpty()) co_return out;
  QStringList key;
  key << QStringLiteral("rider_id");
  const QList<std::pair<QString, QString>> none;
  // The inner join on `riders` leaves out a rating row that has no matching rider. A rider without
  // a rating row gets no entrant either, so the result can be shorter than `riderIds`.
  auto pending = readIn(QStringLiteral("rider_attributes"),
                        QStringLiteral("rider_id, sprint, climbing, time_trial, endurance, acceleration, recovery, "
                                       "technical_descent, long_tt_ability, resistance, riders!inner(display_name)"),
                        QStringLiteral("rider_id"), riderIds, none, key);
  const QJsonArray rows = co_await std::move(pending);
  for (const QJsonValue& v : rows) {
    const QJsonObject row = rowObject(v);
    const QJsonValue rider = row.value(QStringLiteral("rider_id"));
    // An entrant cannot be told apart without its id, so this fails the read, whereas a team row
    // without ids is passed over in enrolledTeams.
    if (!rider.isString()) throw std::runtime_error("stage field: a rating row without a rider id");
    StageEntrant entrant;
    entrant.riderId = rider.toString();
    // A missing or blank name is shown as a dash, so the rider stays in the field.
    entrant.displayName = readNonBlankString(row.value(QStringLiteral("riders")).toObject().value(QStringLiteral("display_name")))
                              .value_or(QStringLiteral("\u2014"));
    entrant.attributes = RiderAttributes::fromMap(row);
    out.append(entrant);
  }
  co_return out;
}

}  // namespace qor
