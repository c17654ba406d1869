#pragma once

namespace qor {

// Puts the rider's squad card and race-hours card on his home.
void installMySquadCards();

}  // namespace qor
