#include "app/core/team_identity/team_marks_install.h"

#include "app/core/team_identity/kit_team_source.h"
#include "app/core/team_identity/emblems/emblem_kit_source.h"
#include "app/core/team_identity/team_badge_cache.h"

namespace qor {

void installTeamMarks(FeatureRegistry&) {
  installEmblemsForKits();
  KitTeamSource::install(&TeamBadgeCache::instance());
}

}  // namespace qor
