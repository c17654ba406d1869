/*
 * Runs the team, contract and free-agent operations against the backend and supplies the shared
 * service instance. Public methods pass their arguments to a coroutine in the unnamed namespace,
 * which reads a table or calls a procedure and interprets the answer. Procedures that change the
 * user's team go through one helper that drops the cached team data once they answer, and the
 * requirements update drops it as well. Follow-up steps after a founding or a dissolution are kept
 * from failing the operation: a failed requirements update shows as a flag in the result, and a
 * failed context reload goes to the log.
 */
#include "app/core/economy/supabase_economy_service.h"

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/utils/readable_rows.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_calls.h"
#include "lib/backend/rest_table.h"
#include "lib/backend/rest_value.h"
#include "lib/base/instance.h"

namespace qor {

using backend::IsValue;
using backend::Nulls;
using backend::Order;
using economy::logged;
using economy::rpc;

// This and setInstanceForTesting() must name the same pair of template arguments: a different pair
// is a different type, and a replacement set there would not be seen here.
EconomyService& EconomyService::instance() {
  return Instance<EconomyService, SupabaseEconomyService>::get();
}

void EconomyService::setInstanceForTesting(EconomyService* service) {
  Instance<EconomyService, SupabaseEconomyService>::setForTesting(service);
}

namespace {

// Never a rider: the league's placeholder account.
constexpr char16_t kNobody[] = u"00000000-0000-0000-0000-000000000000";

QJsonObject one(const char* key, QJsonValue value) {
  return QJsonObject{{QLatin1StringView(key), std::move(value)}};
}

void dropMyTeam() {
  LeagueCache::instance().invalidateMyTeam();
}

// The team context after a dissolution; runs on by itself and only logs.
QCoro::Task<> reloadTeamContext() {
  // No one awaits this task, so an exception that left it would reach nobody; it is logged here
  // instead.
  try {
    co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
  } catch (const std::exception& e) {
    log(economy::kServiceArea, QStringLiteral("team context reload failed: ") + errorText(e));
  }
}

QCoro::Task<std::optional<Contract>> readActiveContract(QString riderId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("contracts"))
                          .select()
                          .eq(QStringLiteral("rider_id"), riderId)
                          .eq(QStringLiteral("status"), QStringLiteral("active"))
                          .maybeSingle();
  // A rider without an active contract is a normal case and gives none.
  if (!result.data.isObject()) co_return std::nullopt;
  co_return Contract::fromMap(result.data.toObject());
}

// Dissolved teams keep their row and owner, so the filter on "dissolved_at" is what stops a former
// team from being reported as owned.
QCoro::Task<std::optional<QString>> readOwnedTeam(QString userId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id"))
                          .eq(QStringLiteral("owner_id"), userId)
                          .is(QStringLiteral("dissolved_at"), IsValue::Null)
                          .limit(1)
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return std::nullopt;
  const QJsonValue id = rows.first().toObject().value(u"id");
  // An id that is not text reads as no owned team instead of raising a format error.
  if (!id.isString()) co_return std::nullopt;
  co_return id.toString();
}

QCoro::Task<std::optional<PublicContractTerms>> readPublicTerms(QJsonObject args) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_rider_contract_terms"), std::move(args));
  // The answer goes on unchecked: fromResponse() decides which shapes count as terms.
  co_return PublicContractTerms::fromResponse(answer);
}

// A procedure whose effect changes the user's team: the cached team data is
// dropped as soon as it answered, before its answer is looked at.
QCoro::Task<QJsonValue> teamChangingCall(QString procedure, QJsonObject args) {
  // If the call throws, the next line is not reached and the cached team stays. If it answers, the
  // cache is dropped even when the caller then rejects the answer's shape.
  const QJsonValue answer = co_await rpc(std::move(procedure), std::move(args));
  dropMyTeam();
  co_return answer;
}

// For procedures whose answer carries nothing the caller needs; errors still pass through.
QCoro::Task<> callDroppingTeam(QString procedure, QJsonObject args) {
  co_await teamChangingCall(std::move(procedure), std::move(args));
}

