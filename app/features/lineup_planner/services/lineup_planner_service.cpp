/*
 * Reads the planner's data from the Supabase backend and from the economy and finance services.
 * The roster, search and quote calls each send named arguments to a remote procedure and turn the
 * JSON answer into typed entries. An answer of the wrong shape becomes a RecordFormatError, which
 * reaches whoever awaits the task. The class holds no state, so calls may overlap freely.
 */
#include "app/features/lineup_planner/services/lineup_planner_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/economy/economy_service.h"
#include "app/core/economy/club_finance_service.h"
#include "lib/base/instance.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

using RowReader = PlannerEntry (*)(const QJsonObject&);

// Null is read as an empty list, but any other answer that is not an array throws. One row that is
// not an object fails the whole list, so a caller does not get part of a roster. The procedure
// name serves only the error text.
QList<PlannerEntry> readRows(const QJsonValue& answer, RowReader read, const char* procedure) {
  QList<PlannerEntry> out;
  if (answer.isNull()) return out;
  if (!answer.isArray())
    throw RecordFormatError(QLatin1String(procedure) + QStringLiteral(": expected a list"));
  for (const QJsonValue& row : answer.toArray()) {
    if (!row.isObject()) throw RecordFormatError(QLatin1String(procedure) + QStringLiteral(": expected objects"));
    out.append(read(row.toObject()));
  }
  return out;
}

}  // namespace

QCoro::Task<std::optional<qint64>> SupabaseLineupPlannerService::clubBalance(QString teamId) {
  ClubFinanceService::ForTeamOptions options;
  options.ledgerLimit = 0;
  const std::optional<ClubFinance> finance = co_await ClubFinanceService::instance().forTeam(teamId, options);
  // None means the balance is unknown, which must stay apart from a balance of 0.
  if (!finance) co_return std::nullopt;
  co_return finance->balance;
}

QCoro::Task<TeamCapStatus> SupabaseLineupPlannerService::capStatus(QString teamId) {
  co_return co_await economyServiceProvider().teamCapStatus(teamId);
}

QCoro::Task<QList<PlannerEntry>> SupabaseLineupPlannerService::currentRoster(QString teamId) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_planner_current_roster"), args);
  // Both list calls share readRows() and differ in the row reader; this one reads contracted
  // riders, searchSignable() passes the reader for candidates.
  co_return readRows(answer, &PlannerEntry::rosterRow, "fn_planner_current_roster");
}

QCoro::Task<QList<PlannerEntry>> SupabaseLineupPlannerService::searchSignable(QString teamId, QString query,
                                                                             int limit) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_query"), query);
  args.insert(QStringLiteral("p_limit"), limit);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_planner_signable_riders"), args);
  co_return readRows(answer, &PlannerEntry::searchResult, "fn_planner_signable_riders");
}

QCoro::Task<OfferQuote> SupabaseLineupPlannerService::quote(QString teamId, QString riderId, qint64 seasons) {
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  args.insert(QStringLiteral("p_rider"), riderId);
  args.insert(QStringLiteral("p_seasons"), seasons);
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_planner_quote"), args);
  // Unlike the lists, null is refused here as well, since there is no empty quote to fall back on.
  if (!answer.isObject()) throw RecordFormatError(QStringLiteral("fn_planner_quote: expected an object"));
  co_return OfferQuote::fromMap(answer.toObject());
}

LineupPlannerService& lineupPlannerServiceProvider() {
  return Instance<LineupPlannerService, SupabaseLineupPlannerService>::get();
}

// Must name the same pair of template arguments as the provider above, because each pair is a
// separate Instance type.
void setLineupPlannerServiceForTesting(LineupPlannerService* service) {
  Instance<LineupPlannerService, SupabaseLineupPlannerService>::setForTesting(service);
}

}  // namespace qor
