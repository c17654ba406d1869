#pragma once

namespace qor {

class FeatureRegistry;

// The signed-in user's state in per-user hooks and connection recovery:
// sign-out drops the milestones and the onboarding status; a sign-in and a
// change of the user touch the last-seen time and reload the user's status,
// the milestones and the onboarding status; the session found at start
// refreshes the onboarding status; a recovery reloads the user's status.
void installAccount(FeatureRegistry& registry);

}  // namespace qor
