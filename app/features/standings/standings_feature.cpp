#include "app/core/feature/feature_registry.h"
#include "app/core/league/route_prefetch.h"
#include "app/features/standings/screens/standings_screen.h"
#include "app/features/standings/services/standings_history_cache.h"

namespace qor {

// The standings: the "/standings" screen, the history warm-up after sign-in
// and on hover, and the per-user end of the history reads.
void installStandingsFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("StandingsScreen"), [](const ScreenRequest&) { return new StandingsScreen; });
  LeaguePrefetch::instance().setStandingsHistoryWarm([](StandingsLatest latest) -> QCoro::Task<> {
    return StandingsHistoryCache::warm(std::move(latest));
  });
  // Reads keyed by the user who signed out must not serve the next one.
  registry.addUserReset(QStringLiteral("standings"), [] { StandingsHistoryCache::clear(); });
}

}  // namespace qor
