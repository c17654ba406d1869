/*
 * Reads and changes riders, teams, roles, bans and credits for the admin pages. Reads go through
 * table() and have their shape checked before use; changes to data go through call(), which runs a
 * named server procedure. Many methods log a failure under their own name and pass it on, so the
 * caller still has to handle it. Which team a rider belongs to now is decided with LeagueCache's
 * map, not by the team rows alone. Team role, ownership and roster removal changes drop the cached
 * own team, but only after the server call has succeeded.
 */
#include "app/features/admin/services/admin_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_data_service.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/roles/team_roles.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/record_format_error.h"
#include "lib/backend/rest_filter.h"
#include "lib/backend/rest_table.h"
#include "lib/backend/rest_value.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace qor {

using backend::Order;
using backend::RestFilter;

namespace {

constexpr char16_t kArea[] = u"AdminService";
// searchTeams() takes a page shorter than this as the last one, so the server must be willing to
// return this many rows at once; a lower cap there would end the list early.
constexpr qint64 kTeamPage = 1000;
// Applied twice: to each read and again to the merged list.
constexpr int kUserSearchLimit = 20;

// The inner join on riders_private lets a filter on the e-mail narrow the riders themselves, and
// leaves out riders without a private row. The left join keeps riders who have no team.
const QString kUserSearchColumns = QStringLiteral(
    "id, display_name, avatar_url, rider_type, zrs, is_free_agent, banned_at, created_at, zwift_id, "
    "riders_private!inner(email), team_riders!left(team_id, role, status, teams!inner(name, tag))");
// Naming the foreign key makes the embedded rider the team's owner; the result still arrives under
// the key "riders", where AdminTeamRow::fromMap() looks for it.
const QString kTeamSearchColumns = QStringLiteral(
    "id, name, tag, total_points, is_recruiting, commitment, created_at, owner_id, league_status, "
    "divisions!left(id, name, tier), riders!teams_owner_id_fkey(display_name)");
// The private columns arrive as a nested object, which getUserProfile() flattens.
const QString kProfileColumns = QStringLiteral(
    "id, zwift_id, display_name, zrs, market_value, rider_type, is_free_agent, created_at, updated_at, avatar_url, "
    "location, language, bio, qor_score, onboarding_completed, specialty, verified_at, verified_by, is_verified, "
    "banned_at, birth_year, riders_private!inner(email, stripe_customer_id)");

void logFailure(const QString& operation, const std::exception& e) {
  log(kArea, operation + QStringLiteral(" failed: ") + errorText(e));
}

// Runs `work`, logging a failure under `operation` before passing it on.
template <class T>
QCoro::Task<T> logged(QString operation, QCoro::Task<T> work) {
  // The wait has to happen inside the try block, or a failure of the work would pass by unlogged.
  // The bare throw passes on the same exception, so callers can still tell its type.
  try {
    co_return co_await std::move(work);
  } catch (const std::exception& e) {
    logFailure(operation, e);
    throw;
  }
}

// The same as logged(), for work without a result.
QCoro::Task<> loggedVoid(QString operation, QCoro::Task<> work) {
  try {
    co_await std::move(work);
  } catch (const std::exception& e) {
    logFailure(operation, e);
    throw;
  }
}

backend::RestTable table(const QString& name) {
  return SupabaseService::client().from(name);
}

// Name and arguments are taken by value, so they live in the coroutine for as long as the call
// runs.
QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// Strict on purpose of the type check: one element that is not an object fails the whole read
// instead of being dropped. An empty array is fine and gives an empty list.
QList<QJsonObject> rowCopies(const QJsonValue& data) {
  if (!data.isArray()) throw RecordFormatError(QStringLiteral("expected a list of rows"));
  QList<QJsonObject> out;
  for (const QJsonValue& v : data.toArray()) {
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("expected a row object"));
    out.append(v.toObject());
  }
  return out;
}

// Numbers and null count as missing, while an empty string is kept as a present value.
std::optional<QString> textOf(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  return std::nullopt;
}

// A missing or unreadable number becomes 0, so use this only where 0 is an acceptable answer;
// creditBalance() checks the type first for that reason.
qint64 truncated(const QJsonValue& v) {
  return jsonInteger<qint64>(v, OutOfRange::saturate).value_or(0);
}

