#pragma once

namespace qor {

class FeatureRegistry;

// The team's invite card (the roster tab places it) and its per-user state.
void installTeamInviteCardArea(FeatureRegistry& registry);

}  // namespace qor
