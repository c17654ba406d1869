#pragma once

namespace qor {

class FeatureRegistry;

// Kit views draw their logos through the app's image loader, which start-up
// installs in the same step: each logo is fetched once and kept in its caches
// for every view of the team.
void installKit(FeatureRegistry& registry);

}  // namespace qor