// Only builds the error; the caller throws it. It carries the reason as given, before trimming.
Error missingReason(const QString& given) {
  return Error(QStringLiteral("Invalid argument(s)"), QStringLiteral("a reason is required"),
               QStringLiteral("reason"), QJsonValue(given));
}

// Sends an explicit null. An undefined value would not do, since inserting one into a QJsonObject
// leaves the key out.
QJsonValue orNull(const std::optional<QString>& v) {
  return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// A reading of the current teams that forgives a failure (the user search).
QCoro::Task<RiderTeamMap> currentTeamsOrEmpty() {
  try {
    co_return co_await LeagueCache::instance().currentTeams();
  } catch (const std::exception&) {
    // With an empty map the search still lists its users, only without team names.
    co_return RiderTeamMap{};
  }
}

// This and the two wrappers below turn cache reads into tasks that can be held in a variable. A
// QCoro task starts running when it is called, so getTeamRoster() can begin several reads before
// it waits for the first.
QCoro::Task<RiderTeamMap> currentTeamsTask() {
  co_return co_await LeagueCache::instance().currentTeams();
}

QCoro::Task<std::optional<QString>> rosterSeasonTask() {
  co_return co_await LeagueCache::instance().rosterSeasonId();
}

QCoro::Task<std::optional<LeagueSeason>> leagueSeasonTask() {
  co_return co_await LeagueCache::instance().leagueSeason();
}

// Two ordered reads as one: each rider once, by display name, at most the search limit.
QList<QJsonObject> mergedByName(const QList<QJsonObject>& a, const QList<QJsonObject>& b) {
  QList<QJsonObject> all = a;
  QSet<QString> seen;
  // Only the second list is checked against the first: ids 1, 2 and 2, 3 merge to 1, 2, 3. Repeats
  // inside one list are not looked for.
  for (const QJsonObject& row : a) seen.insert(row.value(u"id").toString());
  for (const QJsonObject& row : b)
    if (!seen.contains(row.value(u"id").toString())) all.append(row);
  // Sorted again because appending broke the order of the two reads. The stable sort leaves equal
  // names as they were, with matches by name before those found only by e-mail.
  std::stable_sort(all.begin(), all.end(), [](const QJsonObject& x, const QJsonObject& y) {
    const QJsonValue nx = x.value(u"display_name");
    const QJsonValue ny = y.value(u"display_name");
    if (nx.isString() != ny.isString()) return nx.isString();  // missing names last
    return nx.toString().compare(ny.toString(), Qt::CaseInsensitive) < 0;
  });
  // Two reads of up to 20 rows can give 40. The cut must follow the sort: with 20 name matches,
  // cutting first would drop every e-mail match, whatever its name.
  if (all.size() > kUserSearchLimit) all.resize(kUserSearchLimit);
  return all;
}

// Rejects only lists and objects; a missing key or a null passes.
void expectPlainValue(const QJsonObject& row, QStringView key) {
  const QJsonValue v = row.value(key);
  if (v.isArray() || v.isObject())
    throw RecordFormatError(QStringLiteral("unexpected value in \"") + key.toString() + QLatin1Char('"'));
}

}  // namespace

// Lenient, unlike rowCopies(): a column that is missing or of another type leaves an empty or
// default field and does not fail the list.
AdminTeamRow AdminTeamRow::fromMap(const QJsonObject& row) {
  AdminTeamRow out;
  out.id = row.value(u"id").toString();
  out.name = row.value(u"name").toString();
  out.tag = textOf(row.value(u"tag"));
  out.totalPoints = truncated(row.value(u"total_points"));
  // Comes from a left join, so a team without a division has no object here and keeps both
  // division fields unset.
  const QJsonValue division = row.value(u"divisions");
  if (division.isObject()) {
    out.divisionName = textOf(division.toObject().value(u"name"));
    out.tier = jsonInteger<int>(division.toObject().value(u"tier"), OutOfRange::saturate);
  }
  const QJsonValue owner = row.value(u"riders");
  if (owner.isObject()) out.ownerName = textOf(owner.toObject().value(u"display_name"));
  // If the column holds no text, the default value declared in the struct stays.
  if (const auto status = textOf(row.value(u"league_status"))) out.leagueStatus = *status;
  return out;
}

