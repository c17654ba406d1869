#pragma once

namespace qor {

class FeatureRegistry;

// Nothing of the last user's league reads may show for the next one.
void installLeague(FeatureRegistry& registry);

}  // namespace qor
