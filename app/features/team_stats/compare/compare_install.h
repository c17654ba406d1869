#pragma once

namespace qor {

class FeatureRegistry;

// Registers "CompareSquadsScreen" (route "/club/compare?a=<id>&b=<id>").
void installCompareSquads(FeatureRegistry& registry);

}  // namespace qor