// Created on first use and shared by all callers from then on.
AdminService& AdminService::instance() {
  static AdminService service;
  return service;
}

// The typed text is escaped before the outer wildcards are added; in the other order those would
// be escaped as well. "  abc " gives "%abc%".
QString adminUserSearchPattern(const QString& query) {
  return QStringLiteral("%") + backend::escapeLikePattern(query.trimmed()) + QStringLiteral("%");
}

AdminUserRow adminUserRowFromMap(const QJsonObject& row, const RiderTeamMap& currentTeams) {
  // Checked before anything is read: a nested value in one of these columns means the row has
  // another format, and failing is better than showing a half-blank user.
  for (QStringView key : {u"id", u"display_name", u"avatar_url", u"rider_type", u"zrs", u"is_free_agent",
                          u"banned_at", u"created_at", u"zwift_id"})
    expectPlainValue(row, key);
  AdminUserRow out;
  out.riderId = row.value(u"id").toString();
  out.displayName = row.value(u"display_name").toString();
  const QJsonValue priv = row.value(u"riders_private");
  if (priv.isObject()) out.email = textOf(priv.toObject().value(u"email"));
  out.avatarUrl = textOf(row.value(u"avatar_url"));
  // Any non-null value counts as banned; the time itself is not compared with the clock.
  out.banned = row.contains(u"banned_at") && !row.value(u"banned_at").isNull();
  // Refused rather than clamped when out of range, since a clamped number would be a different,
  // wrong id. Point totals, by contrast, are clamped.
  out.zwiftId = jsonInteger<qint64>(row.value(u"zwift_id"), OutOfRange::refuse);
  // The name needs both a current team in the map and a matching entry among the rider's own team
  // rows; if either is missing, teamName stays unset.
  const auto team = currentTeams.constFind(out.riderId);
  if (team != currentTeams.constEnd()) {
    if (const auto entry = LeagueDataService::currentTeamEntry(row.value(u"team_riders"), *team)) {
      const QJsonValue teams = entry->value(u"teams");
      if (teams.isObject()) out.teamName = textOf(teams.toObject().value(u"name"));
    }
  }
  return out;
}

QCoro::Task<QList<AdminUserRow>> AdminService::searchUsers(QString query) {
  try {
    // A function rather than a shared query, so each read starts from a fresh one and no filter of
    // the first carries over to the second.
    auto base = [] {
      return table(QStringLiteral("riders"))
          .select(kUserSearchColumns)
          .order(QStringLiteral("display_name"), Order::Asc)
          .limit(kUserSearchLimit);
    };
    // Begun before the rider reads and awaited after them, so that the two can overlap. A failure
    // in here only costs the team names.
    auto teams = currentTeamsOrEmpty();
    QList<QJsonObject> rows;
    if (query.trimmed().isEmpty()) {
      // A blank query lists the first twenty riders by name.
      rows = rowCopies((co_await base().execute()).data);
    } else {
      // The name and the private e-mail are matched in two reads (the
      // e-mail through the embedded row) and merged, by name, as one list.
      const QString pattern = adminUserSearchPattern(query);
      // Both reads are set up before either is awaited, which lets them overlap.
      auto byName = base().ilike(QStringLiteral("display_name"), pattern).execute();
      auto byEmail = base().ilike(QStringLiteral("riders_private.email"), pattern).execute();
      const backend::RestResult names = co_await std::move(byName);
      const backend::RestResult emails = co_await std::move(byEmail);
      rows = mergedByName(rowCopies(names.data), rowCopies(emails.data));
    }
    const RiderTeamMap current = co_await std::move(teams);
    QList<AdminUserRow> out;
    for (const QJsonObject& row : rows) out.append(adminUserRowFromMap(row, current));
    co_return out;
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("searchUsers"), e);
    throw;
  }
}

