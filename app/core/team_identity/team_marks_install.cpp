#include "app/core/team_identity/team_marks_install.h"

#include "app/core/team_identity/emblems/emblem_kit_source.h"

namespace qor {

void installTeamMarks(FeatureRegistry&) {
  installEmblemsForKits();
}

}  // namespace qor
