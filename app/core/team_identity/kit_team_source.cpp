/*
 * Keeps one process-wide pointer to the source, null until install() sets it; a later install
 * replaces the earlier one.
 */
#include "app/core/team_identity/kit_team_source.h"

namespace qor {

namespace {
KitTeamSource*& slot() {
  static KitTeamSource* source = nullptr;
  return source;
}
}  // namespace

KitTeamSource* KitTeamSource::installed() {
  return slot();
}

void KitTeamSource::install(KitTeamSource* source) {
  slot() = source;
}

}  // namespace qor
