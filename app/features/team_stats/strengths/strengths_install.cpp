/*
 * Registers a factory under "StrengthsScreen" that passes the request's "squad" text to a newly
 * created screen.
 */
#include "app/features/team_stats/strengths/strengths_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/strengths/strengths_screen.h"

namespace qor {

void installStrengthsScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("StrengthsScreen"), [](const ScreenRequest& request) {
    return new StrengthsScreen(request.text(QStringLiteral("squad")));
  });
}

}  // namespace qor
