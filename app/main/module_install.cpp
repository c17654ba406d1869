#include "app/main/module_install.h"

#include "app/core/account/account_install.h"
#include "app/core/config/config_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feedback/rider_blocks_install.h"
#include "app/core/gallery/views/gallery_install.h"
#include "app/core/kit/kit_install.h"
#include "app/core/league/league_install.h"
#include "app/core/navigation/navigation_install.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/season_blocks/season_blocks_install.h"
#include "app/core/team/team_install.h"
#include "app/core/team_identity/team_marks_install.h"
#include "app/core/update/update_install.h"
#include "app/core/zwift/zwift_install.h"

namespace qor {

void installCoreConcerns(FeatureRegistry& registry) {
  installTeam(registry);
  // No recovery steps of its own; before the account so that a sign-in
  // invalidates the Zwift ID before the user's loads start.
  installZwift(registry);
  installGallery(registry);
  // The league settings' recovery step before the user's status.
  installLeague(registry);
  installAccount(registry);
  installConfig(registry);
  installNavigation(registry);
  installKit(registry);
  installTeamMarks(registry);
  installRiderBlocks();
  installSeasonBlocks(registry);
  installUpdate(registry);
}

void installModule(FeatureRegistry& registry) {
  if (registry.isInstalled()) return;
  installCoreConcerns(registry);
  installFeatures(registry);
  registry.markInstalled();
}

void installModule() {
  installModule(FeatureRegistry::instance());
}

}  // namespace qor
