#pragma once

namespace qor {

// Joins the photoreal trophies to the drawn ones: TrophyArt hands a large
// enough drawing to the photoreal view, which shows the drawn trophy while
// its sprites load (and for good when they fail) and engraves its plates
// and strikes its medals with the drawn trophies' own engraver. Run once at
// start-up, after the photoreal renderer is installed.
void installPhotorealTrophies();

}  // namespace qor
