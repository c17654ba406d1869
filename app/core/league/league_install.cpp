#include "app/core/league/league_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"

namespace qor {

void installLeague(FeatureRegistry& registry) {
  registry.addUserReset(SignOutStep::leagueCache, QStringLiteral("league cache"),
                        [] { LeagueCache::instance().clear(); });
}

}  // namespace qor
