#include "app/features/home/services/home_layout_hints.h"

namespace qor {

HomeLayoutHints& HomeLayoutHints::instance() {
  static HomeLayoutHints hints;
  return hints;
}

QCoro::Task<> HomeLayoutHints::load() {
  loaded_ = true;
  co_return;
}

}  // namespace qor
