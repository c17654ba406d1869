#pragma once

namespace qor {

class FeatureRegistry;

// The navigation's part in per-user state: a sign-out closes what the
// session opened over the pages (sheets, dialogs, moments).
void installNavigation(FeatureRegistry& registry);

}  // namespace qor
