#pragma once

namespace qor {

// Lets kit symbols draw from the emblem library (the kit cannot include it:
// the team identity sits above the kit).
void installEmblemsForKits();

}  // namespace qor
