#pragma once

namespace qor {

// Builds the feedback's sound player and hands it to the feedback singleton;
// the features hand their own players over at the same step of start-up.
void wireSoundPlayers();

}  // namespace qor
