#pragma once

namespace qor {

class FeatureRegistry;

// The shell's update and what's-new hooks run the self-update.
void installUpdate(FeatureRegistry& registry);

}  // namespace qor
