/*
 * Holds the one Notifier that all callers share, created on first use.
 */
#include "app/core/theme/qor_theme_changes.h"

#include "lib/base/notifier.h"

namespace qor {

Notifier& qorThemeChanges() {
  static Notifier changes;
  return changes;
}

}  // namespace qor