// Lists free agents who are not banned, leaving out the placeholder account. An empty query adds
// no name filter, so it lists the top riders by zrs up to the limit.
QCoro::Task<QList<RiderStub>> readFreeAgents(QString query, int limit) {
  auto read = SupabaseService::client()
                  .from(QStringLiteral("riders"))
                  .select(QStringLiteral("id,display_name,zrs,location,is_free_agent,zwift_id"))
                  .eq(QStringLiteral("is_free_agent"), true)
                  .is(QStringLiteral("banned_at"), IsValue::Null)
                  .neq(QStringLiteral("id"), QString::fromUtf16(kNobody));
  // A prefix match of the query's own characters, as they are.
  if (!query.isEmpty()) read = read.ilike(QStringLiteral("display_name"), query + u'%');
  // In a descending order PostgreSQL puts nulls first; without Nulls::Last riders lacking a zrs
  // would push rated ones past the limit.
  const auto result = co_await read.order(QStringLiteral("zrs"), Order::Desc, Nulls::Last).limit(limit).execute();
  QList<RiderStub> stubs;
  for (const QJsonValue& row : result.rows()) stubs.append(RiderStub::fromMap(row.toObject()));
  co_return stubs;
}

// The division key goes out even when no division was chosen, with JSON null as its value, so the
// procedure gets the same set of named arguments each time.
QJsonObject foundingArgs(const QString& name, const QString& tag, const QString& commitment,
                         const std::optional<QString>& divisionId, const QStringList& founderIds) {
  return QJsonObject{
      {QStringLiteral("p_name"), name},
      {QStringLiteral("p_tag"), tag},
      {QStringLiteral("p_commitment"), commitment},
      {QStringLiteral("p_division"), divisionId ? QJsonValue(*divisionId) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("p_founders"), QJsonArray::fromStringList(founderIds)}};
}

QCoro::Task<> saveRequirements(QString teamId, QJsonArray requirements) {
  // Asks for the row back: an update that reached no row is a failure.
  const auto updated = co_await SupabaseService::client()
                           .from(QStringLiteral("teams"))
                           .update(one("requirements", requirements))
                           .eq(QStringLiteral("id"), teamId)
                           .select(QStringLiteral("id"))
                           .execute();
  // Comes before the check so that the cache is dropped on both outcomes of an answered update.
  dropMyTeam();
  if (updated.rows().isEmpty())
    throw Error(QStringLiteral("StateError"), QStringLiteral("The team's requirements were not saved."));
}

// Founding takes two separate backend steps, and the second cannot undo the first. The procedure
// creates the team and answers with its id; the requirements are then written to that row by an
// ordinary update.
QCoro::Task<FoundedTeam> foundTeam(QJsonObject args, QJsonArray requirements) {
  const QJsonValue answer = co_await teamChangingCall(QStringLiteral("create_team_with_founders"), std::move(args));
  if (!answer.isString()) throw RecordFormatError(QStringLiteral("create_team_with_founders: expected the team id"));
  FoundedTeam founded{answer.toString(), true};
  // With nothing to store, requirementsSaved stays true and no update is sent.
  if (requirements.isEmpty()) co_return founded;
  // The team exists now: a failed update must not read as a failed founding.
  try {
    // The inner logged() records the failure under its own name before the catch below swallows
    // it, as the outer operation then counts as a success. If the team is "t1" and the update
    // fails, the caller gets "t1" with requirementsSaved false.
    co_await logged(QStringLiteral("createTeamWithFounders requirements"),
                    saveRequirements(founded.teamId, std::move(requirements)));
  } catch (...) {
    founded.requirementsSaved = false;
  }
  co_return founded;
}

// None means that nothing blocks the user from creating a team; a text is the reason that does.
QCoro::Task<std::optional<QString>> readBlockReason() {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_my_create_team_block_reason"), QJsonObject());
  if (answer.isNull() || answer.isUndefined()) co_return std::nullopt;
  if (!answer.isString()) throw RecordFormatError(QStringLiteral("fn_my_create_team_block_reason: expected a text"));
  co_return answer.toString();
}

