#include "app/features/recruitment/services/application_gateway.h"

#include "app/core/league/league_cache.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/features/joining/joining_api.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/error.h"
#include "lib/base/instance.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

using Shared = Instance<ApplicationGateway, SupabaseApplicationGateway>;

QJsonObject statusValue(const QString& status) {
  return QJsonObject{{QStringLiteral("status"), status}};
}

QCoro::Task<> reloadContext() {
  co_await TeamContextService::instance().load(TeamContextService::LoadOptions{.forceRefresh = true});
}

// No row changed: tells "already decided" from "not yours to change".
QCoro::Task<> explainUnchanged(QString applicationId, QString refusal) {
  std::optional<QString> status;
  try {
    const auto result = co_await SupabaseService::client()
                            .from(QStringLiteral("team_applications"))
                            .select(QStringLiteral("id, status"))
                            .eq(QStringLiteral("id"), applicationId)
                            .execute();
    const QJsonArray rows = result.rows();
    if (!rows.isEmpty() && rows.first().toObject().value(QStringLiteral("status")).isString())
      status = rows.first().toObject().value(QStringLiteral("status")).toString();
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("ApplicationGateway"), QStringLiteral("re-read failed: ") + errorText(e));
  }
  if (status && *status != u"pending") throw ApplicationNotPendingException();
  throw Error(QStringLiteral("ApplicationRefused"), refusal);
}

}  // namespace

QString applicationNotPendingText() {
  return QStringLiteral("That application is no longer pending — it may already have been decided.");
}

ApplicationGateway& applicationGatewayProvider() {
  return Shared::get();
}

void setApplicationGatewayForTesting(ApplicationGateway* gateway) {
  Shared::setForTesting(gateway);
}

QCoro::Task<std::optional<bool>> SupabaseApplicationGateway::decide(QString applicationId, bool accept) {
  const QString status = accept ? QStringLiteral("accepted") : QStringLiteral("rejected");
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .update(statusValue(status))
                          .eq(QStringLiteral("id"), applicationId)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .select(QStringLiteral("id, team_id, rider_id"))
                          .execute();
  const QJsonArray rows = result.rows();
  if (rows.isEmpty())
    co_await explainUnchanged(applicationId, QStringLiteral("You may not decide this application."));
  if (!accept) co_return std::nullopt;
  LeagueCache::instance().invalidateMyTeam();
  startDetached(reloadContext());
  const QJsonObject row = rows.first().toObject();
  const QJsonValue team = row.value(QStringLiteral("team_id"));
  const QJsonValue rider = row.value(QStringLiteral("rider_id"));
  if (!team.isString() || !rider.isString()) co_return std::nullopt;
  try {
    const RiderTeamMap teams = co_await LeagueCache::instance().currentTeams();
    co_return teams.value(rider.toString()) == team.toString();
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("ApplicationGateway"), QStringLiteral("current teams failed: ") + errorText(e));
    co_return std::nullopt;
  }
}

QCoro::Task<> SupabaseApplicationGateway::withdraw(QString applicationId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_applications"))
                          .update(statusValue(QStringLiteral("withdrawn")))
                          .eq(QStringLiteral("id"), applicationId)
                          .eq(QStringLiteral("status"), QStringLiteral("pending"))
                          .select(QStringLiteral("id"))
                          .execute();
  if (result.rows().isEmpty())
    co_await explainUnchanged(applicationId, QStringLiteral("You may not withdraw this application."));
}

}  // namespace qor
