/*
 * Registers a factory that builds a new compare screen for each request, passing on the request's
 * texts `a` and `b` as the two squads.
 */
#include "app/features/team_stats/compare/compare_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/team_stats/compare/compare_screen.h"

namespace qor {

void installCompareSquads(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("CompareSquadsScreen"), [](const ScreenRequest& request) {
    return new CompareSquadsScreen(request.text(QStringLiteral("a")), request.text(QStringLiteral("b")));
  });
}

}  // namespace qor
