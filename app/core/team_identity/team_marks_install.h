#pragma once

namespace qor {

class FeatureRegistry;

// Hands the kit what it draws from the team identity, which sits above it:
// the emblem library for kit symbols and the crest painter for the kit's
// crest slots.
void installTeamMarks(FeatureRegistry& registry);

}  // namespace qor
