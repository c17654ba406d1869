/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"

namespace qor {

RiderBlockHooks& RiderBlockHooks::instance() {
  static RiderBlockHooks hooks;
  return hooks;
}

}  // namespace qor
