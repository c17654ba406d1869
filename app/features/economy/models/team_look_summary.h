#pragma once

#include <QString>

namespace qor {

class TeamIdentity;

// The confirm step's one line about the chosen look, in words a founder reads
// rather than stored names: the preset's label (or "Custom"), the card
// background and the pattern, and "logo" when one is held:
// "Look: Custom · Dark background · No pattern · logo".
QString teamLookSummary(const TeamIdentity& identity, bool hasLogo);

}  // namespace qor
