#pragma once

namespace qor {

// The WTRL roster limit where riders join or line up: the note above a
// team's invite and the squad part of a ZRL round page.
void installRosterLimitPieces();

}  // namespace qor
