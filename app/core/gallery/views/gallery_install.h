#pragma once

namespace qor {

class FeatureRegistry;

// The team gallery: the full gallery block behind TeamGalleryViews (the
// team site's card places it) and the gallery page ("GalleryScreen", "/gallery").
void installGallery(FeatureRegistry& registry);

}  // namespace qor
