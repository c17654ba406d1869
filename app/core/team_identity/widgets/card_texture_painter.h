#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace qor {

// One speckle of the noise texture: its centre, radius and whether it is a
// dark one (the even speckles) or a light one.
struct CardNoiseDot {
  QPointF centre;
  double radius = 0;
  bool dark = false;
  bool operator==(const CardNoiseDot&) const = default;
};

// How many speckles the noise texture puts on an area: one per 5 square
// pixels, never more than 4000, so a large card costs no more than a small one.
int cardNoiseDotCount(QSizeF size);
// The speckles of the noise texture on an area; the generator starts from a
// fixed seed, so every paint of the same size gives the same speckle.
QList<CardNoiseDot> cardNoiseDots(QSizeF size);

// Paints the textured card backgrounds (slash, carbon, noise, corner) into
// the rectangle from the origin to the size; every other background draws
// nothing. Only slash lays a base; under the others the caller fills the
// card with its primary colour first. Pure painting: no state, no cache.
struct CardTexturePainter {
  CardBackground background = CardBackground::dark;
  QColor baseColor;
  QColor accentColor;

  void paint(QPainter& painter, QSizeF size) const;
  bool shouldRepaint(const CardTexturePainter& previous) const;

  // The slash band's four corners, left edge from 52 % of the width at the
  // top to 32 % at the bottom (the header's banner shares it).
  static QList<QPointF> slashBand(QSizeF size);
};

}  // namespace qor