QCoro::Task<QList<AdminTeamRow>> AdminService::searchTeams() {
  try {
    QList<AdminTeamRow> out;
    // Both range bounds are inclusive, hence the - 1: the pages are 0 to 999, 1000 to 1999 and so
    // on.
    for (qint64 from = 0;; from += kTeamPage) {
      const auto result = co_await table(QStringLiteral("teams"))
                              .select(kTeamSearchColumns)
                              .order(QStringLiteral("name"), Order::Asc)
                              .range(from, from + kTeamPage - 1)
                              .execute();
      const QList<QJsonObject> rows = rowCopies(result.data);
      for (const QJsonObject& row : rows) out.append(AdminTeamRow::fromMap(row));
      // A short page ends the loop. With exactly 2000 teams the third read returns no rows and
      // ends it.
      if (rows.size() < kTeamPage) break;
    }
    co_return out;
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("searchTeams"), e);
    throw;
  }
}

QCoro::Task<QJsonObject> AdminService::getTeamDetail(QString teamId) {
  try {
    // single() demands exactly one row, so an unknown id ends in an error and not in an empty
    // object.
    const auto result = co_await table(QStringLiteral("teams"))
                            .select(QStringLiteral("*, divisions!left(id, name, tier), "
                                                   "riders!teams_owner_id_fkey(id, display_name)"))
                            .eq(QStringLiteral("id"), teamId)
                            .single();
    if (!result.data.isObject()) throw RecordFormatError(QStringLiteral("expected the team row"));
    co_return result.data.toObject();
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("getTeamDetail"), e);
    throw;
  }
}

QCoro::Task<QList<QJsonObject>> AdminService::getTeamRoles(QString teamId) {
  // Both filters are needed: scope_id alone does not say what kind of scope the id belongs to.
  const auto result = co_await table(QStringLiteral("rider_roles"))
                          .select(QStringLiteral("rider_id, role, scope_type, scope_id"))
                          .eq(QStringLiteral("scope_type"), QStringLiteral("team"))
                          .eq(QStringLiteral("scope_id"), teamId)
                          .execute();
  co_return rowCopies(result.data);
}

// The query yields every active row of the team, whatever its season; currentRosterRuleRows() then
// narrows these to the roster that counts now. Four reads are started together and awaited one
// after the other, and a failure in any of them fails the whole call.
QCoro::Task<QList<QJsonObject>> AdminService::getTeamRoster(QString teamId) {
  try {
    auto rows = table(QStringLiteral("team_riders"))
                    .select(QStringLiteral("id, rider_id, role, status, joined_at, season_id, "
                                           "riders!inner(display_name, avatar_url, zrs)"))
                    .eq(QStringLiteral("team_id"), teamId)
                    .eq(QStringLiteral("status"), QStringLiteral("active"))
                    .order(QStringLiteral("joined_at"), Order::Asc)
                    .execute();
    auto teams = currentTeamsTask();
    auto rosterSeason = rosterSeasonTask();
    auto season = leagueSeasonTask();
    const backend::RestResult result = co_await std::move(rows);
    const RiderTeamMap current = co_await std::move(teams);
    const std::optional<QString> rosterSeasonId = co_await std::move(rosterSeason);
    const std::optional<LeagueSeason> league = co_await std::move(season);
    // Stays empty when there is no league season; the ranking then simply has no rows of its
    // second rank.
    std::optional<QString> leagueId;
    if (league) leagueId = league->id;
    co_return currentRosterRuleRows(result.data, teamId, current, leagueId, rosterSeasonId);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("getTeamRoster"), e);
    throw;
  }
}

