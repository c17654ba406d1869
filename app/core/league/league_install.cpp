#include "app/core/league/league_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"

namespace qor {

namespace {

QCoro::Task<> loadSettingsIfMissing() {
  if (!LeagueSettingsService::instance().settings().value().loaded) co_await LeagueSettingsService::instance().load();
}

}  // namespace

void installLeague(FeatureRegistry& registry) {
  registry.addUserReset(SignOutStep::leagueCache, QStringLiteral("league cache"),
                        [] { LeagueCache::instance().clear(); });
  registry.addRecoveryStep(QStringLiteral("league settings"), [] { return loadSettingsIfMissing(); });
}

}  // namespace qor