QCoro::Task<QJsonObject> dissolve(QJsonObject args) {
  const QJsonValue answer = co_await teamChangingCall(QStringLiteral("dissolve_club"), std::move(args));
  // Started but not awaited, so the caller gets the answer without waiting for the reload. It has
  // to follow the call above: a reload begun earlier could still read the club as existing.
  reloadTeamContext();
  // The club is gone once the call returned: an answer of another shape is
  // logged and read as an empty one, never reported as a failed dissolve.
  if (!answer.isObject()) {
    log(economy::kServiceArea, QStringLiteral("dissolveClub: expected an object, got another shape"));
    co_return QJsonObject();
  }
  co_return answer.toObject();
}

QJsonObject divisionChangeArgs(const QString& teamId, const QString& divisionId, const QString& reason) {
  return QJsonObject{{QStringLiteral("p_team"), teamId},
                     {QStringLiteral("p_division"), divisionId},
                     {QStringLiteral("p_reason"), reason}};
}

QCoro::Task<DivisionChangeOptions> readDivisionOptions(QJsonObject args) {
  const QJsonValue answer = co_await rpc(QStringLiteral("fn_division_change_options"), std::move(args));
  // An answer that is no object gives default options, not an error.
  if (!answer.isObject()) co_return DivisionChangeOptions();
  co_return DivisionChangeOptions::fromJson(answer.toObject());
}

}  // namespace

QCoro::Task<std::optional<Contract>> SupabaseEconomyService::activeContractForRider(QString riderId) {
  return logged(QStringLiteral("activeContractForRider"), readActiveContract(std::move(riderId)));
}

QCoro::Task<std::optional<QString>> SupabaseEconomyService::ownedTeamId(QString userId) {
  return logged(QStringLiteral("ownedTeamId"), readOwnedTeam(std::move(userId)));
}

QCoro::Task<std::optional<PublicContractTerms>> SupabaseEconomyService::publicContractTerms(QString riderId) {
  // Returned without logged(), so a failure reaches the caller with no log line from here.
  return readPublicTerms(one("p_rider", riderId));
}

QCoro::Task<> SupabaseEconomyService::breakContract(QString contractId) {
  return logged(QStringLiteral("breakContract"),
                callDroppingTeam(QStringLiteral("break_contract"), one("p_contract", contractId)));
}

// Trimming comes first, so "  an " searches for "an%", and a query of blanks counts as empty and
// applies no name filter.
QCoro::Task<QList<RiderStub>> SupabaseEconomyService::searchFreeAgents(QString query, int limit) {
  return logged(QStringLiteral("searchFreeAgents"), readFreeAgents(query.trimmed(), limit));
}

// The founding arguments are built in full before the coroutine starts, so it owns them; the
// requirements travel apart because they are saved in the second step.
QCoro::Task<FoundedTeam> SupabaseEconomyService::createTeamWithFounders(QString name, QString tag, QString commitment,
                                                                    std::optional<QString> divisionId,
                                                                    QStringList founderIds, QJsonArray requirements) {
  return logged(QStringLiteral("createTeamWithFounders"),
                foundTeam(foundingArgs(name, tag, commitment, divisionId, founderIds), std::move(requirements)));
}

QCoro::Task<std::optional<QString>> SupabaseEconomyService::myCreateTeamBlockReason() {
  return readBlockReason();
}

QCoro::Task<QJsonObject> SupabaseEconomyService::dissolveClub(QString clubId) {
  return logged(QStringLiteral("dissolveClub"), dissolve(one("p_club", clubId)));
}

// The procedure's answer is discarded, so completion without an exception is the sign of success.
QCoro::Task<> SupabaseEconomyService::changeTeamDivision(QString teamId, QString divisionId, QString reason) {
  return logged(QStringLiteral("changeTeamDivision"), callDroppingTeam(QStringLiteral("fn_change_team_division"),
                                                                       divisionChangeArgs(teamId, divisionId, reason)));
}

QCoro::Task<DivisionChangeOptions> SupabaseEconomyService::divisionChangeOptions(QString teamId) {
  return logged(QStringLiteral("divisionChangeOptions"), readDivisionOptions(one("p_team", teamId)));
}

}  // namespace qor
