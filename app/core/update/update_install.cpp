#include "app/core/update/update_install.h"

#include "app/core/shell/shell_services.h"
#include "app/core/update/views/update_controller.h"
#include "app/core/update/views/whats_new_controller.h"
#include "lib/base/prefs.h"

#include <utility>

namespace qor {

void installUpdate(FeatureRegistry& registry) {
  Q_UNUSED(registry);
  ShellHooks& hooks = ShellHooks::instance();
  hooks.updateCheck = [](QWidget* context) { return runUpdateCheck(context); };
  hooks.whatsNewCheck = [](QWidget* context) { return runWhatsNewCheck(context); };
  // Preference writes still held back (start-up holds them until its first
  // frame) must be written before a restart; the other owners of unfinished work (mail
  // in its undo window, drafts, the deck hub's discovery file) register
  // their own settle with RestartSettlers.
  static bool settlerAdded = false;
  if (!std::exchange(settlerAdded, true))
    RestartSettlers::instance().add(QStringLiteral("saving your settings"),
                                    []() -> QCoro::Task<bool> { co_return !prefs().savesHeld(); });
}

}  // namespace qor
