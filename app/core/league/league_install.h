#pragma once

namespace qor {

class FeatureRegistry;

// Nothing of the last user's league reads may show for the next one; a
// recovery reads the league settings while none are loaded.
void installLeague(FeatureRegistry& registry);

}  // namespace qor
