#pragma once

#include "app/core/widgets/people/person_menu.h"
#include "app/core/widgets/people/person_ref.h"

class QWidget;

namespace qor {

// Opens the person menu of `person` over `context` with the directory's
// extra entries (compare, report, block: those whose action is given);
// `closeSheet` closes the sheet the menu was opened from before a "Send
// mail" or "View profile" leaves it. The menu runs on by itself; nothing
// waits for it.
void openPersonMenu(QWidget* context, const PersonRef& person, const PersonMenuActions& actions = {},
                    bool closeSheet = false);

}  // namespace qor
