/*
 * Keeps one emblem source for the whole process; installing another destroys the previous one, so
 * installed() pointers end there.
 */
#include "app/core/kit/kit_emblems.h"

namespace qor {

namespace {
std::unique_ptr<KitEmblems>& slot() {
  static std::unique_ptr<KitEmblems> emblems;
  return emblems;
}
}  // namespace

const KitEmblems* KitEmblems::installed() {
  return slot().get();
}

void KitEmblems::install(std::unique_ptr<KitEmblems> emblems) {
  slot() = std::move(emblems);
}

}  // namespace qor
