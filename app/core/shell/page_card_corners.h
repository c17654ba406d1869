#pragma once

#include "app/core/theme/qor_card_decoration.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>

class QPainter;
class QRegion;

namespace qor {

// The page card's paint for a part of it. The living backdrop's frames reach
// the card only inside its four rounded corners (the rest of the card covers
// the scene), and what moves on a page repaints the card under it; each
// would otherwise rasterise the card's whole outline and stroke its whole
// border to fill a few hundred pixels.
// Inside its edge and its corners the card is its opaque background, a
// plain fill.
//
// The background is kept as a layer: it holds the card's colour at the
// coverage the card's paint gives each pixel, premultiplied, and a
// source-over copy of a premultiplied pixel blends exactly as a fill at
// that coverage does. The border is stroked over the corners as before: its
// stroker blends some pixels twice where the outline's segments meet, which
// a layer laid once would round otherwise.
class PageCardCorners {
 public:
  // Paints the card of `decoration` at `size` inside `region`, the paint's
  // clip, as the card's whole paint would; false, painting nothing, where
  // `region` reaches the card's edge between its corners, or for a card it
  // cannot stand for (a shadow, a background that is not opaque, a device
  // pixel ratio other than 1, a transformed painter, corners that overlap).
  bool paint(QPainter& painter, const CardDecoration& decoration, QSize size, qreal devicePixelRatio,
             const QRegion& region);

  // The corners' boxes in the card's coordinates: where the card does not
  // cover the scene behind it.
  static std::array<QRect, 4> cornerBoxes(QSize size, qreal radius);

  // How often the background's layers were drawn (for tests).
  int layerDraws() const { return layerDraws_; }

 private:
  struct Corner {
    QRect box;
    QImage fill;
  };
  void keep(const CardDecoration& decoration, QSize size);

  CardDecoration decoration_;
  QSize size_;
  bool kept_ = false;
  std::array<Corner, 4> corners_;
  int layerDraws_ = 0;
};

}  // namespace qor
