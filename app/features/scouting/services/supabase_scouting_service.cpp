#include "app/features/scouting/services/scouting_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/economy/club_finance_service.h"
#include "app/core/league/league_data_service.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"

#include <QJsonArray>

namespace qor {

namespace {

ScoutingService* testService = nullptr;

QJsonObject objectOrFail(const QJsonValue& value, const char* what) {
  if (!value.isObject()) throw RecordFormatError(QString::fromLatin1(what) + QStringLiteral(" is no object"));
  return value.toObject();
}

}  // namespace

QCoro::Task<QList<ScoutCandidate>> SupabaseScoutingService::scoutCandidates(QString specialty, QString teamId) {
  QJsonObject args{{"p_team_id", teamId}, {"p_specialty", specialty}, {"p_limit", 25}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_scout_candidates"), std::move(args));
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("fn_scout_candidates answered no list"));
  QList<ScoutCandidate> out;
  for (const QJsonValue& row : answer.toArray()) out.push_back(ScoutCandidate::fromRow(objectOrFail(row, "a candidate")));
  co_return out;
}

QCoro::Task<ScoutTeamContext> SupabaseScoutingService::teamContext(QString teamId) {
  // Both reads run together. The finances never fail (a refusal or failure
  // is "no finances"); the team row's failure is raised once both ended.
  auto finances = ClubFinanceService::instance().forTeam(teamId, ClubFinanceService::ForTeamOptions{.ledgerLimit = 0});
  auto team = settle(SupabaseService::client()
                         .from(QStringLiteral("teams"))
                         .select(QStringLiteral("language,commitment,divisions(tier)"))
                         .eq(QStringLiteral("id"), teamId)
                         .maybeSingle());
  const std::optional<ClubFinance> finance = co_await std::move(finances);
  const Settled<backend::RestResult> row = co_await std::move(team);
  if (row.failure) std::rethrow_exception(row.failure);
  // Without the team's row the tier, language and style are unknown; the
  // balance still counts when the finances came back, and is hidden when not
  // (never a balance of 0 that would price every candidate out).
  QJsonObject assembled = row.value->data.isObject() ? row.value->data.toObject() : QJsonObject();
  assembled.insert(QStringLiteral("club_balance"), finance ? QJsonValue(double(finance->balance)) : QJsonValue());
  co_return ScoutTeamContext::fromRow(assembled);
}

QCoro::Task<QList<ScoutRosterEntry>> SupabaseScoutingService::teamRoster(QString teamId) {
  const QList<QJsonObject> rows = co_await LeagueDataService::instance().currentRoster(
      teamId, QStringLiteral("rider_id, riders!inner(id,display_name,specialty)"));
  QList<ScoutRosterEntry> out;
  for (const QJsonObject& row : rows) {
    const QJsonObject rider = objectOrFail(row.value(u"riders"), "a roster row's rider");
    strict::expectText(rider, u"display_name");
    out.push_back(ScoutRosterEntry{strict::requiredText(rider, u"id"), strict::optText(rider, u"specialty")});
  }
  co_return out;
}

QCoro::Task<std::optional<QString>> SupabaseScoutingService::ownedTeamId(QString userId) {
  const backend::RestResult result = co_await SupabaseService::client()
                                         .from(QStringLiteral("teams"))
                                         .select(QStringLiteral("id"))
                                         .eq(QStringLiteral("owner_id"), userId)
                                         .is(QStringLiteral("dissolved_at"), backend::IsValue::Null)
                                         .limit(1)
                                         .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty()) co_return std::nullopt;
  co_return strict::idText(rows.first().toObject(), u"id");
}

ScoutingService& scoutingServiceProvider() {
  if (testService) return *testService;
  static SupabaseScoutingService service;
  return service;
}

void setScoutingServiceForTesting(ScoutingService* service) {
  testService = service;
}

}  // namespace qor
