/*
 * Installs the emblem and crest sources for kits and the v3 kit painter, one call for each.
 */
#include "app/core/team_identity/team_marks_install.h"

#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/team_identity/crest/crest_kit_source.h"
#include "app/core/team_identity/emblems/emblem_kit_source.h"

namespace qor {

void installTeamMarks(FeatureRegistry&) {
  installEmblemsForKits();
  installCrestsForKits();
  installKitV3Painter();
}

}  // namespace qor
