/*
 * Keeps one process-wide factory slot, empty until code assigns through the returned reference.
 */
#include "app/core/zrl/zrl_round_seams.h"

namespace qor {

ZrlRoundSquadViewFactory& zrlRoundSquadView() {
  static ZrlRoundSquadViewFactory installed;
  return installed;
}

}  // namespace qor
