#pragma once

namespace qor {

class FeatureRegistry;

// Hands the kit what it draws from the team identity, which sits above it:
// the emblem library for kit symbols.
void installTeamMarks(FeatureRegistry& registry);

}  // namespace qor
