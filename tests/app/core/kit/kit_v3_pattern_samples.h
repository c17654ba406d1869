#pragma once

#include "app/core/kit/v3/kit_v3.h"
#include "app/core/kit/v3/kit_v3_pattern_art.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>

// Kits, pictures and pixel reads shared by the pattern art tests.
namespace qor::test {

// Four colours far apart in every channel, none of them metallic, so a
// sampled pixel tells which role painted it.
inline QColor patternGround() { return QColor(0x10, 0x28, 0x4A); }
inline QColor patternPrimary() { return QColor(0xF2, 0xC1, 0x2E); }
inline QColor patternC2() { return QColor(0x2E, 0xB8, 0x72); }
inline QColor patternC3() { return QColor(0xE0, 0x45, 0xCB); }

inline QList<QColor> patternColours(int count) {
  const QList<QColor> all{patternGround(), patternPrimary(), patternC2(), patternC3()};
  return all.first(std::clamp(count, 0, 4));
}

inline KitV3 patternKit(KitV3Pattern pattern, int colours, KitV3Options options = {}) {
  return KitV3(pattern, patternColours(colours), QColor(0xFF, 0xFF, 0xFF), options);
}

// The overdraw rectangle of the design frame, `factor` pixels a unit.
struct OverdrawPicture {
  QImage image;
  double factor = 1;

  // The pixel under a design-frame point.
  QColor at(QPointF point) const {
    const int x = int(std::floor((point.x() + 40) * factor));
    const int y = int(std::floor((point.y() + 40) * factor));
    return image.pixelColor(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
  }
};

inline OverdrawPicture paintOverdraw(const KitV3& kit, double factor = 1, bool tiny = false) {
  OverdrawPicture out;
  out.factor = factor;
  out.image = QImage(int(std::ceil(320 * factor)), int(std::ceil(330 * factor)), QImage::Format_ARGB32_Premultiplied);
  out.image.fill(Qt::transparent);
  QPainter p(&out.image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(factor, factor);
  p.translate(40, 40);
  KitV3PatternArt(kit).paint(p, tiny);
  return out;
}

// The largest difference of any channel.
inline int colourDistance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                   std::abs(a.alpha() - b.alpha())});
}

inline std::string colourText(const QColor& c) {
  return c.name(QColor::HexArgb).toStdString();
}

inline QColor mixed(const QColor& a, const QColor& b, double t) {
  const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

}  // namespace qor::test
