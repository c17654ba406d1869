#include "app/core/league/league_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"
#include "lib/base/unhandled.h"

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
  // A read refused with the session it was sent under (a stored session the
  // backend no longer knows) left the defaults: the user who signs in reads
  // the row again, else every page runs on the defaults for the whole session.
  registry.addUserReload(QStringLiteral("league settings"), [](backend::AuthEvent event) {
    if (event == backend::AuthEvent::SignedIn) startDetached(loadSettingsIfMissing());
  });
}

}  // namespace qor
