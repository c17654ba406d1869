#pragma once

namespace qor {

class FeatureRegistry;

// Hands the kit what it draws from the team identity: the emblem library for
// kit symbols and the team badge cache for kit views that know only a team id.
void installTeamMarks(FeatureRegistry& registry);

}  // namespace qor
