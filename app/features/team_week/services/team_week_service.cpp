/*
 * Fetches a team's week with one backend call and parses the answer. Callers go through
 * instance(), which a test can replace; nothing is caught here, so a failed call or parse surfaces
 * where the task is awaited.
 */
#include "app/features/team_week/services/team_week_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

TeamWeekApi::~TeamWeekApi() = default;

TeamWeekApi& TeamWeekApi::instance() {
  return Instance<TeamWeekApi, SupabaseTeamWeekApi>::get();
}

void TeamWeekApi::setInstanceForTesting(TeamWeekApi* api) {
  Instance<TeamWeekApi, SupabaseTeamWeekApi>::setForTesting(api);
}

QCoro::Task<TeamWeek> SupabaseTeamWeekApi::week(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_team_week"), args);
  co_return TeamWeek::fromResponse(answer);
}

}  // namespace qor
