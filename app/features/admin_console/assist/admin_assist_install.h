#pragma once

namespace qor {

// The console's "assist" part, and the user and team sheets' flows built
// here: the assist page for a rider or a team, erase and merge.
void installAdminAssistParts();

}  // namespace qor
