#pragma once

namespace qor {

// Makes every GridCanvas a list to assistive technology with one child per
// announced item (a button, selectable where the item says so, with the
// press action). Idempotent.
void installGridCanvasAccessibility();

}  // namespace qor