// Works in three steps: rank the rows by season, let LeagueDataService pick the ones that count,
// then return those in the order they came in. The ranking thus affects only the picking, and the
// caller keeps its order by joining date.
QList<QJsonObject> currentRosterRuleRows(const QJsonValue& rows, const QString& teamId,
                                         const RiderTeamMap& currentTeams,
                                         const std::optional<QString>& leagueSeasonId,
                                         const std::optional<QString>& rosterSeasonId) {
  QList<QJsonObject> copies;
  // Tolerant input: a value that is not an array gives no rows, and elements that are not objects
  // are skipped.
  for (const QJsonValue& v : rows.toArray())
    if (v.isObject()) copies.append(v.toObject());
  // Lower comes first: 0 for the roster season, 1 for the league season, 2 for any other or no
  // season. If both seasons are the same, the row ranks 0.
  auto rank = [&](const QJsonObject& row) {
    const auto season = textOf(row.value(u"season_id"));
    if (season && rosterSeasonId && *season == *rosterSeasonId) return 0;
    if (season && leagueSeasonId && *season == *leagueSeasonId) return 1;
    return 2;
  };
  QList<QJsonObject> ranked = copies;
  // Stable, so rows of equal rank keep their order. Rows of an old season, the league season and
  // the roster season, in that order, are passed on in reverse.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](const QJsonObject& a, const QJsonObject& b) { return rank(a) < rank(b); });
  QJsonArray sorted;
  for (const QJsonObject& row : ranked) sorted.append(row);
  QSet<QString> kept;
  // Ids are compared as text through QVariant, so numeric and string ids both work.
  for (const QJsonObject& row : LeagueDataService::currentRosterRows(sorted, teamId, currentTeams))
    kept.insert(row.value(u"id").toVariant().toString());
  QList<QJsonObject> out;
  // The test for the key matters: a row without an id would otherwise turn into "" and could match
  // another empty id.
  for (const QJsonObject& row : copies)
    if (row.contains(u"id") && kept.contains(row.value(u"id").toVariant().toString())) out.append(row);
  return out;
}

// Merges three sources into one flat object: the rider row, its embedded private row and the
// answer of the private status procedure.
QCoro::Task<QJsonObject> AdminService::getUserProfile(QString riderId) {
  try {
    auto row = table(QStringLiteral("riders")).select(kProfileColumns).eq(QStringLiteral("id"), riderId).single();
    QJsonObject args{{QStringLiteral("p_rider"), riderId}};
    auto status = call(QStringLiteral("fn_rider_private_status"), args);
    const backend::RestResult result = co_await std::move(row);
    const QJsonValue privateStatus = co_await std::move(status);
    if (!result.data.isObject()) throw RecordFormatError(QStringLiteral("expected the rider row"));
    QJsonObject out = result.data.toObject();
    // take() also removes the nested object, so the private fields appear only once, at the top
    // level.
    const QJsonValue priv = out.take(QStringLiteral("riders_private"));
    if (priv.isObject()) {
      const QJsonObject p = priv.toObject();
      out.insert(QStringLiteral("email"), p.value(u"email"));
      out.insert(QStringLiteral("stripe_customer_id"), p.value(u"stripe_customer_id"));
    }
    const QJsonObject extra = riderPrivateStatusRow(privateStatus);
    // Inserted last, so a status field replaces a profile field of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it) out.insert(it.key(), it.value());
    co_return out;
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("getUserProfile"), e);
    throw;
  }
}

QCoro::Task<QList<QJsonObject>> AdminService::getUserRoles(QString riderId) {
  try {
    const auto result = co_await table(QStringLiteral("rider_roles"))
                            .select(QStringLiteral("id, role, scope_type, scope_id, granted_at"))
                            .eq(QStringLiteral("rider_id"), riderId)
                            .order(QStringLiteral("granted_at"), Order::Desc)
                            .execute();
    co_return rowCopies(result.data);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("getUserRoles"), e);
    throw;
  }
}

// Gives none in three cases: the rider has no current team in the cache's map, no active row fits
// that team, or the fitting row has no text id.
QCoro::Task<std::optional<RosterTeam>> AdminService::rosterTeamOf(QString riderId) {
  auto rows = table(QStringLiteral("team_riders"))
                  .select(QStringLiteral("team_id, status, teams(name)"))
                  .eq(QStringLiteral("rider_id"), riderId)
                  .eq(QStringLiteral("status"), QStringLiteral("active"))
                  .execute();
  auto teams = currentTeamsTask();
  const backend::RestResult result = co_await std::move(rows);
  const RiderTeamMap current = co_await std::move(teams);
  const auto team = current.constFind(riderId);
  if (team == current.constEnd()) co_return std::nullopt;
  const auto entry = LeagueDataService::currentTeamEntry(result.data, *team);
  if (!entry) co_return std::nullopt;
  const auto id = textOf(entry->value(u"team_id"));
  if (!id) co_return std::nullopt;
  // Shown when the row carries no team name; a missing name does not hide the team.
  QString name = QStringLiteral("team");
  const QJsonValue embedded = entry->value(u"teams");
  if (embedded.isObject())
    if (const auto n = textOf(embedded.toObject().value(u"name"))) name = *n;
  co_return RosterTeam{*id, name};
}

