#pragma once

namespace qor {

// Makes the painted line-up board a list of buttons to assistive technology
// (one a slot and a pool row, with the press action). Once per process.
void installLineupBoardAccessibility();

}  // namespace qor
