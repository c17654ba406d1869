#pragma once

namespace qor {

class FeatureRegistry;

// The invite screen, the invite asks and sign-on requests, and their per-user state.
void installInviteScreenArea(FeatureRegistry& registry);

}  // namespace qor
