#pragma once

namespace qor {

// Connects the rider and team blocks of the kit (app/core/widgets/rider_blocks)
// to the device memory of the moments, for their change badges, and to the
// season report sheet, which their history rows open.
void installRiderBlocks();

}  // namespace qor
