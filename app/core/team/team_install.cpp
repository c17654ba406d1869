/*
 * Hooks the team context into sign-out and connection recovery; both callbacks look the service up
 * when they run, so they act on whichever instance is then installed.
 */
#include "app/core/team/team_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/team/team_context_service.h"

namespace qor {

void installTeam(FeatureRegistry& registry) {
  registry.addUserReset(SignOutStep::teamContext, QStringLiteral("team context"),
                        [] { TeamContextService::instance().clear(); });
  registry.addRecoveryStep(QStringLiteral("team context"),
                           [] { return TeamContextService::instance().recoverAfterReconnect(); });
}

}  // namespace qor
