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

}  // namespace
}  // namespace qor
