#pragma once

namespace qor {

class FeatureRegistry;

// The team context's part in per-user state and connection recovery: it is
// dropped on sign-out and reloaded when the backend answers again while it is
// incomplete.
void installTeam(FeatureRegistry& registry);

}  // namespace qor
