/*
 * Holds the one shared entry list, created on first use so that static registrations in any file
 * can append safely.
 */
#include "tools/gallery/gallery_registry.h"

namespace qor::gallery {

std::vector<GalleryEntry>& galleryEntries() {
  static std::vector<GalleryEntry> entries;
  return entries;
}

GalleryRegistration::GalleryRegistration(QString name, std::function<QWidget*()> build, int height) {
  galleryEntries().push_back({std::move(name), std::move(build), height});
}

}  // namespace qor::gallery
