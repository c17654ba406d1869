/*
 * Holds the program's one hook set, made on first call.
 */
#include "app/features/season_admin/views/season_builder_hooks.h"

namespace qor {

SeasonBuilderRaceHooks& seasonBuilderRaceHooks() {
  static SeasonBuilderRaceHooks hooks;
  return hooks;
}

}  // namespace qor
