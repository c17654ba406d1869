#include "app/features/competitor/services/competitor_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/backend/backend_client.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

QCoro::Task<QList<CompetitorTeam>> SupabaseCompetitorService::peersFor(QString teamId) {
  // Read from the bytes: the specialty counts keep the order the backend wrote them in.
  QJsonObject args;
  args.insert(QStringLiteral("p_team"), teamId);
  const QByteArray answer = co_await SupabaseService::client().rpcBytes(QStringLiteral("fn_competitor_teams"), args);
  co_return CompetitorTeam::listFromAnswer(answer);
}

CompetitorService& competitorServiceProvider() {
  return Instance<CompetitorService, SupabaseCompetitorService>::get();
}

void setCompetitorServiceForTesting(CompetitorService* service) {
  Instance<CompetitorService, SupabaseCompetitorService>::setForTesting(service);
}

}  // namespace qor
