#pragma once

namespace qor {

class FeatureRegistry;

// The app mode's part in per-user state: signing out goes back to manager,
// every other auth change makes the signed-in user's own mode current.
void installNavigation(FeatureRegistry& registry);

}  // namespace qor
