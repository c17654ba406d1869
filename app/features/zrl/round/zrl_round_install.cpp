/*
 * Registers the builder that turns a screen request into a round page; a missing id becomes an
 * empty string.
 */
#include "app/features/zrl/round/zrl_round_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/features/zrl/round/zrl_round_screen.h"

namespace qor {

void installZrlRoundScreen(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("ZrlRoundScreen"), [](const ScreenRequest& request) {
    return new ZrlRoundScreen(request.text(QStringLiteral("id")).value_or(QString()));
  });
}

}  // namespace qor
