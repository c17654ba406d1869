#include "app/core/update/update_install.h"

#include "app/core/shell/shell_services.h"
#include "app/core/update/update_controller.h"
#include "app/core/update/whats_new_controller.h"

namespace qor {

void installUpdate(FeatureRegistry& registry) {
  Q_UNUSED(registry);
  ShellHooks& hooks = ShellHooks::instance();
  hooks.updateCheck = [](QWidget* context) { return runUpdateCheck(context); };
  hooks.whatsNewCheck = [](QWidget* context) { return runWhatsNewCheck(context); };
}

}  // namespace qor
