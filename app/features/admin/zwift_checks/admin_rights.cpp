/*
 * Answers the admin question from the held team context, loading it once if none is held, and
 * raises the matching refusal for pages to show.
 */
#include "app/features/admin/zwift_checks/admin_rights.h"

#include "app/core/team/team_context_service.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"

namespace qor {

QCoro::Task<bool> notLeagueAdmin() {
  std::optional<TeamContext> context = TeamContextService::instance().contextNotifier().value();
  if (!context) {
    // A failed load is settled, not thrown, so context stays empty and the answer is false.
    const Settled<std::optional<TeamContext>> loaded = co_await settle(TeamContextService::instance().load());
    if (!loaded.failure && loaded.value) context = *loaded.value;
  }
  co_return context.has_value() && !context->isLeagueAdmin;
}

void throwNotLeagueAdmin() {
  throw backend::RestError(QStringLiteral("league admins only"), QStringLiteral("42501"), QJsonValue(), QJsonValue(),
                           403);
}

}  // namespace qor
