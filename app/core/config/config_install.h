#pragma once

namespace qor {

class FeatureRegistry;

// The feature flags are read again whenever the backend answers after a gap,
// and by every probe while offline.
void installConfig(FeatureRegistry& registry);

}  // namespace qor
