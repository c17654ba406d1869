#include "app/main/module_install.h"

#include "app/core/feature/feature_registry.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The generated list reaches every feature folder: their start-up
// contributions are in the registry after the module's install, once.
TEST(ModuleInstall, FillsTheRegistryFromEveryFeatureFolderOnce) {
  FeatureRegistry registry;
  installModule(registry);
  EXPECT_TRUE(registry.isInstalled());
  EXPECT_EQ(registry.startupCount(StartupStep::soundPlayers), 2) << "the radio and team car, and the bus";
  EXPECT_EQ(registry.startupCount(StartupStep::homeLayoutHints), 1);
  EXPECT_EQ(registry.startupCount(StartupStep::fontFetchingOff), 1) << "the kit's image loader";
  installModule(registry);
  EXPECT_EQ(registry.startupCount(StartupStep::soundPlayers), 2) << "a second install adds nothing";
  registry.clear();
}

// The registry runs hooks in the order they were added: the core concerns'
// installs decide the order of the sign-out's drop (by its steps), of the
// auth changes' reloads and of the recovery pass.
TEST(ModuleInstall, TheCoreConcernsHooksRunInTheirFixedOrder) {
  FeatureRegistry registry;
  installCoreConcerns(registry);
  EXPECT_EQ(registry.userResetOwners(),
            (QStringList{"milestones", "onboarding status", "league cache", "team context", "zwift id",
                         "session overlays", "own season slate"}));
  EXPECT_EQ(registry.userReloadOwners(), (QStringList{"zwift id", "league settings", "session services", "own season slate"}))
      << "a sign-in invalidates the Zwift ID before the user's loads start";
  EXPECT_EQ(registry.recoveryStepOwners(),
            (QStringList{"team context", "league settings", "user status", "feature flags"}));
  registry.clear();
}

}  // namespace
}  // namespace qor
