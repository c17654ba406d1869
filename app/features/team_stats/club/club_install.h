#pragma once

namespace qor {

class FeatureRegistry;

// The club page ("/club") and its sheets.
void installClubScreen(FeatureRegistry& registry);

}  // namespace qor
