#pragma once

#include "app/core/widgets/motion/qor_stagger.h"

namespace qor {

// The rider-league staggered entrance: entries of one group fade in one
// after another by index, once per group while the app runs (at once with
// reduced motion). The rider home uses the group "rider-home", indices 0 to 3.
inline QWidget* rlEnter(int index, QWidget* child, const QString& group) {
  return new QorStagger(index, child, group);
}

}  // namespace qor
