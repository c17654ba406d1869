/*
 * Starts the person menu as a detached task, so the caller returns at once; a null context opens
 * nothing.
 */
#include "app/features/peloton/v2/peloton_person_menu.h"

#include "lib/base/unhandled.h"

namespace qor {

void openPersonMenu(QWidget* context, const PersonRef& person, const PersonMenuActions& actions, bool closeSheet) {
  if (!context) return;
  startDetached(showPersonMenu(context, person, closeSheet, std::nullopt, actions.extras()));
}

}  // namespace qor
