/*
 * Ties the name "RecruitingScreen" to a factory that builds a new screen for each request, handing
 * on the request's "squad" text.
 */
#include "app/features/team_stats/recruiting/recruiting_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/recruiting/recruiting_screen.h"

namespace qor {

void installRecruitingScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("RecruitingScreen"), [](const ScreenRequest& request) {
    return new RecruitingScreen(request.text(QStringLiteral("squad")));
  });
}

}  // namespace qor
