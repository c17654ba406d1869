#pragma once

#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/team_identity/crest/crest_rendition.h"

namespace qor {

// The crest a kit carries, resolved in the palette it carries: the same
// rendition `CrestRendition::of` gives for the team it was taken from.
CrestRendition crestRenditionOf(const KitCrest& crest);

// Lets every kit painter draw designed crests with the crest painter (the kit
// cannot include it: the team identity sits above the kit). Until it runs, a
// kit's crest slot shows the monogram.
void installCrestsForKits();

}  // namespace qor
