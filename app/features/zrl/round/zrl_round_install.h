#pragma once

namespace qor {

class FeatureRegistry;

// The ZRL round page at "/zrl/:id".
void installZrlRoundScreen(FeatureRegistry& registry);

}  // namespace qor
