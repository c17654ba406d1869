/*
 * Keeps one process-wide set of card builders; clearing assigns empty functions, after which each
 * card request returns null.
 */
#include "app/core/feature/live_card_slots.h"

namespace qor {

LiveCardSlots& LiveCardSlots::instance() {
  static LiveCardSlots filled;
  return filled;
}

void LiveCardSlots::clear() {
  entry_ = {};
  summary_ = {};
  share_ = {};
}

}  // namespace qor
