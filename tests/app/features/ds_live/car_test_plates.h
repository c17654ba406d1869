#pragma once

// Small team car plates for tests: 8 x 4 pixels of flat light passes over a
// mask of vertical stripes, so every region of the cabin can be read off
// one column.
#include "app/features/ds_live/car/car_assets.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <memory>

namespace qor::test {

// Mask columns: 0-1 red (the primary colour's trim), 2-3 green (the
// windows), 4-5 blue (the second colour), 6-7 none.
constexpr int kTrimX = 0;
constexpr int kWindowX = 2;
constexpr int kSecondX = 4;
constexpr int kPlainX = 6;

inline QImage flat(const QColor& colour, QSize size = {8, 4}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

inline QImage stripeMask() {
  QImage mask(8, 4, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::black);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) mask.setPixelColor(x, y, x < 2 ? Qt::red : x < 4 ? Qt::green : Qt::blue);
  return mask;
}

inline CarPlates testPlates(QSizeF size = {8, 4}, bool lamps = true) {
  CarPlates plates;
  CarManifest& m = plates.manifest;
  m.size = size;
  const auto pass = [&](const QString& name, const QColor& colour, double scale) {
    m.passes.insert(name, CarPlateRef{name + ".png", scale});
    plates.images.insert(name + ".png", flat(colour));
  };
  pass("ambient", QColor(100, 100, 100), 1.0);
  pass("down", QColor(60, 60, 60), 0.8);
  pass("led", QColor(40, 40, 40), 1.0);
  pass("screen", QColor(20, 20, 20), 1.2);
  if (lamps) {
    pass("brake", QColor(90, 0, 0), 1.0);
    pass("ptt", QColor(0, 0, 90), 0.7);
  }
  for (const char* time : {"day", "dusk", "night"}) {
    m.windows.insert(time, CarPlateRef{"window.png", 0.9});
  }
  plates.images.insert("window.png", flat(QColor(30, 30, 50)));
  m.mask = "mask.png";
  plates.images.insert("mask.png", stripeMask());
  m.quads.insert("main", CarQuad{QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.75, 0.75), QPointF(0.25, 0.75)});
  m.road = CarQuad{QPointF(0, 0), QPointF(1, 0), QPointF(1, 0.5), QPointF(0, 0.5)};
  return plates;
}

// Channels within one step of 255 (rounding of the blends).
inline bool near(const QColor& a, const QColor& b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}  // namespace qor::test
