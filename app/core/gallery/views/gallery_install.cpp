/*
 * Hands TeamGalleryViews a builder that makes a new GalleryView on each call, and the feature
 * registry a factory that makes a new GalleryScreen for each request.
 */
#include "app/core/gallery/views/gallery_install.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/gallery/views/gallery_screen.h"
#include "app/core/gallery/views/gallery_view.h"
#include "app/core/gallery/views/team_gallery_view.h"

namespace qor {

void installGallery(FeatureRegistry& registry) {
  TeamGalleryViews::install([](std::optional<QString> teamId, int tileWidth, int rows) -> QWidget* {
    return new GalleryView(std::move(teamId), tileWidth, rows);
  });
  registry.registerScreen(QStringLiteral("GalleryScreen"), [](const ScreenRequest&) { return new GalleryScreen(); });
}

}  // namespace qor