// Finds results that carry this Zwift ID but are not yet tied to a rider; the null filter on
// rider_id is what leaves out those already linked. The id is sent as a double, which holds whole
// numbers exactly up to 2^53.
QCoro::Task<QList<UnclaimedResult>> AdminService::unclaimedResults(qint64 zwiftId) {
  const auto result = co_await table(QStringLiteral("stage_results"))
                          .select(QStringLiteral("rider_name, stages(stage_number, name)"))
                          .eq(QStringLiteral("zwift_id"), double(zwiftId))
                          .is(QStringLiteral("rider_id"), backend::IsValue::Null)
                          .order(QStringLiteral("stage_id"), Order::Desc)
                          .execute();
  QList<UnclaimedResult> out;
  for (const QJsonObject& row : rowCopies(result.data)) {
    UnclaimedResult r;
    r.riderName = textOf(row.value(u"rider_name")).value_or(QStringLiteral("?"));
    const QJsonValue stage = row.value(u"stages");
    if (stage.isObject()) {
      const QJsonObject s = stage.toObject();
      // Going through QVariant accepts a number as well as text: stage 3 named "Hill" gives "Stage
      // 3 · Hill".
      r.stageLabel = QStringLiteral("Stage ") + s.value(u"stage_number").toVariant().toString() +
                     QStringLiteral(" · ") + s.value(u"name").toVariant().toString();
    } else {
      r.stageLabel = QStringLiteral("Stage");
    }
    out.append(r);
  }
  co_return out;
}

QCoro::Task<qint64> AdminService::creditBalance(QString accountKind, QString accountId) {
  try {
    QJsonObject args{{QStringLiteral("p_account_kind"), accountKind}, {QStringLiteral("p_account_id"), accountId}};
    const QJsonValue answer = co_await call(QStringLiteral("credit_balance"), args);
    // Checked before the conversion, because truncated() would turn an unreadable answer into 0,
    // which looks like a real empty account.
    if (!answer.isDouble()) throw RecordFormatError(QStringLiteral("the balance is not a number"));
    co_return truncated(answer);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("creditBalance"), e);
    throw;
  }
}

QCoro::Task<QList<QJsonObject>> AdminService::ledgerHistory(QString accountId, QString accountKind) {
  try {
    const auto result = co_await table(QStringLiteral("credit_ledger"))
                            .select()
                            .eq(QStringLiteral("account_kind"), accountKind)
                            .eq(QStringLiteral("account_id"), accountId)
                            .order(QStringLiteral("ts"), Order::Desc)
                            .limit(20)
                            .execute();
    co_return rowCopies(result.data);
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("ledgerHistory"), e);
    throw;
  }
}

// A reason is required for granting and for removing alike. As this is a coroutine, a missing one
// surfaces when the task is awaited, not at the call itself.
QCoro::Task<QJsonObject> AdminService::setRole(bool on, QString reason, QString riderId, QString role,
                                               QString scopeType, std::optional<QString> scopeId) {
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) throw missingReason(reason);
  // Granting captain or vice captain for a given team goes through a procedure of its own.
  // Removing such a role, or granting it without a scope id, takes the general path below. The
  // branch stands outside the try block, so a failure there is logged once, by setCaptaincy().
  if (scopeType == u"team" && on && scopeId) {
    const auto normal = normalizeTeamRole(role);
    if (normal && (*normal == u"captain" || *normal == u"vice_captain"))
      co_return co_await setCaptaincy(trimmed, riderId, *normal, *scopeId);
  }
  try {
    QJsonObject args{{QStringLiteral("p_rider"), riderId},
                     {QStringLiteral("p_role"), role},
                     {QStringLiteral("p_scope_type"), scopeType},
                     {QStringLiteral("p_scope_id"), orNull(scopeId)},
                     {QStringLiteral("p_on"), on},
                     {QStringLiteral("p_reason"), trimmed}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_admin_set_role"), args);
    // Reached only after the call succeeded; other scopes leave the cached team alone.
    if (scopeType == u"team") LeagueCache::instance().invalidateMyTeam();
    co_return answer.isObject() ? answer.toObject() : QJsonObject{};
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("setRole"), e);
    throw;
  }
}

