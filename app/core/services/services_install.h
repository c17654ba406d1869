#pragma once

namespace qor {

class FeatureRegistry;

// The shared services' part in per-user state and connection recovery:
// sign-out drops the onboarding state and milestones; sign-in reloads them
// with the user's status and last-seen time; a recovery reloads the league
// settings (while none are loaded) and the user's status.
void installServices(FeatureRegistry& registry);

}  // namespace qor
