#pragma once

namespace qor {

class FeatureRegistry;

// The watchlist's page ("WatchlistScreen") and the watch toggle that other
// areas' rider lists place through the core's seam.
void installWatchlistPieces(FeatureRegistry& registry);

}  // namespace qor