// Does not test the reason itself; setRole() hands it over trimmed and not empty.
QCoro::Task<QJsonObject> AdminService::setCaptaincy(QString reason, QString riderId, QString role, QString teamId) {
  try {
    QJsonObject args{{QStringLiteral("p_team"), teamId},
                     {QStringLiteral("p_rider"), riderId},
                     {QStringLiteral("p_role"), role},
                     {QStringLiteral("p_reason"), reason}};
    const QJsonValue answer = co_await call(QStringLiteral("fn_team_set_captaincy"), args);
    LeagueCache::instance().invalidateMyTeam();
    // From here the answer is filled up so that callers can read the same fields whatever the
    // server sent. Rider and role are added only if absent, while scope and "on" are overwritten,
    // since this path only grants team roles.
    QJsonObject out = answer.isObject() ? answer.toObject() : QJsonObject{};
    if (!out.contains(u"rider_id")) out.insert(QStringLiteral("rider_id"), riderId);
    if (!out.contains(u"role")) out.insert(QStringLiteral("role"), role);
    // Only a real true counts; a missing or differently typed value becomes false.
    const bool changed = out.value(u"changed") == QJsonValue(true);
    out.insert(QStringLiteral("scope_type"), QStringLiteral("team"));
    out.insert(QStringLiteral("scope_id"), teamId);
    out.insert(QStringLiteral("on"), true);
    out.insert(QStringLiteral("changed"), changed);
    co_return out;
  } catch (const std::exception& e) {
    logFailure(QStringLiteral("setCaptaincy"), e);
    throw;
  }
}

