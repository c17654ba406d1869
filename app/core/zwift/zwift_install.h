#pragma once

namespace qor {

class FeatureRegistry;

// The Zwift ID status belongs to the signed-in user: forgotten on sign-out
// and on every sign-in.
void installZwift(FeatureRegistry& registry);

}  // namespace qor
