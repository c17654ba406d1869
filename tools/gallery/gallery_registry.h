#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qor::gallery {

// One widget shown in the gallery. `build` runs once per palette and width,
// after the palette is active, so a widget that reads QorColors while it
// builds shows that palette. The picture is `height` pixels tall, or as tall
// as the widget asks for at the width when `height` is zero.
struct GalleryEntry {
  QString name;  // file names: <name>-<dark|light>-<width>.png
  std::function<QWidget*()> build;
  int height = 0;
};

// Every entry, in name order.
std::vector<GalleryEntry>& galleryEntries();

// Adds an entry from a static object, one line per widget:
//   static const GalleryRegistration chip{QStringLiteral("chip"), [] { return new Chip(...); }};
struct GalleryRegistration {
  GalleryRegistration(QString name, std::function<QWidget*()> build, int height = 0);
};

}  // namespace qor::gallery