QCoro::Task<std::optional<QJsonObject>> AdminService::setBanned(bool banned, std::optional<QString> reason,
                                                                bool releaseRoster, QString riderId) {
  QJsonObject args{{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_banned"), banned}};
  if (banned) {
    args.insert(QStringLiteral("p_reason"), reason.value_or(QStringLiteral("Banned by admin")));
    args.insert(QStringLiteral("p_release_roster"), releaseRoster);
  } else {
    // Lifting a ban ignores the caller's reason and roster choice: null and false are sent
    // whatever was passed.
    args.insert(QStringLiteral("p_reason"), QJsonValue(QJsonValue::Null));
    args.insert(QStringLiteral("p_release_roster"), false);
  }
  auto work = logged(QStringLiteral("setBanned"), call(QStringLiteral("fn_admin_set_ban"), args));
  const QJsonValue answer = co_await std::move(work);
  // An answer that is not an object gives none, which banResultMessage() accepts.
  if (answer.isObject()) co_return answer.toObject();
  co_return std::nullopt;
}

QCoro::Task<> AdminService::sendPasswordReset(QString email) {
  auto work = loggedVoid(QStringLiteral("sendPasswordReset"),
                         SupabaseService::client().auth().resetPasswordForEmail(email));
  co_await std::move(work);
}

QCoro::Task<> AdminService::grantCredits(qint64 amount, QString accountId, QString accountKind) {
  // The checks run before any request is made. Amounts from 1 up to and including kMaxGrant pass.
  if (amount < 1) throw Error(QStringLiteral("Exception"), QStringLiteral("Amount must be positive"));
  if (amount > kMaxGrant)
    throw Error(QStringLiteral("Exception"),
                QStringLiteral("Amount exceeds max grant (") + formatCredits(double(kMaxGrant)) + QLatin1Char(')'));
  if (accountId.isEmpty()) throw Error(QStringLiteral("Exception"), QStringLiteral("Account ID required"));
  // A grant is a transfer out of the system account, not a direct change of a balance.
  QJsonObject args{{QStringLiteral("p_from_kind"), QStringLiteral("system")},
                   {QStringLiteral("p_from_id"), kSystemAccountId},
                   {QStringLiteral("p_to_kind"), accountKind},
                   {QStringLiteral("p_to_id"), accountId},
                   {QStringLiteral("p_amount"), double(amount)},
                   {QStringLiteral("p_reason"), QStringLiteral("founder_grant")}};
  auto work = logged(QStringLiteral("grantCredits"), call(QStringLiteral("safe_credit_transfer"), args));
  co_await std::move(work);
}

QCoro::Task<> AdminService::transferOwnership(QString teamId, QString newOwnerId, QString reason) {
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) throw missingReason(reason);
  QJsonObject args{{QStringLiteral("p_team"), teamId},
                   {QStringLiteral("p_new_owner"), newOwnerId},
                   {QStringLiteral("p_reason"), trimmed}};
  auto work = logged(QStringLiteral("transferOwnership"), call(QStringLiteral("fn_admin_transfer_ownership"), args));
  co_await std::move(work);
  // Not reached when the call throws, so a refused transfer leaves the cache as it was.
  LeagueCache::instance().invalidateMyTeam();
}

QCoro::Task<> AdminService::removeRiderFromTeam(QString teamRiderId) {
  QJsonObject args{{QStringLiteral("p_team_rider"), teamRiderId}};
  auto work = logged(QStringLiteral("removeRiderFromTeam"), call(QStringLiteral("fn_admin_remove_rider_from_team"), args));
  co_await std::move(work);
  LeagueCache::instance().invalidateMyTeam();
}

QCoro::Task<LinkedPastResults> AdminService::linkPastResults(QString riderId, qint64 zwiftId) {
  QJsonObject args{{QStringLiteral("p_rider"), riderId}, {QStringLiteral("p_zwift_id"), double(zwiftId)}};
  const QJsonValue answer = co_await call(QStringLiteral("fn_admin_link_past_results"), args);
  const QJsonObject o = answer.isObject() ? answer.toObject() : QJsonObject{};
  // The values are given by position, so their order must match the members of LinkedPastResults.
  // A missing count, or an answer that is not an object, reads as 0.
  co_return LinkedPastResults{truncated(o.value(u"kept")), truncated(o.value(u"linked"))};
}

QCoro::Task<> AdminService::setRiderZwiftId(QString riderId, std::optional<qint64> zwiftId) {
  // No id is sent as an explicit null; the parameter is never left out.
  QJsonObject args{{QStringLiteral("p_rider"), riderId},
                   {QStringLiteral("p_zwift_id"), zwiftId ? QJsonValue(double(*zwiftId)) : QJsonValue(QJsonValue::Null)}};
  co_await call(QStringLiteral("fn_admin_set_rider_zwift_id"), args);
}

// Adds a part only for what the answer reports. Two closed offers and one released contract give
// "User banned · 2 open offers closed · released from the roster"; without an answer the text is
// just "User banned".
QString banResultMessage(bool banned, const std::optional<QJsonObject>& answer) {
  if (!banned) return QStringLiteral("User unbanned");
  QStringList parts{QStringLiteral("User banned")};
  const QJsonObject a = answer.value_or(QJsonObject{});
  const qint64 offers = truncated(a.value(u"offers_closed"));
  if (offers > 0)
    parts.append(QString::number(offers) + QStringLiteral(" open offer") +
                 (offers == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" closed"));
  // Contracts and staff rows are added together, so either kind alone is enough for the one
  // phrase.
  if (truncated(a.value(u"contracts_released")) + truncated(a.value(u"staff_rows_released")) > 0)
    parts.append(QStringLiteral("released from the roster"));
  const auto owns = textOf(a.value(u"owns_team"));
  if (owns && !owns->isEmpty())
    parts.append(QStringLiteral("still owns ") + *owns + QStringLiteral(": transfer or dissolve it"));
  return parts.join(QStringLiteral(" · "));
}

// Serves callers that hold a stored exception; the overload below takes one caught by reference.
QString adminRpcErrorMessage(const std::exception_ptr& error) {
  return friendlyErrorText(error);
}

QString adminRpcErrorMessage(const std::exception& error) {
  return friendlyErrorText(error);
}

}  // namespace qor
