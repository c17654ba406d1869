#include "app/core/feature/feature_registry.h"

namespace qor {

// The line-up board registers nothing: the stage line-up picker and the ZRL
// round screen build it where they edit a line-up (lineup_board_api.h).
void installLineupBoardFeature(FeatureRegistry& registry) {
  (void)registry;
}

}  // namespace qor
