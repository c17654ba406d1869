#pragma once

namespace qor {

class FeatureRegistry;

// The season blocks' part in the app: the past seasons' report sheet
// (seasonReportSheet), the season bar's stage slots opening stage pages,
// and the own slate dropped when the user signs out.
void installSeasonBlocks(FeatureRegistry& registry);

}  // namespace qor
