/*
 * Holds one process-wide view builder in a function-local static, so install() works however early
 * it runs; make() calls it, or returns an empty widget before then.
 */
#include "app/core/gallery/views/team_gallery_view.h"

#include <QWidget>

namespace qor {

namespace {

TeamGalleryViews::Builder& installed() {
  static TeamGalleryViews::Builder builder;
  return builder;
}

}  // namespace

void TeamGalleryViews::install(Builder builder) {
  installed() = std::move(builder);
}

QWidget* TeamGalleryViews::make(std::optional<QString> teamId, int tileWidth, int rows) {
  if (const Builder& b = installed()) return b(std::move(teamId), tileWidth, rows);
  return new QWidget;
}

}  // namespace qor
