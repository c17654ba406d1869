#pragma once

namespace qor {

// Installs the console's teams, tasks, news, settings, test tools, season money and analytics
// parts (module start).
void installAdminTabsParts();

}  // namespace qor
